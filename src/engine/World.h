#pragma once
// The world: every scene object, the frame loop, timed sequences, scenes and prefabs.
//
// One frame, in this fixed order (World::step):
//   1. read input; the UI answers pointer events (pointer-down triggers, button clicks);
//      then the callbacks posted since the last frame, in the order they were posted;
//      then the back button (Escape): the window on top of `back` closes (Back.h)
//   2. start handlers of components that have not started yet, in creation order
//   3. frame handlers of every active component, in creation order;
//      then the engine's own motion (nav agents, animators, colour fades, particles)
//   4. timed sequences whose wait is over, in the order they were started
//   5. destroy what was marked; run a requested scene change; `back` notes the windows
//      shown or hidden in this frame
// The front end draws after step 5.
//
// Scene changes asked for during a frame (by a button, a handler, a sequence, a posted callback
// or a scene's build), loadSceneNow included, take effect at step 5: nothing walks a list that
// the change sweeps. An exception that escapes a handler, a sequence or a posted callback comes
// out of step() as a std::runtime_error whose message names what failed; the front ends stop.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Back.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Sequence.h"

namespace engine {

class Camera;
class Canvas;
class ScrollRect;

struct Time {
    double time = 0;          // scaled seconds since the program started
    double unscaledTime = 0;  // real seconds
    float deltaTime = 0;      // scaled length of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    // The game stands behind a full-screen screen that is not its own (an advert), as a phone
    // pauses an app behind one: scaled time stands still whatever timeScale says; real time
    // runs on. Whoever shows that screen sets it and clears it.
    bool paused = false;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
};

// A scene loading in the background. progress runs 0 .. 0.9 while the scene is prepared and
// holds at 0.9 until allowSceneActivation; then the switch happens and isDone becomes true.
struct AsyncOperation {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    int stage = 0;
};

enum class Activation { Immediate, Held };

// Whether a click reaches its button only as a finger at its middle would, or whatever covers
// it there (a test of a handler behind a window that the player has not answered).
enum class Reach { AsATouch, ThroughCovers };

struct Platform {
    std::string dataFolder;  // the private data folder, no trailing slash
    // Opens an address with the system; set by the front end (never a shell).
    std::function<bool(const std::string&)> openURL;
    // Which clients reach the outside services: "local" (the shipped ones) or "scripted".
    std::string services = "local";
    // The player's name for the games service: the settings' one, else the system user's.
    std::string playerName;
    bool quitRequested = false;
    // Set at start when the data folder cannot be written, with the reason; the game tells
    // the player, since no progress will be kept.
    std::string dataFolderError;
};

struct SoundEvent {
    std::string clip;
    std::string source;  // name of the object whose source played it
    float volume = 1;    // the source's own, before the player's volumes
    bool stop = false;
    bool music = false;  // from a music source: the player's music volume applies
};

// How the player asked the game to look and sound (the player's settings file): the engine's
// motion and the front ends read it every frame, so a change shows at once.
struct Presentation {
    float musicVolume = 1;  // 0 .. 1
    float soundVolume = 1;
    bool mute = false;
    float textScale = 1;  // labels' fonts, 1, 1.25 or 1.5; a label that no longer fits shrinks
    bool reducedMotion = false;  // windows appear and go without moving, fades are instant
    int frameCap = 0;            // frames per second at most (30, 60); 0: none
    // What a source's volume is multiplied by.
    float gain(bool music) const { return mute ? 0 : music ? musicVolume : soundVolume; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects
    Object& create(const std::string& name, Object* parent = nullptr);
    // First active object with this name, in creation order; nullptr when none.
    Object* find(const std::string& name) const;
    // Same, hidden objects included (scene builders and tools).
    Object* findAny(const std::string& name) const;
    template <class T>
    T* findComponent() const {
        for (const Typed& e : typed<T>())
            if (!e.component->m_destroyed) return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const Typed& e : typed<T>())
            if (!e.component->m_destroyed) out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }
    // Marks the object (and its children) for destruction at the end of this frame, or at the
    // end of the first frame `delay` seconds from now.
    void destroy(Object& obj, float delay = 0);
    // Takes the object out at once: no handler runs on it again. Memory goes at step 5.
    void destroyNow(Object& obj);
    // The object (a root) survives scene changes.
    void dontDestroyOnLoad(Object& obj);

