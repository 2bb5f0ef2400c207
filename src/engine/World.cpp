/*
 * Runs a world of objects and components frame by frame. step() advances the clocks, then takes
 * input, start handlers, frame handlers, engine motion, sequences and the end of the frame in that
 * order. Destruction only marks: the steps pass over what is marked, and sweep() later takes it
 * out of the lists before freeing it. Sequences stand in m_sequences, parents before children,
 * each noting what it waits for. Created handlers are held back while a prefab or scene is being
 * built. Other threads hand in work through post(), which runs inside a later step.
 */
#include "engine/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/Camera.h"
#include "engine/Ui.h"

namespace engine {

namespace {

// `Type on "object"`, the type without its namespaces.
std::string describe(const Component& c) {
    const char* raw = typeid(c).name();
    int status = 0;
    char* full = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string type = status == 0 && full ? full : raw;
    // The demangler allocates with malloc, hence free(). On failure it returns null, which free()
    // accepts, and the raw name is used.
    std::free(full);
    if (size_t colon = type.rfind("::"); colon != std::string::npos) type.erase(0, colon + 2);
    return type + " on \"" + c.object().name + "\"";
}

// Needs an owner, which startSequence() and startChild() set before the coroutine runs. The comma
// at the end closes the inserted clause, so that " failed" reads on after it.
std::string describe(const Sequence::promise_type& p) {
    if (!p.body) return "sequence started by " + describe(*p.owner);
    if (p.body == p.owner) return "sequence of " + describe(*p.body);
    return "sequence of " + describe(*p.body) + ", started by " + describe(*p.owner) + ",";
}

// Rethrows the exception being handled with `what` in front of its message.
[[noreturn]] void rethrowNamed(const std::string& what) {
    // Must be called from within a catch handler: a bare throw with no current exception ends the
    // program. What does not derive from std::exception loses its value and keeps only the name.
    try {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(what + " failed: " + e.what());
    } catch (...) {
        throw std::runtime_error(what + " failed");
    }
}

// For an exception stored in a promise: throwing it again makes it the current one, which the
// overload above needs.
[[noreturn]] void rethrowNamed(const std::string& what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        rethrowNamed(what);
    }
}

// A button's or a pointer trigger's actions, from a tap or a script's click.
void press(Button& b) {
    try {
        b.press();
    } catch (...) {
        // The button can still be named even if its action destroyed it, as its memory stays until
        // the sweep at the end of the frame.
        rethrowNamed("press of " + describe(b));
    }
}

void press(PointerTrigger& t) {
    try {
        t.fire();
    } catch (...) {
        rethrowNamed("press of " + describe(t));
    }
}

}  // namespace

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    assert(p.world && "a sequence must be started through startSequence");
    p.kind = kind;
    p.duration = seconds;
    // The start must be read from the same clock that resumeSequences() compares it with, or a
    // pause would upset waits in real time.
    p.began = kind == Sequence::WaitKind::Real ? p.world->time.unscaledTime : p.world->time.time;
    // The wait cannot end in the frame it began in, however short it is, because the frame number
    // must have grown first.
    p.beganFrame = p.world->time.frameCount;
}

void beginConditionWait(Sequence::Handle h, bool (*check)(void*), void* arg) {
    auto& p = h.promise();
    assert(p.world && "a sequence must be started through startSequence");
    p.kind = Sequence::WaitKind::Condition;
    p.condition = check;
    p.conditionArg = arg;
    // The awaiter has just found the condition false, so the next check is left to a later frame.
    p.beganFrame = p.world->time.frameCount;
}

// The handle is given up here because startChild() either registers the frame with the world or
// destroys it. The parent is noted first, as await_resume() finds the child's exception through
// it.
bool Sequence::ChildAwaiter::await_suspend(Handle h) {
    parent = &h.promise();
    assert(parent->world && "a sequence must be started through startSequence");
    return parent->world->startChild(h, std::exchange(child, {}));
}

void Sequence::ChildAwaiter::await_resume() {
    // `parent` is null when an empty sequence was awaited, since nothing was suspended then. The
    // exchange empties the slot, so that the next co_await does not throw the same error again.
    if (parent && parent->childError) std::rethrow_exception(std::exchange(parent->childError, {}));
}

World::World() = default;

// Coroutine frames go first, while the components their locals may refer to still exist. The lists
// of plain pointers are emptied before m_objects frees what they point to.
World::~World() {
    for (auto h : m_sequences) h.destroy();
    m_sequences.clear();
    m_componentOrder.clear();
    m_toStart.clear();
    m_framed.clear();
    m_steppers.clear();
    m_stepperAdds.clear();
    ++m_generation;
    m_objects.clear();
}

// Each object is allocated on its own, so the returned reference stays valid when m_objects grows,
// until a sweep removes the object.
Object& World::create(const std::string& name, Object* parent) {
    auto o = std::make_unique<Object>(*this, name, m_nextOrder++);
    Object& ref = *o;
    m_objects.push_back(std::move(o));
    if (parent) ref.setParent(parent, Object::Keep::Local);
    return ref;
}

