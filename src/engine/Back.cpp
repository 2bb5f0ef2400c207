#include "engine/Back.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Ui.h"

namespace engine {

namespace {

bool isOpen(const Object& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* c = p->get<Canvas>(); c && !c->enabled) return false;
    return true;
}

}  // namespace

void BackStack::join(Object& window, Action close) {
    std::function<bool()> f;
    if (close)
        f = [close] {
            close();
            return true;
        };
    joinRefusing(window, std::move(f));
}

void BackStack::joinRefusing(Object& window, std::function<bool()> close) {
    for (Entry& e : m_entries)
        if (e.window == &window) {
            e.close = std::move(close);
            return;
        }
    m_entries.push_back({&window, std::move(close)});
}

void BackStack::whenBare(Component& owner, Action f) {
    m_bare.push_back({&owner, std::move(f)});
}

void BackStack::observe() {
    for (Entry& e : m_entries) {
        const bool open = isOpen(*e.window);
        if (open && !e.open) {
            e.openedAt = ++m_clock;
            e.closing = false;
        }
        if (!open) e.closing = false;
        e.open = open;
    }
}

void BackStack::press() {
    observe();
    Entry* top = nullptr;
    bool anyOpen = false;
    for (Entry& e : m_entries) {
        if (!e.open) continue;
        anyOpen = true;
        if (!e.closing && (!top || e.openedAt > top->openedAt)) top = &e;
    }
    if (top) {
        // A window that must be answered keeps the press from what is under it.
        if (!top->close) return;
        auto close = top->close;  // the call may join windows, moving the entries
        const size_t at = size_t(top - m_entries.data());
        const bool done = close();
        if (done && at < m_entries.size()) m_entries[at].closing = true;
        return;
    }
    if (anyOpen) return;  // only windows already closing: the press waits for none of them
    for (auto it = m_bare.rbegin(); it != m_bare.rend(); ++it)
        if (!it->owner->object().destroyed()) {
            Action f = it->f;
            f();
            return;
        }
}

void BackStack::dropDestroyed() {
    std::erase_if(m_entries, [](const Entry& e) { return e.window->destroyed(); });
    std::erase_if(m_bare, [](const Bare& b) { return b.owner->object().destroyed(); });
}

std::vector<std::string> BackStack::openNames() const {
    std::vector<const Entry*> open;
    for (const Entry& e : m_entries)
        if (e.open) open.push_back(&e);
    std::sort(open.begin(), open.end(),
              [](const Entry* a, const Entry* b) { return a->openedAt < b->openedAt; });
    std::vector<std::string> names;
    for (const Entry* e : open) names.push_back(e->window->name);
    return names;
}

}  // namespace engine