    // Prefabs: named recipes that build an object tree and return its root.
    using PrefabBuilder = std::function<Object&(World&)>;
    void registerPrefab(const std::string& name, PrefabBuilder builder);
    bool hasPrefab(const std::string& name) const { return m_prefabs.count(name) != 0; }
    // The recipe registered under `name` (empty when none), so a tool can wrap it.
    PrefabBuilder prefabBuilder(const std::string& name) const {
        auto it = m_prefabs.find(name);
        return it == m_prefabs.end() ? PrefabBuilder() : it->second;
    }
    Object& instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);

    // Scenes
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    // The builder registered under `name` (empty when none), so a tool can wrap it.
    SceneBuilder sceneBuilder(const std::string& name) const {
        auto it = m_scenes.find(name);
        return it == m_scenes.end() ? SceneBuilder() : it->second;
    }
    void loadScene(const std::string& name);  // takes effect at step 5
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return m_activeScene; }
    // Scenes built so far, the same one again included: a front end tells a new scene by it.
    uint64_t sceneLoads() const { return m_sceneLoads; }
    // Loads a scene at once between frames (program start, tests); asked for inside a frame,
    // it waits for step 5 as loadScene does.
    void loadSceneNow(const std::string& name);

    // Frame
    void step(const Input& input, float unscaledDelta);
    const Input& input() const { return m_input; }
    Time time;
    Random random;
    Log log;
    Platform platform;
    // The windows and questions that the back button closes, and what it does with none open.
    BackStack back;
    Presentation presentation;

    // Screen size in pixels, set by the front end.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The widest shape (width over height) the canvases are laid out in. A wider screen (a
    // landscape window) lays them out in a column of this shape in its middle, as tall as the
    // screen, so the portrait layout stays whole; the world is drawn over the whole screen, so
    // the sides show the scene around the column.
    float layoutAspect = 9.0f / 16;
    // The part of the screen the canvases fill, in pixels.
    ScreenRect layoutArea() const;
    // Where a UI element with rectangle `r` draws and takes touches: an element laid out over
    // the whole layout area (a window's shade, a loading screen) covers the whole screen, the
    // sides of a landscape window too; any other element its own rectangle.
    ScreenRect coverage(const ScreenRect& r) const;
    // Where the UI element `o` catches touches: its coverage, grown about its centre to the
    // `touchSize` of the graphic that catches them.
    ScreenRect touchArea(const Object& o) const;
    Camera* mainCamera() const;

    // UI
    // UI elements under a screen point, topmost first (objects that draw and catch rays).
    std::vector<Object*> uiUnderPoint(Vec2 pixel) const;
    // Every shown object under a canvas, in the order the UI is drawn (bottom first).
    std::vector<const Object*> uiInDrawingOrder() const;
    // Presses the button or pointer trigger of the active object named `name`, as a touch
    // would, at step 1 of the next frame. Returns an error text, or "" when it will be pressed:
    // a touch at its middle must reach it, not a window's shade or another element over it.
    std::string click(const std::string& name, Reach reach = Reach::AsATouch);
    // The clicks queued for the next frame, in order (what a replay records).
    const std::vector<std::string>& pendingClicks() const { return m_clicks; }
    Object* focusedInput = nullptr;

    // Sound events since the front end last took them; the dump reads its own copy, which
    // leaves out what the player's volumes make silent. A one-shot that would be silent is not
    // played at all; a music source is still started, so that it is heard once the volume is
    // raised.
    void recordSound(SoundEvent e);
    std::vector<SoundEvent> takeSounds();
    std::vector<std::string> takeSoundsForDump();

    // Sequences (see Sequence.h for their lifetime)
    void startSequence(Component& owner, Sequence s);
    size_t sequenceCount() const { return m_sequences.size(); }
    // The earliest game time at which a sequence's wait or a delayed destruction falls due:
    // infinity when nothing waits, and time.time when something is due whatever the frame's
    // length (a wait for the next frame or for real time, a scene change). A tool that knows
    // nothing else moves may step straight to it (the simulator does).
    double nextTimedEvent() const;

    // Runs `callback` on the main thread right after step 1 of the next frame. Safe to call from
    // any thread; a callback posted while the queue is being run waits for the next frame.
    void post(std::function<void()> callback);

    // Script commands that drive the scripted clients of the outside services (`service ...`),
    // by their first word, registered by whoever makes those clients; the headless front end
    // calls them. A handler takes the words after the command and returns an error text, or ""
    // when it has done what they ask.
    using ScriptHook = std::function<std::string(const std::vector<std::string>& args)>;
    std::map<std::string, ScriptHook> scriptHooks;