// The search goes in creation order, so of several active objects with one name the oldest is
// returned.
Object* World::find(const std::string& name) const {
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_activeInHierarchy && o->name == name) return o.get();
    return nullptr;
}

// Finds inactive objects too, which lets click() tell a hidden object from a missing one.
Object* World::findAny(const std::string& name) const {
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->name == name) return o.get();
    return nullptr;
}

// Objects and components draw their order numbers from one counter, so the numbers follow creation
// across both.
void World::registerComponent(Component& c) {
    c.m_order = m_nextOrder++;
    m_componentOrder.push_back(&c);
    m_toStart.push_back(&c);
    m_framed.push_back(&c);
    if (c.m_engineStep) addStepper(c);
    // Raised whenever m_componentOrder changes: here, in sweep() and in the destructor.
    ++m_generation;
    // During a build the handler waits in the queue, so that it does not see a half-built object;
    // otherwise it runs before this call returns.
    if (m_deferCreated > 0)
        m_createdQueue.push_back(&c);
    else
        runCreated(c);
}

void World::addStepper(Component& c) {
    // One that joins while the engine steps moves from the next frame on.
    if (m_stepping) return m_stepperAdds.push_back(&c);
    // In creation order, as every other handler runs.
    auto at =
        std::upper_bound(m_steppers.begin(), m_steppers.end(), c.m_order,
                         [](uint64_t order, const Component* k) { return order < k->m_order; });
    m_steppers.insert(at, &c);
}

// Runs the handler at most once, and not at all if the component was destroyed while it waited in
// the queue. The flag is set before the call, and step() starts no component without it.
void World::runCreated(Component& c) {
    if (c.m_createdRun || c.m_destroyed || c.m_object->m_destroyed) return;
    c.m_createdRun = true;
    c.created();
}

// The due time is in scaled time, so a pause holds it back. At time 2 a delay of 0.5 is due at
// 2.5; a negative delay counts as 0 and takes effect at the end of the frame.
void World::destroy(Object& obj, float delay) {
    m_pendingDestroy.push_back({&obj, time.time + double(std::max(0.0f, delay))});
}

// Takes effect for searches and handlers at once, but the memory stays until the sweep, so a loop
// or handler now running may still hold the pointer.
void World::destroyNow(Object& obj) {
    markDestroyed(obj);
}

void World::markDestroyed(Object& obj) {
    // Ends the recursion at what is already marked, so destroying a parent and then its child does
    // the work once.
    if (obj.m_destroyed) return;
    obj.m_destroyed = true;
    for (auto& c : obj.m_components) c->m_destroyed = true;
    for (auto* ch : obj.m_children) markDestroyed(*ch);
    // Input state holds plain pointers across frames, so each one that leads to this object is
    // dropped before the sweep frees it.
    if (focusedInput == &obj) focusedInput = nullptr;
    if (m_pressed == &obj) m_pressed = nullptr;
    if (m_scrollTouch.trigger == &obj) m_scrollTouch.trigger = nullptr;
    if (m_scrollTouch.view && &m_scrollTouch.view->object() == &obj) m_scrollTouch = {};
    m_needSweep = m_sequencesToSweep = true;
}

// The mark goes on the topmost ancestor because switchScene() looks only at objects without a
// parent. The whole tree around `obj` therefore stays.
void World::dontDestroyOnLoad(Object& obj) {
    Object* root = &obj;
    while (root->m_parent) root = root->m_parent;
    root->m_persistent = true;
}

void World::registerPrefab(const std::string& name, PrefabBuilder builder) {
    m_prefabs[name] = std::move(builder);
}

Object& World::instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    auto it = m_prefabs.find(prefab);
    assert(it != m_prefabs.end() && "unknown prefab");
    // Only handlers queued from here on belong to this build. In a nested instantiate() they stay
    // queued, and the outermost build runs them.
    size_t queued = m_createdQueue.size();
    ++m_deferCreated;
    Object& root = it->second(*this);
    --m_deferCreated;
    // Placed before the created handlers run, so that they find the object where it was asked for.
    root.setPosition(position);
    root.setRotation(rotation);
    if (parent) root.setParent(parent, Object::Keep::World);
    if (m_deferCreated == 0) {
        // Taken out of the queue before any of them runs, because a created handler may
        // instantiate something and use the queue itself.
        std::vector<Component*> todo(m_createdQueue.begin() + long(queued), m_createdQueue.end());
        m_createdQueue.resize(queued);
        for (auto* c : todo) runCreated(*c);
    }
    return root;
}

void World::registerScene(const std::string& name, SceneBuilder builder) {
    m_scenes[name] = std::move(builder);
}

// Only notes the name; endOfFrame() makes the change. If several are asked for in one frame, the
// last one counts.
void World::loadScene(const std::string& name) {
    assert(hasScene(name) && "unknown scene");
    m_pendingScene = name;
}

// The caller and m_async share the operation: endOfFrame() moves it on, while the caller can read
// its progress and hold it back through allowSceneActivation.
std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
    assert(hasScene(name) && "unknown scene");
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    m_async.push_back(op);
    return op;
}

