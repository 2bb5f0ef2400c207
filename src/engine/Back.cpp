#include "engine/Back.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {

namespace {

bool isOpen(const Object& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* c = p->get<Canvas>(); c && !c->enabled) return false;
    return true;
}

// Where each window is drawn among the UI (higher is drawn later, over the others); -1 for one
// drawn nowhere.
template <class Entries>
std::vector<long> drawRanks(const Entries& entries) {
    std::vector<long> ranks(entries.size(), -1);
    if (entries.empty()) return ranks;
    const std::vector<const Object*> order = entries.front().window->world().uiInDrawingOrder();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].open)
            if (auto it = std::find(order.begin(), order.end(), entries[i].window);
                it != order.end())
                ranks[i] = long(it - order.begin());
    return ranks;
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

bool BackStack::above(const Entry& a, long rankA, const Entry& b, long rankB) {
    // What the player sees on top goes first: a window drawn over another one (the rate prompt
    // over the item won) even when it opened before it; else the newer one.
    if (rankA != rankB) return rankA > rankB;
    return a.openedAt > b.openedAt;
}

void BackStack::press() {
    observe();
    const std::vector<long> ranks = drawRanks(m_entries);
    Entry* top = nullptr;
    long topRank = -1;
    bool anyOpen = false;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.open) continue;
        anyOpen = true;
        if (!e.closing && (!top || above(e, ranks[i], *top, topRank))) {
            top = &e;
            topRank = ranks[i];
        }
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
    const std::vector<long> ranks = drawRanks(m_entries);
    std::vector<size_t> open;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].open) open.push_back(i);
    std::sort(open.begin(), open.end(), [&](size_t a, size_t b) {
        return above(m_entries[b], ranks[b], m_entries[a], ranks[a]);
    });
    std::vector<std::string> names;
    for (size_t i : open) names.push_back(m_entries[i].window->name);
    return names;
}

}  // namespace engine