private:
    std::vector<Canvas*> drawnCanvases() const;  // the root canvases, bottom first
    friend class Object;
    friend class Component;
    friend struct WaitAwaiter;
    friend struct Sequence::ChildAwaiter;
    // Counts the frames, scene builds and first runs under way: while it is above zero, a scene
    // cannot be swapped at once.
    struct Busy {
        int& n;
        explicit Busy(int& c) : n(c) { ++n; }
        Busy(const Busy&) = delete;
        ~Busy() { --n; }
    };
    struct Pending {
        Object* obj;
        double at;
    };

    void registerComponent(Component& c);
    void runCreated(Component& c);
    void markDestroyed(Object& obj);
    void processUiInput();
    void pressObject(Object& obj, bool down, bool up);
    void runPosted();
    void resumeSequences();
    void resumeAndFinish(Sequence::Handle h);
    bool startChild(Sequence::Handle parent, Sequence::Handle child);
    static bool alive(const Sequence::promise_type& p);
    static void endWithChildren(Sequence::Handle h);
    void endOfFrame();
    void switchScene(const std::string& name);
    void sweep();
    void sweepSequences();

    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<Component*> m_componentOrder;
    // The same components, in the same order, as far as each step needs them: those not yet
    // started, those that may have a frame handler, and those that move with the engine.
    std::vector<Component*> m_toStart, m_framed, m_steppers, m_stepperAdds;
    bool m_stepping = false;
    void addStepper(Component& c);
    // The components of each type asked for, in creation order, kept until a component comes
    // or goes: the renderer and the game ask for the same few types every frame, and testing
    // every component's type each time cost more than the rest of a frame's drawing list.
    struct Typed {
        Component* component;
        void* cast;  // the component as the type asked for
    };
    struct TypedList {
        uint64_t generation = 0;
        std::vector<Typed> list;
    };
    mutable std::map<std::type_index, TypedList> m_typed;
    uint64_t m_generation = 1;  // moves on whenever m_componentOrder changes
    template <class T>
    const std::vector<Typed>& typed() const {
        TypedList& t = m_typed[std::type_index(typeid(T))];
        if (t.generation != m_generation) {
            t.list.clear();
            for (Component* c : m_componentOrder)
                if (T* x = dynamic_cast<T*>(c)) t.list.push_back({c, x});
            t.generation = m_generation;
        }
        return t.list;
    }
    std::vector<Sequence::Handle> m_sequences;
    std::vector<Pending> m_pendingDestroy;
    std::map<std::string, PrefabBuilder> m_prefabs;
    std::map<std::string, SceneBuilder> m_scenes;
    std::vector<std::shared_ptr<AsyncOperation>> m_async;
    std::string m_pendingScene;
    std::string m_activeScene;
    uint64_t m_sceneLoads = 0;
    std::vector<std::string> m_clicks;
    Object* m_pressed = nullptr;
    // A touch that began in a scroll view: the view, where the pointer was last, whether it
    // has become a drag, and the pointer trigger that fires on release if it has not.
    struct ScrollTouch {
        ScrollRect* view = nullptr;
        Vec2 start{0, 0}, last{0, 0};
        bool dragging = false;
        Object* trigger = nullptr;
    } m_scrollTouch;
    void scrollInput();
    std::vector<SoundEvent> m_sounds;
    std::vector<std::string> m_dumpSounds;
    Input m_input;
    uint64_t m_nextOrder = 1;
    int m_deferCreated = 0;
    std::vector<Component*> m_createdQueue;
    bool m_needSweep = false;
    bool m_sequencesToSweep = false;
    int m_busy = 0;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;  // guarded by m_postMutex
    std::atomic<bool> m_anyPosted{false};
};

}  // namespace engine