void World::loadSceneNow(const std::string& name) {
    // Swapping the scene now would sweep the lists that the running step or build walks.
    if (m_busy > 0) {
        loadScene(name);
        return;
    }
    switchScene(name);
}

void World::switchScene(const std::string& name) {
    auto it = m_scenes.find(name);
    assert(it != m_scenes.end());
    // While this is held, a loadSceneNow() from the builder or a created handler turns into a
    // loadScene() for later.
    Busy busy(m_busy);
    for (auto& o : m_objects) {
        // Only roots are judged; markDestroyed() takes their children along.
        if (o->m_parent || o->m_destroyed) continue;
        if (!o->m_persistent) markDestroyed(*o);
    }
    // The sweep drops the pending destructions of what went; a persistent object's stay.
    sweep();
    m_activeScene = name;
    ++m_sceneLoads;
    size_t queued = m_createdQueue.size();
    ++m_deferCreated;
    it->second(*this);
    --m_deferCreated;
    std::vector<Component*> todo(m_createdQueue.begin() + long(queued), m_createdQueue.end());
    m_createdQueue.resize(queued);
    for (auto* c : todo) runCreated(*c);
}

// An exception from a handler leaves through here with the handler's name in front, and the rest
// of that frame's steps are skipped.
void World::step(const Input& input, float unscaledDelta) {
    Busy busy(m_busy);
    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    // At time scale 0.5 a frame of 0.02 s adds 0.01 s of scaled time; a pause adds none. Unscaled
    // time goes on in both cases.
    time.deltaTime = time.paused ? 0 : unscaledDelta * time.timeScale;
    time.time += double(time.deltaTime);
    time.unscaledTime += double(unscaledDelta);

    // 1. input, then what other threads posted
    m_input = input;
    processUiInput();
    runPosted();
    if (m_input.keyPressed("escape")) {
        try {
            back.press();
        } catch (...) {
            rethrowNamed("the back button's action");
        }
    }

    // 2. start handlers, including components that a start handler creates
    Component* running = nullptr;
    try {
        // Components a start handler creates come at the end and start in this frame too.
        for (size_t i = 0; i < m_toStart.size(); ++i) {
            Component* c = m_toStart[i];
            // A component that is disabled or inactive is only passed over: it stays in the list
            // and starts in the first frame that finds it ready.
            if (c->m_started || c->m_destroyed || !c->m_createdRun || !c->enabled ||
                !c->m_object->m_activeInHierarchy)
                continue;
            // Set before the call, so a start handler that throws is not run a second time.
            c->m_started = true;
            running = c;
            c->start();
        }
        std::erase_if(m_toStart, [](const Component* c) { return c->m_started || c->m_destroyed; });
    } catch (...) {
        rethrowNamed("start handler of " + describe(*running));
    }

    // 3. frame handlers of the components that exist now, then the engine's own motion
    try {
        // The count is fixed first, so components made by a frame handler wait for the next frame.
        // Going by index also stays valid when the list grows and moves in memory.
        const size_t n = m_framed.size();
        bool without = false;
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_framed[i];
            if (c->m_started && !c->m_destroyed && c->enabled && c->m_object->m_activeInHierarchy) {
                running = c;
                c->frame();
                without = without || c->m_noFrame;
            }
        }
        // Components with m_noFrame set leave the list for good, which saves the call in later
        // frames. This waits until the loop is over, so that no index shifts under it.
        if (without) std::erase_if(m_framed, [](const Component* c) { return c->m_noFrame; });
    } catch (...) {
        rethrowNamed("frame handler of " + describe(*running));
    }
    // Until stepped() clears this, addStepper() puts newcomers aside, because inserting into
    // m_steppers would break the loop over it.
    m_stepping = true;
    auto stepped = [this] {
        m_stepping = false;
        // m_stepping is already false here; otherwise addStepper() would only put them aside
        // again.
        for (Component* c : std::exchange(m_stepperAdds, {})) addStepper(*c);
    };
    try {
        // Unlike frame handlers, motion does not ask for `enabled` or a finished start, so a fade
        // on a disabled graphic still moves on.
        for (Component* c : m_steppers)
            if (!c->m_destroyed && c->m_object->m_activeInHierarchy) {
                running = c;
                c->engineStep();
            }
    } catch (...) {
        stepped();
        rethrowNamed("motion of " + describe(*running));
    }
    stepped();

    // 4. sequences
    resumeSequences();

    // 5. destruction and scene changes
    endOfFrame();
    back.observe();
}

