/*
 * Keeps the latest battle events under running numbers and turns an event into a line of text. A
 * reader remembers the total it has seen and passes it to since() for the rest. describe() gets
 * names and sentence patterns from the caller's functions, and fillWord() puts the values in.
 */
#include "battle/BattleJournal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace {

std::string whole(float v) {
    return engine::shortFloat(std::round(v));
}

}  // namespace

void BattleJournal::add(BattleEvent e) {
    m_events.push_back(std::move(e));
    ++m_total;
    // The total keeps counting when the oldest entry goes, so numbers never shift: after 250
    // entries the first one kept is number 50.
    if (m_events.size() > kKept) m_events.pop_front();
}

void BattleJournal::since(uint64_t from, const std::function<void(const BattleEvent&)>& f) const {
    const uint64_t first = m_total - m_events.size();
    // Starts at the oldest kept entry if `from` is already gone, and does nothing if `from` equals
    // the total. The callback must not add entries, as `first` is worked out only once.
    for (uint64_t n = std::max(from, first); n < m_total; ++n) f(m_events[size_t(n - first)]);
}

std::string describe(const BattleEvent& e, const JournalNames& n) {
    using K = BattleEvent::Kind;
    auto name = [&](int32_t id) { return id ? n.combatant(id) : std::string(); };
    const std::vector<std::pair<const char*, std::string>> with = {
        {"actor", name(e.actor)},
        {"target", name(e.target)},
        {"spell", e.spell ? n.spell(e.spell) : std::string()},
        {"item", e.item ? n.item(e.item) : std::string()},
        {"amount", e.kind == K::Hit ? whole(e.amount) : engine::shortFloat(e.amount)},
        {"absorbed", whole(std::trunc(e.absorbed))},
    };
    switch (e.kind) {
        case K::Turn:
            return fmt::format("{} {}", n.word("B22"), name(e.actor));
        case K::Move:
            return fmt::format("{} {} ({}, {})", name(e.actor), n.word("B23"), int(e.to.x),
                               int(e.to.y));
        case K::Hit: {
            std::string line = fillWord(n.word(e.spell ? "log_hit" : "log_hit_plain"), with);
            // A hit that the shield partly took gets the absorbed note even when it was critical.
            if (e.absorbed > 0)
                line += fmt::format(" ({})", fillWord(n.word("log_absorbed"), with));
            else if (e.critical)
                line += fmt::format(" ({})", n.word("log_critical"));
            return line;
        }
        case K::Heal:
            return fillWord(n.word("log_heal"), with);
        case K::Shield:
            return fillWord(n.word("log_shield"), with);
        case K::Potion:
            return fillWord(n.word("log_potion"), with);
        case K::Fall:
            return fillWord(n.word("log_fall"), with);
        case K::Message:
            return e.text;
    }
    return e.text;
}

std::string fillWord(std::string text,
                     const std::vector<std::pair<const char*, std::string>>& values) {
    for (const auto& [key, value] : values) {
        // Doubled braces are literal ones in fmt, so "actor" gives "{actor}".
        const std::string mark = fmt::format("{{{}}}", key);
        // The search goes on behind the inserted value, so a value holding its own mark cannot
        // loop forever.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}