void World::processUiInput() {
    // The list is taken out first, so a click asked for by one of these actions waits for the next
    // frame.
    auto clicks = std::move(m_clicks);
    m_clicks.clear();
    for (auto& name : clicks) {
        // Looked up again by name, since the object may have gone or been hidden since click()
        // accepted it; it is then dropped without a word.
        Object* o = find(name);
        if (!o) continue;
        if (auto* b = o->get<Button>(); b && b->interactable && b->enabled)
            press(*b);
        else if (auto* t = o->get<PointerTrigger>())
            press(*t);
    }

    const Input& in = m_input;
    // A press is settled by the topmost element and its ancestors. Triggers outside a scroll view
    // act at once, a button is only remembered until the release, and a field takes the focus.
    if (in.pointerDown) {
        auto hits = uiUnderPoint(in.pointer);
        m_pressed = nullptr;
        m_scrollTouch = {};
        Object* field = nullptr;
        if (!hits.empty()) {
            // The nearest enabled view on the way up gets the touch, so of two nested views the
            // inner one scrolls.
            for (Object* o = hits.front(); o; o = o->parent())
                if (auto* v = o->get<ScrollRect>(); v && v->enabled) {
                    m_scrollTouch.view = v;
                    m_scrollTouch.start = m_scrollTouch.last = in.pointer;
                    break;
                }
            for (Object* o = hits.front(); o; o = o->parent()) {
                if (auto* t = o->get<PointerTrigger>()) {
                    // Inside a scroll view the trigger waits to see whether this is a drag.
                    if (m_scrollTouch.view)
                        m_scrollTouch.trigger = o;
                    else
                        press(*t);
                    break;
                }
                // A disabled button still ends the search: it takes the touch without effect and
                // lets nothing behind it have it.
                if (auto* b = o->get<Button>()) {
                    if (b->interactable && b->enabled) m_pressed = o;
                    break;
                }
                if (o->get<InputField>()) {
                    field = o;
                    break;
                }
            }
        }
        // A press anywhere but on a field clears the focus.
        focusedInput = field;
    }
    // Comes before the release is handled, so that a drag recognized in this same frame can still
    // cancel the pressed button.
    scrollInput();
    if (in.pointerUp && m_pressed) {
        Object* pressed = m_pressed;
        m_pressed = nullptr;
        auto hits = uiUnderPoint(in.pointer);
        bool over = false;
        // The release counts if the topmost element is the pressed button or lies inside it, such
        // as its label.
        for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
            if (o == pressed) over = true;
        auto* b = pressed->get<Button>();
        if (over && b && b->interactable && b->enabled && pressed->activeInHierarchy()) press(*b);
    }
    if (focusedInput && focusedInput->activeInHierarchy()) {
        auto* f = focusedInput->get<InputField>();
        if (f && (!in.textTyped.empty() || in.keyPressed("backspace"))) {
            std::string t = f->text;
            // Backspace acts before the typed text: "ab" with a backspace and a typed "c" becomes
            // "ac".
            if (in.keyPressed("backspace") && !t.empty()) {
                // Drop one UTF-8 character.
                size_t cut = t.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
                t.resize(cut);
            }
            // Going through setText() applies the character limit and tells the listeners.
            f->setText(t + in.textTyped);
        }
    }
}

void World::scrollInput() {
    const Input& in = m_input;
    ScrollTouch& st = m_scrollTouch;
    // A view hidden or destroyed in the middle of a touch ends the gesture, so that it does not
    // scroll unseen.
    if (st.view && !st.view->object().activeInHierarchy()) st = {};
    float scale = 1, canvasH = 0;
    if (st.view && (in.pointerHeld || in.pointerUp) &&
        st.view->object().canvasFrame(scale, canvasH)) {
        // The slop is in canvas units, the pointer in pixels: 20 units at scale 0.5 are 10 pixels.
        // Once set, `dragging` stays until the touch ends, even if the pointer comes back to its
        // start.
        if (!st.dragging && distance(in.pointer, st.start) > st.view->dragSlop * scale) {
            st.dragging = true;
            st.trigger = nullptr;
            // A button in the view is not pressed by a drag that began on it.
            for (Object* o = m_pressed; o; o = o->parent())
                if (o == &st.view->object()) m_pressed = nullptr;
        }
        // Screen y points down: a finger moving up moves the content up.
        if (st.dragging) st.view->scrollBy((st.last.y - in.pointer.y) / scale);
        // Kept up to date before the drag begins as well, so the content does not jump by the
        // whole slop once it does. Only the latest frame's movement is applied.
        st.last = in.pointer;
    }
    if (in.pointerUp) {
        Object* trigger = st.trigger;
        // The touch is cleared before the trigger is pressed, so its action finds no gesture still
        // under way.
        st = {};
        if (trigger && trigger->activeInHierarchy() && !trigger->destroyed()) {
            // The trigger fires only if the release is still over it or over something inside it.
            auto hits = uiUnderPoint(in.pointer);
            for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
                if (o == trigger) {
                    if (auto* t = trigger->get<PointerTrigger>()) press(*t);
                    break;
                }
        }
    }
    if (in.wheel != 0) {
        auto hits = uiUnderPoint(in.pointer);
        for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
            if (auto* v = o->get<ScrollRect>(); v && v->enabled) {
                // Turned away from the player, the wheel shows what is above.
                v->scrollBy(-in.wheel * v->wheelStep);
                break;
            }
    }
}

// Switching off a canvas does not make its objects inactive, so find() still returns them; this
// looks for a disabled canvas on the object or above it.
static bool canvasShown(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (auto* cv = p->get<Canvas>(); cv && !cv->enabled) return false;
    return true;
}

std::vector<Canvas*> World::drawnCanvases() const {
    std::vector<Canvas*> canvases;
    for (auto* cv : findComponents<Canvas>()) {
        Object& o = cv->object();
        if (!cv->enabled || !o.activeInHierarchy()) continue;
        bool nested = false;
        // A canvas inside another is left out because walking the outer one reaches it. Its own
        // sortingOrder therefore plays no part here.
        for (Object* p = o.parent(); p; p = p->parent())
            if (p->get<Canvas>()) nested = true;
        if (!nested) canvases.push_back(cv);
    }
    // The sort is stable, so canvases of equal order keep the order in which findComponents() gave
    // them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// Each object comes before its children, and siblings follow in list order, so whatever comes
// later is drawn on top. A disabled canvas leaves out everything below it.
std::vector<const Object*> World::uiInDrawingOrder() const {
    std::vector<const Object*> drawn;
    std::function<void(const Object*)> walk = [&](const Object* o) {
        if (!o->activeInHierarchy() || o->destroyed()) return;
        if (auto* cv = o->get<Canvas>(); cv && !cv->enabled) return;
        drawn.push_back(o);
        for (auto* ch : o->children()) walk(ch);
    };
    for (auto* cv : drawnCanvases()) walk(&cv->object());
    return drawn;
}

std::vector<Object*> World::uiUnderPoint(Vec2 pixel) const {
    const std::vector<Canvas*> canvases = drawnCanvases();
    std::vector<Object*> drawn;  // in drawing order, bottom first
    std::function<void(Object*)> walk = [&](Object* o) {
        if (!o->activeInHierarchy() || o->destroyed()) return;
        if (auto* cv = o->get<Canvas>(); cv && !cv->enabled) return;
        // A scroll view's children catch touches only inside its viewport.
        if (auto* v = o->get<ScrollRect>(); v && v->enabled && !o->screenRect().contains(pixel))
            return;
        // One graphic that catches the point is enough; stopping there keeps an object from being
        // listed twice.
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled && g->raycastTarget && touchArea(*o).contains(pixel)) {
                drawn.push_back(o);
                break;
            }
        }
        for (auto* ch : o->children()) walk(ch);
    };
    for (auto* cv : canvases) walk(&cv->object());
    // The walk listed the bottom first; turned round, the front is the topmost element and
    // children come before their parents.
    std::reverse(drawn.begin(), drawn.end());
    return drawn;
}

// Returns an empty string when the click is accepted, otherwise the reason it is not. An accepted
// click is only queued and acts in the next step.
std::string World::click(const std::string& name, Reach reach) {
    Object* o = find(name);
    if (!o) {
        if (findAny(name)) return "object " + name + " is hidden";
        return "no active object is named " + name;
    }
    if (!canvasShown(*o)) return "object " + name + " is hidden";
    // A row scrolled out of its view cannot be touched.
    for (Object* p = o->parent(); p; p = p->parent())
        if (auto* v = p->get<ScrollRect>(); v && v->enabled) {
            ScreenRect r = o->screenRect();
            if (!p->screenRect().contains({r.x + r.w / 2, r.y + r.h / 2}))
                return "object " + name + " is scrolled out of " + p->name;
        }
    // A disabled button refuses the click even if the same object also has a trigger.
    if (auto* b = o->get<Button>()) {
        if (!b->interactable || !b->enabled) return "button " + name + " is not interactable";
    } else if (!o->get<PointerTrigger>()) {
        return "object " + name + " has no button or pointer trigger";
    }
    // Skips the test for covering elements, but not the checks above for hidden, scrolled-out or
    // disabled targets.
    if (reach == Reach::ThroughCovers) {
        m_clicks.push_back(name);
        return "";
    }
    // What a finger at its middle would reach: the first button, trigger or field on the way up
    // from the topmost element there. A window's shade or another element over it takes the tap.
    const ScreenRect r = o->screenRect();
    const auto hits = uiUnderPoint({r.x + r.w / 2, r.y + r.h / 2});
    if (hits.empty()) return "object " + name + " catches no touch at its middle";
    const Object* reached = nullptr;
    for (const Object* p = hits.front(); p && !reached; p = p->parent())
        if (p->get<Button>() || p->get<PointerTrigger>() || p->get<InputField>()) reached = p;
    // Also refuses when a button, trigger or field inside the object would take the tap. The
    // message names the topmost element at that point, which need not be the one that would react.
    if (reached != o) return "object " + name + " is covered by " + hits.front()->name;
    m_clicks.push_back(name);
    return "";
}

// A play is silent when its volume times the player's gain is 0 or less; a stop never counts as
// silent. Silent effects are dropped, while silent music is still recorded but kept out of the
// dump's list.
void World::recordSound(SoundEvent e) {
    const bool silent = !e.stop && e.volume * presentation.gain(e.music) <= 0;
    if (!e.stop && !silent) m_dumpSounds.push_back(e.clip);
    if (silent && !e.music) return;
    m_sounds.push_back(std::move(e));
}

std::vector<SoundEvent> World::takeSounds() {
    // Leaves an empty list behind, so each call returns only what was recorded since the one
    // before.
    return std::exchange(m_sounds, {});
}
std::vector<std::string> World::takeSoundsForDump() {
    return std::exchange(m_dumpSounds, {});
}

// With layoutAspect 0.5625, a 1920 x 1080 screen gives a column 607.5 wide, rounded to 608,
// starting at (1920 - 608) / 2 = 656. A screen no wider than the aspect is used whole, as is any
// screen when the aspect is 0 or less.
ScreenRect World::layoutArea() const {
    const float w = float(std::max(0, screenWidth)), h = float(std::max(0, screenHeight));
    if (h <= 0 || layoutAspect <= 0 || w <= h * layoutAspect) return {0, 0, w, h};
    // Whole pixels, so a column's edges fall where the pixels do.
    const float cw = std::round(h * layoutAspect);
    return {std::floor((w - cw) / 2), 0, cw, h};
}

// In a wide window, an element that fills the column counts as covering the whole screen, so a
// full-screen shade also covers the sides. Half a pixel of difference on each measure is allowed
// for rounding.
ScreenRect World::coverage(const ScreenRect& r) const {
    const ScreenRect a = layoutArea();
    auto near = [](float u, float v) { return std::abs(u - v) < 0.5f; };
    if (a.w < float(screenWidth) && near(r.x, a.x) && near(r.y, a.y) && near(r.w, a.w) &&
        near(r.h, a.h))
        return {0, 0, float(screenWidth), float(screenHeight)};
    return r;
}

ScreenRect World::touchArea(const Object& o) const {
    ScreenRect r = coverage(o.screenRect());
    Vec2 least{0, 0};
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled && g->raycastTarget)
            least = glm::max(least, g->touchSize);
    float scale, canvasH;
    if ((least.x <= 0 && least.y <= 0) || !o.canvasFrame(scale, canvasH)) return r;
    // The area grows evenly about the centre and never shrinks. A 40-pixel square with a touchSize
    // of 120 at scale 0.5 becomes 60 pixels wide and high, 10 more on each side.
    const float w = std::max(r.w, least.x * scale), h = std::max(r.h, least.y * scale);
    return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

// If several cameras qualify, the first that findComponents() gives is taken; the result is null
// when none does.
Camera* World::mainCamera() const {
    for (auto* c : findComponents<Camera>())
        if (c->isMain && c->enabled && c->object().activeInHierarchy()) return c;
    return nullptr;
}

// May be called from any thread: the mutex guards the list, and the flag tells runPosted() that
// there is something in it.
void World::post(std::function<void()> callback) {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(callback));
    m_anyPosted.store(true, std::memory_order_release);
}

void World::runPosted() {
    // Spares the lock in frames where nothing was posted.
    if (!m_anyPosted.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> todo;
    {
        std::lock_guard lock(m_postMutex);
        // Swapped out so that the callbacks run without the lock. One that calls post() does not
        // block itself, and what it posts waits for the next step.
        todo.swap(m_posted);
        m_anyPosted.store(false, std::memory_order_relaxed);
    }
    for (size_t i = 0; i < todo.size(); ++i) {
        try {
            todo[i]();
        } catch (...) {
            // The ones after it keep their turn, ahead of anything posted since.
            std::lock_guard lock(m_postMutex);
            // The callback that threw is not repeated. If the second of three throws, the third
            // goes back to the front and runs in the next step.
            m_posted.insert(m_posted.begin(), std::make_move_iterator(todo.begin() + long(i) + 1),
                            std::make_move_iterator(todo.end()));
            m_anyPosted.store(!m_posted.empty(), std::memory_order_release);
            rethrowNamed("posted callback");
        }
    }
}

// A sequence without a body depends on its owner alone.
bool World::alive(const Sequence::promise_type& p) {
    return !p.ended && !p.owner->m_destroyed && !(p.body && p.body->m_destroyed);
}

void World::startSequence(Component& owner, Sequence s) {
    // From here the world owns the frame, so it must be either registered or destroyed.
    Sequence::Handle h = s.release();
    if (!h) return;
    auto& p = h.promise();
    p.world = this;
    p.owner = &owner;
    if (!alive(p)) {
        h.destroy();
        return;
    }
    // Registered before it runs, so sequences that it starts itself come after it in the list.
    m_sequences.push_back(h);
    Busy busy(m_busy);
    h.resume();
    if (!h.done()) return;
    // A finished frame is not freed here: it stays in the list for the sweep, which also keeps `p`
    // valid for the error report below.
    m_needSweep = m_sequencesToSweep = true;
    if (p.error) rethrowNamed(describe(p), std::exchange(p.error, {}));
}

// Returns true when the parent has to stay suspended, false when it can go straight on because the
// child is already over.
bool World::startChild(Sequence::Handle parent, Sequence::Handle child) {
    auto& pp = parent.promise();
    auto& cp = child.promise();
    cp.world = this;
    cp.owner = pp.owner;
    if (!alive(cp)) {
        // A child on a destroyed body never runs, and so has ended already.
        child.destroy();
        return false;
    }
    // Registered before it runs, so a child always comes after its parent in m_sequences.
    m_sequences.push_back(child);
    // Both links are set before the child runs, as it may suspend and be ended by the world later.
    cp.parent = parent;
    pp.child = child;
    pp.kind = Sequence::WaitKind::Child;
    child.resume();
    if (!child.done()) return true;
    m_needSweep = m_sequencesToSweep = true;
    // The links are undone because the parent goes on right now; otherwise the sweep would find an
    // ended child with a parent and put that parent into a wait for a frame.
    cp.parent = {};
    pp.child = {};
    pp.kind = Sequence::WaitKind::None;
    pp.childError = std::exchange(cp.error, {});
    return false;
}

// If A awaits B and B awaits C, the end of C resumes B, and if B ends too, A goes on in this same
// call. The loop stops at the first one that suspends again.
void World::resumeAndFinish(Sequence::Handle h) {
    h.resume();
    if (h.done()) m_needSweep = m_sequencesToSweep = true;
    // A child that ends hands over to its parent at once, as a call would return.
    while (h.done()) {
        auto& p = h.promise();
        Sequence::Handle parent = std::exchange(p.parent, {});
        if (!parent) {
            // With no parent to receive it, the error leaves the step under the sequence's name.
            if (p.error) rethrowNamed(describe(p), std::exchange(p.error, {}));
            return;
        }
        auto& pp = parent.promise();
        pp.child = {};
        pp.kind = Sequence::WaitKind::None;
        pp.childError = std::exchange(p.error, {});
        // A parent that is gone must not be resumed, so its child's error is reported here instead
        // of being lost.
        if (!alive(pp)) {
            if (pp.childError) rethrowNamed(describe(p), std::exchange(pp.childError, {}));
            return;
        }
        // Its co_await throws the child's error, if there is one, so the parent can catch it.
        parent.resume();
        h = parent;
    }
}

void World::resumeSequences() {
    // Sequences started while this runs began their wait in this frame, so none is due yet.
    for (size_t i = 0; i < m_sequences.size(); ++i) {
        Sequence::Handle h = m_sequences[i];
        auto& p = h.promise();
        // A sequence with no wait is finished or running, and a parent goes on through its child,
        // so neither is resumed from here.
        if (p.kind == Sequence::WaitKind::None || p.kind == Sequence::WaitKind::Child || !alive(p))
            continue;
        bool due = false;
        // The small tolerance keeps a wait of k frames' length from slipping a frame through
        // rounding (0.1 s at 60 frames per second resumes in the sixth frame).
        switch (p.kind) {
            case Sequence::WaitKind::None:
            case Sequence::WaitKind::Child:
                break;
            case Sequence::WaitKind::Frame:
                due = time.frameCount > p.beganFrame;
                break;
            case Sequence::WaitKind::Scaled:
                due = time.frameCount > p.beganFrame && time.time - p.began + 1e-6 >= p.duration;
                break;
            case Sequence::WaitKind::Real:
                due = time.frameCount > p.beganFrame &&
                      time.unscaledTime - p.began + 1e-6 >= p.duration;
                break;
            case Sequence::WaitKind::Condition:
                if (time.frameCount > p.beganFrame) {
                    try {
                        due = p.condition(p.conditionArg);
                    } catch (...) {
                        // A condition that throws ends its sequence, or it would throw again in
                        // every frame.
                        p.ended = true;
                        m_needSweep = m_sequencesToSweep = true;
                        rethrowNamed("condition of " + describe(p));
                    }
                }
                break;
        }
        if (!due) continue;
        // Cleared before resuming, since the coroutine may set a new wait. A finished one keeps
        // None and is passed over even if an error cuts the frame short before the sweep.
        p.kind = Sequence::WaitKind::None;
        resumeAndFinish(h);
    }
}

// Follows the chain of awaited children, so the end of a parent reaches all of them down to the
// innermost.
void World::endWithChildren(Sequence::Handle h) {
    for (; h; h = h.promise().child) h.promise().ended = true;
}

void World::sweepSequences() {
    m_sequencesToSweep = false;
    // Parents come before their children, so one pass sees every parent's fate first.
    for (auto h : m_sequences) {
        auto& p = h.promise();
        // A sequence that ran to its end gets the same mark as one cut off, so the removal below
        // has one flag to test.
        if (!p.ended && (h.done() || !alive(p))) endWithChildren(h);
        if (p.ended && p.parent) {
            auto& pp = p.parent.promise();
            p.parent = {};
            // If the parent has ended as well, its wait no longer matters and is left alone.
            if (!pp.ended) {
                // An ended child ends its parent's wait; the parent goes on next frame.
                pp.child = {};
                pp.kind = Sequence::WaitKind::Frame;
                pp.beganFrame = time.frameCount;
            }
        }
    }
    // Frames go before any component does, so no destructor in them meets freed memory.
    m_sequences.erase(std::remove_if(m_sequences.begin(), m_sequences.end(),
                                     [](Sequence::Handle h) {
                                         if (!h.promise().ended) return false;
                                         h.destroy();
                                         return true;
                                     }),
                      m_sequences.end());
}

// Tells from which scaled time on something may be due. The current time means every frame counts,
// and infinity means nothing is scheduled; a 0.5 s wait begun at 10 gives 10.5.
double World::nextTimedEvent() const {
    if (!m_async.empty() || !m_pendingScene.empty() || !m_clicks.empty()) return time.time;
    double next = std::numeric_limits<double>::infinity();
    for (Sequence::Handle h : m_sequences) {
        const auto& p = h.promise();
        if (!alive(p) || h.done()) continue;
        switch (p.kind) {
            case Sequence::WaitKind::Scaled:
                next = std::min(next, p.began + p.duration);
                break;
            // A parent waits for its child, which is in the list itself.
            case Sequence::WaitKind::None:
            case Sequence::WaitKind::Child:
                break;
            case Sequence::WaitKind::Real:
            case Sequence::WaitKind::Frame:
            case Sequence::WaitKind::Condition:
                // Real time, frames and conditions cannot be foretold in scaled time, so no frame
                // may be passed over.
                return time.time;
        }
    }
    for (const auto& p : m_pendingDestroy) next = std::min(next, p.at);
    return next;
}

// Due destructions come first, then loads in progress, then a plain scene change. The sweep comes
// last and clears up after all of them.
void World::endOfFrame() {
    if (!m_pendingDestroy.empty()) {
        std::vector<Pending> keep;
        auto pending = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        for (auto& p : pending) {
            // Already destroyed in some other way, so the request is dropped.
            if (p.obj->m_destroyed) continue;
            if (p.at <= time.time + 1e-6)
                markDestroyed(*p.obj);
            else
                keep.push_back(p);
        }
        keep.insert(keep.end(), m_pendingDestroy.begin(), m_pendingDestroy.end());
        m_pendingDestroy = std::move(keep);
    }
    static constexpr float kStages[] = {0.0f, 0.3f, 0.6f, 0.9f};
    // Works on a copy, because a scene builder run below may call loadSceneAsync() and make
    // m_async grow.
    auto ops = m_async;
    for (auto& op : ops) {
        if (op->isDone) continue;
        if (op->stage < 3) {
            // From stage 0, three frames show 0.3, 0.6 and 0.9. Progress then stays at 0.9 until a
            // later frame finds allowSceneActivation set.
            op->progress = kStages[++op->stage];
        } else if (op->allowSceneActivation) {
            // Drops a plain load asked for earlier in the frame. Clearing it before the switch
            // lets one asked for by the new scene's builder stand.
            m_pendingScene.clear();
            switchScene(op->scene);
            op->progress = 1;
            op->isDone = true;
        }
    }
    m_async.erase(
        std::remove_if(m_async.begin(), m_async.end(), [](auto& op) { return op->isDone; }),
        m_async.end());
    if (!m_pendingScene.empty()) {
        // Emptied before the switch, so a load that the new scene asks for is kept for the next
        // frame.
        std::string name = std::exchange(m_pendingScene, {});
        switchScene(name);
    }
    if (m_needSweep) sweep();
}

void World::sweep() {
    m_needSweep = false;
    // Only an ended sequence or a destroyed component gives the sequences anything to sweep.
    if (m_sequencesToSweep) sweepSequences();
    bool anyObject = false;
    for (auto& o : m_objects)
        if (o->m_destroyed) anyObject = true;
    // When only sequences ended, the component and object lists need no pass.
    if (!anyObject) return;
    // From here down, every holder of plain pointers lets go of what is destroyed before the
    // objects themselves are freed.
    back.dropDestroyed();
    m_componentOrder.erase(std::remove_if(m_componentOrder.begin(), m_componentOrder.end(),
                                          [](Component* c) { return c->m_destroyed; }),
                           m_componentOrder.end());
    for (auto* list : {&m_toStart, &m_framed, &m_steppers, &m_stepperAdds})
        std::erase_if(*list, [](const Component* c) { return c->m_destroyed; });
    ++m_generation;
    m_createdQueue.erase(std::remove_if(m_createdQueue.begin(), m_createdQueue.end(),
                                        [](Component* c) { return c->m_destroyed; }),
                         m_createdQueue.end());
    m_pendingDestroy.erase(std::remove_if(m_pendingDestroy.begin(), m_pendingDestroy.end(),
                                          [](const Pending& p) { return p.obj->m_destroyed; }),
                           m_pendingDestroy.end());
    for (auto& o : m_objects) {
        if (!o->m_destroyed) {
            // Objects that stay must forget their destroyed children, or their lists would point
            // to freed memory.
            auto& ch = o->m_children;
            ch.erase(std::remove_if(ch.begin(), ch.end(), [](Object* c) { return c->m_destroyed; }),
                     ch.end());
        }
    }
    // Comes last, as this frees the objects together with their components.
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const std::unique_ptr<Object>& o) { return o->m_destroyed; }),
                    m_objects.end());
}

}  // namespace engine
