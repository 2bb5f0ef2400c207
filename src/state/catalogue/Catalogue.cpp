/*
 * Reads the JSON files of one content directory into a Catalogue and refuses values outside the
 * rules checked here. checkCatalogue runs the loaders in dependency order; each turns a file into
 * records through Entry, which reads fields and checks their types, and Refs, which resolves the
 * pictures, sounds, templates and words they name. They share the one Catalogue being filled, so a
 * loader can look up only what earlier ones stored. A bad value throws ContentError and ends its
 * own file, while a missing word is only noted. loadCatalogue turns the first error back into an
 * exception.
 */
#include "state/catalogue/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Being noreturn, it lets a caller end on it without a return value, as readJson does in its catch
// block. The path comes first in the message, so the author knows which file to open.
[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw ContentError(fmt::format("{}: {}", file, what));
}

// Takes the whole file into memory, then parses that copy. An unreadable file and broken syntax
// both end in ContentError, so checkCatalogue reports them in the same way as a bad value.
json readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return json::parse(buf.str());
    } catch (const json::parse_error& e) {
        // The library's text already says "at line L, column C: what"; keep that part only.
        std::string what = e.what();
        auto at = what.find("parse error at ");
        what = at == std::string::npos ? what : what.substr(at + 15);
        fail(path, fmt::format("not valid JSON: {}", what));
    }
}

// Prints the value as JSON, so a text keeps its quotes: a message can tell "5" from 5.
std::string show(const json& v) {
    return v.dump();
}

// One JSON object being read, with the name the messages give it. Every field read is noted,
// so that a misspelt field is reported rather than silently left at a default.
struct Entry {
    // file and obj are references, so the path and the parsed document have to outlive the Entry.
    // The loaders keep both as locals for the whole of their loop.
    const std::string& file;
    std::string label;
    const json& obj;
    std::set<std::string> seen;

    Entry(const std::string& fileName, std::string entryLabel, const json& object)
        : file(fileName), label(std::move(entryLabel)), obj(object) {
        // The lookups and noOthers work by key, so anything but an object stops here, before the
        // first field is read.
        if (!obj.is_object()) fail("is not an object");
    }

    // Hides the outer function of the same name, which is why the call inside needs the leading
    // "::". It adds the entry's label, so messages read "file: label: what".
    [[noreturn]] void fail(const std::string& what) const {
        ::fail(file, fmt::format("{}: {}", label, what));
    }

    // Notes the key even when it is absent, so asking for an optional field is enough for noOthers
    // to accept it. The pointer leads into the parsed document and is null for an absent key. A
    // field holding a JSON null counts as present, and then fails the type check of whoever reads
    // it.
    const json* find(const std::string& key) {
        seen.insert(key);
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    const json& need(const std::string& key) {
        const json* v = find(key);
        if (!v) fail(fmt::format("missing field \"{}\"", key));
        return *v;
    }

    // Takes only JSON integers that fit in 32 bits: 3.0 and "3" fail, and so does 2147483648, one
    // above the maximum. The comparison is made in 64 bits, before the cast could cut the value.
    int32_t toInt(const std::string& key, const json& v) const {
        if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            v.get<int64_t>() > std::numeric_limits<int32_t>::max())
            fail(fmt::format("{} = {} is not a whole number", key, show(v)));
        return static_cast<int32_t>(v.get<int64_t>());
    }
    // Whole numbers pass too, so an author may write 1 for 1.0.
    float toFloat(const std::string& key, const json& v) const {
        if (!v.is_number()) fail(fmt::format("{} = {} is not a number", key, show(v)));
        return v.get<float>();
    }

    int32_t integer(const std::string& key) { return toInt(key, need(key)); }
    // A count or an amount may be 0, never negative; an identifier is positive.
    int32_t count(const std::string& key) {
        int32_t v = integer(key);
        if (v < 0) fail(fmt::format("{} = {} is negative", key, v));
        return v;
    }
    float amount(const std::string& key) {
        float v = number(key);
        if (v < 0) fail(fmt::format("{} = {} is negative", key, v));
        return v;
    }
    int32_t positiveId() {
        int32_t v = integer("id");
        if (v < 1) fail(fmt::format("id = {} is not positive", v));
        return v;
    }
    // The default stands in only for an absent field: one that is present with the wrong type
    // still fails. The other forms with a default keep the same rule.
    int32_t integer(const std::string& key, int32_t def) {
        const json* v = find(key);
        return v ? toInt(key, *v) : def;
    }
    float number(const std::string& key) { return toFloat(key, need(key)); }
    float number(const std::string& key, float def) {
        const json* v = find(key);
        return v ? toFloat(key, *v) : def;
    }
    bool flag(const std::string& key) {
        const json& v = need(key);
        if (!v.is_boolean()) fail(fmt::format("{} = {} is not true or false", key, show(v)));
        return v.get<bool>();
    }
    bool flag(const std::string& key, bool def) { return find(key) ? flag(key) : def; }
    std::string text(const std::string& key) {
        const json& v = need(key);
        if (!v.is_string()) fail(fmt::format("{} = {} is not a text", key, show(v)));
        return v.get<std::string>();
    }
    std::string text(const std::string& key, const std::string& def) {
        return find(key) ? text(key) : def;
    }
    const json& list(const std::string& key) {
        const json& v = need(key);
        if (!v.is_array()) fail(fmt::format("{} = {} is not a list", key, show(v)));
        return v;
    }
    // Each element is checked under its own name, such as spellID[2], so the message points at the
    // position, counted from 0. An empty list passes; callers that need entries check the size
    // themselves.
    std::vector<int32_t> integers(const std::string& key) {
        std::vector<int32_t> out;
        const json& v = list(key);
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(toInt(fmt::format("{}[{}]", key, i), v[i]));
        return out;
    }
    // Requires exactly n elements, so callers can index the result up to n - 1 without a check of
    // their own.
    std::vector<float> numbers(const std::string& key, size_t n) {
        const json& v = list(key);
        if (v.size() != n) fail(fmt::format("{} = {} needs {} numbers", key, show(v), n));
        std::vector<float> out;
        for (size_t i = 0; i < n; ++i) out.push_back(toFloat(fmt::format("{}[{}]", key, i), v[i]));
        return out;
    }

    // Enumerations are written by member name or by number.
    template <class E>
    E enumeration(const std::string& key, std::initializer_list<const char*> names) {
        // The position in `names` becomes the value, so the names must stand in the order of the
        // enumeration's numbers, from 0 and without gaps. For spellType, "Shield" and 2 both give
        // SpellType::Shield. Upper and lower case must match.
        const json& v = need(key);
        int i = 0;
        for (const char* n : names) {
            if ((v.is_string() && v.get<std::string>() == n) ||
                (v.is_number_integer() && v.get<int64_t>() == i))
                return static_cast<E>(i);
            ++i;
        }
        // Nothing matched, so the message lists the accepted names. As fail does not return, the
        // function needs no value after it.
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        fail(fmt::format("{} = {} is not one of {}", key, show(v), all));
    }

    // Has to come after the last read of an entry, because a field nobody has asked for yet counts
    // as unknown.
    void noOthers() const {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!seen.count(it.key())) fail(fmt::format("unknown field \"{}\"", it.key()));
    }
};

// Checks that the names an entry gives resolve: pictures, sounds, templates and words.
struct Refs {
    std::string dir;
    // Refers to the catalogue still being filled, so prefab sees only the templates stored so far.
    // That is why loadPrefabs runs before the loaders of spells and heroes.
    const Catalogue& cat;
    // The names found in words.json. loadWords fills it, and word looks names up in it for the
    // later files.
    std::set<std::string> words;
    // Where the messages about words go; the list belongs to the caller. While this is null the
    // messages are dropped and no key is marked as told.
    std::vector<std::string>* missingWords = nullptr;
    std::set<std::string> told;  // keys already reported, each once

    // insert(...).second is true only the first time a key comes, so a word missing from twenty
    // items gives one message. It throws no ContentError: loading goes on and the record keeps the
    // key.
    void missingWord(const std::string& key, const std::string& message) {
        if (missingWords && told.insert(key).second) missingWords->push_back(message);
    }

    std::string rel(const std::string& sub, const std::string& name, const char* ext) const {
        return fmt::format("{}/{}/{}{}", dir, sub, name, ext);
    }
    // An empty name is refused without looking at the disk, where it would ask for a file called
    // ".png". sound works in the same way for ".wav".
    void sprite(Entry& e, const std::string& key, const std::string& name) const {
        if (name.empty() || !fs::is_regular_file(rel("sprites", name, ".png")))
            e.fail(fmt::format("{} = \"{}\" names no picture: {} is missing", key, name,
                               rel("sprites", name, ".png")));
    }
    void sound(Entry& e, const std::string& key, const std::string& name) const {
        if (name.empty() || !fs::is_regular_file(rel("sounds", name, ".wav")))
            e.fail(fmt::format("{} = \"{}\" names no sound: {} is missing", key, name,
                               rel("sounds", name, ".wav")));
    }
    // A key with no word is shown as "empty" in both languages: the rules define it, so the
    // game runs and the author is told once per key.
    void word(Entry& e, const std::string& key, const std::string& name) {
        // loadWords has already told of the keys the game itself looks up, so a field that names
        // one of those adds no second message.
        if (!words.count(name))
            missingWord(name,
                        fmt::format("{}: {}: {} = \"{}\" names no word of {}/words.json: it shows "
                                    "\"empty\" in en and es",
                                    e.file, e.label, key, name, dir));
    }
    // The kind has to fit as well as the name: a shield template given as a hero's heroPlayable
    // exists, yet it is refused because a combatant is needed there.
    void prefab(Entry& e, const std::string& key, const std::string& name,
                PrefabLook::Kind kind) const {
        auto it = cat.prefabs.find(name);
        if (it == cat.prefabs.end())
            e.fail(fmt::format("{} = \"{}\" names no template of {}/prefabs.json", key, name, dir));
        if (it->second.kind != kind)
            e.fail(fmt::format("{} = \"{}\" is a {} template, a {} is needed", key, name,
                               kindName(it->second.kind), kindName(kind)));
    }

    // A field that names a word, a picture, a sound or a template: read, then resolved.
    std::string wordField(Entry& e, const std::string& key) {
        std::string name = e.text(key);
        word(e, key, name);
        return name;
    }
    std::string spriteField(Entry& e, const std::string& key) const {
        std::string name = e.text(key);
        sprite(e, key, name);
        return name;
    }
    std::string soundField(Entry& e, const std::string& key) const {
        std::string name = e.text(key);
        sound(e, key, name);
        return name;
    }
    std::string prefabField(Entry& e, const std::string& key, PrefabLook::Kind kind) const {
        std::string name = e.text(key);
        prefab(e, key, name, kind);
        return name;
    }
};

// Looks only at the outer list; Entry checks each element later. An empty list passes, and loaders
// that need at least one entry test for that themselves.
void listFile(const std::string& path, const json& j, const char* what) {
    if (!j.is_array()) fail(path, fmt::format("must hold a list of {}", what));
}

// Names an entry for the messages before any of its fields have been checked. With a whole-number
// id it gives hero 3 "Ann", or spell 3 when there is no name to show; without one it gives "spell
// at position 0". The tests come before each access because operator[] on a const json needs a key
// that exists.
std::string entryLabel(const char* what, const json& e, const char* nameKey, size_t pos) {
    if (e.is_object() && e.contains("id") && e["id"].is_number_integer()) {
        if (nameKey && e.contains(nameKey) && e[nameKey].is_string())
            return fmt::format("{} {} \"{}\"", what, e["id"].get<int64_t>(),
                               e[nameKey].get<std::string>());
        return fmt::format("{} {}", what, e["id"].get<int64_t>());
    }
    return fmt::format("{} at position {}", what, pos);
}

// Fills two things: cat.wordsList with the records, and refs.words with their names for the later
// loaders to look up. An absent or empty translation only gives a warning, while a wrong type, an
// empty name or an unknown field throws and ends the file.
void loadWords(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/words.json";
    const json j = readJson(path);
    listFile(path, j, "words");
    for (size_t i = 0; i < j.size(); ++i) {
        // The label comes from data not yet checked, so the chain tests for an object, then the
        // key, then the type. Entry gives its own message if one of these is at fault.
        std::string label = j[i].is_object() && j[i].contains("name") && j[i]["name"].is_string()
                                ? fmt::format("word \"{}\"", j[i]["name"].get<std::string>())
                                : fmt::format("word at position {}", i);
        Entry e(path, label, j[i]);
        RUK_Words w;
        w.name = e.text("name");
        w.en = e.text("en", "");
        w.es = e.text("es", "");
        e.noOthers();
        if (w.name.empty()) e.fail("name is empty");
        // A half-done translation still runs: the text it lacks shows "empty", as a missing
        // word does, rather than nothing at all.
        for (auto [lang, text] : {std::pair<const char*, std::string*>{"en", &w.en}, {"es", &w.es}})
            if (text->empty()) {
                *text = "empty";
                // The language is part of the key, so a word lacking both texts is told twice, as
                // "K1/en" and "K1/es". A bare "K1" stays free for the message about a word that is
                // missing altogether.
                refs.missingWord(w.name + "/" + lang,
                                 fmt::format("{}: {}: {} has no text: it shows \"empty\" in {}",
                                             path, label, lang, lang));
            }
        refs.words.insert(w.name);
        cat.wordsList.push_back(std::move(w));
    }
    // Words the code looks up by itself are wanted even if no content file names them. The check
    // waits for the end of the loop, when refs.words is complete.
    for (const std::string& key : requiredWordKeys())
        if (!refs.words.count(key))
            refs.missingWord(
                key, fmt::format("{}: missing word \"{}\", which the game looks up: it shows "
                                 "\"empty\" in en and es",
                                 path, key));
}

// The names must follow the numbering of PrefabLook::Kind, since enumeration turns a position into
// the value. kindName gives the same names back in messages, so a new kind has to be added in both
// places.
PrefabLook::Kind parseKind(Entry& e) {
    return e.enumeration<PrefabLook::Kind>(
        "kind", {"combatant", "menuModel", "projectile", "shield", "heal", "blow", "explosion"});
}

// Reads a map from template name to look, not a list. The first pass takes the fields every kind
// has, then those of the template's own kind, and stores the result; the second follows the
// explosion names of the projectiles.
void loadPrefabs(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/prefabs.json";
    json j = readJson(path);
    if (!j.is_object()) fail(path, "must map template names to their looks");
    for (auto it = j.begin(); it != j.end(); ++it) {
        Entry e(path, fmt::format("template \"{}\"", it.key()), it.value());
        PrefabLook p;
        p.sprite = refs.spriteField(e, "sprite");
        p.kind = parseKind(e);
        p.scale = e.number("scale", 1);
        // The negated test refuses NaN as well as zero and negative values, because NaN compares
        // false with everything.
        if (!(p.scale > 0)) e.fail(fmt::format("scale = {} is not above 0", p.scale));
        // A tint that is given needs all four parts, each from 0 to 1. Left out, it keeps the
        // default of PrefabLook.
        if (e.find("tint")) {
            auto t = e.numbers("tint", 4);
            for (int k = 0; k < 4; ++k) {
                if (t[k] < 0 || t[k] > 1)
                    e.fail(fmt::format("tint[{}] = {} is outside 0..1", k, t[k]));
                p.tint[k] = t[k];
            }
        }
        // The sound is optional: an empty name means none, and only a name that is given has to
        // lead to a file.
        p.sound = e.text("sound", "");
        if (!p.sound.empty()) refs.sound(e, "sound", p.sound);
        // The fields below are asked for only when the kind uses them. On a template of another
        // kind they stay unread, so noOthers refuses them: a shield with a "speed" is an error,
        // not a setting silently ignored.
        if (p.kind == PrefabLook::Kind::combatant) {
            p.timerSpellReturn = e.number("timerSpellReturn", p.timerSpellReturn);
            p.timerHitAnimation = e.number("timerHitAnimation", p.timerHitAnimation);
            p.speed = e.number("speed", p.speed);
            if (!(p.speed > 0)) e.fail(fmt::format("speed = {} is not above 0", p.speed));
        }
        if (p.kind == PrefabLook::Kind::projectile) {
            // A projectile that gives no speed gets 5.5, not the default PrefabLook holds, which
            // is the one a combatant falls back to.
            p.speed = e.number("speed", 5.5f);
            if (!(p.speed > 0)) e.fail(fmt::format("speed = {} is not above 0", p.speed));
            // Required for a projectile, but only read here: the template it names may stand
            // further down in the file.
            p.explosion = e.text("explosion");
            p.heightEplotion = e.number("heightEplotion", p.heightEplotion);
            p.timerExplotion = e.number("timerExplotion", p.timerExplotion);
        }
        e.noOthers();
        cat.prefabs[it.key()] = p;
    }
    // Explosions are templates too; check them once every template is known.
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The first pass stored every key of j, or threw before reaching this loop, so [] finds an
        // existing look and does not create one.
        const PrefabLook& p = cat.prefabs[it.key()];
        if (p.kind != PrefabLook::Kind::projectile) continue;
        // This Entry serves only to give the message its label. noOthers must not be called on it,
        // as it has read no fields and would report the first one as unknown.
        Entry e(path, fmt::format("template \"{}\"", it.key()), it.value());
        refs.prefab(e, "explosion", p.explosion, PrefabLook::Kind::explosion);
    }
}

// Ties a spell's type to the kind of template its spellOBJ must name, so a Throw spell with a
// shield template is refused. A new spell type needs its case here.
PrefabLook::Kind effectKind(SpellType t) {
    switch (t) {
        case SpellType::Throw:
            return PrefabLook::Kind::projectile;
        case SpellType::Physical:
            return PrefabLook::Kind::blow;
        case SpellType::Shield:
            return PrefabLook::Kind::shield;
        case SpellType::Heal:
            return PrefabLook::Kind::heal;
    }
    // Reached only by a number outside the enumeration, which Entry::enumeration does not produce.
    return PrefabLook::Kind::blow;
}

// Call it before the new record is added, or the record would find itself. A bad entry ends its
// file and each good one is added, so k is also the position in the file.
template <class Rec>
void checkUniqueId(Entry& e, const std::vector<Rec>& list, int32_t id, const char* what) {
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].id == id)
            e.fail(fmt::format("id {} is already used by the {} at position {}", id, what, k));
}

// Needs the words for its names and the templates for spellOBJ. The spells stored here are what
// loadHeroes later checks every spellID against.
void loadSpells(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/spells.json";
    const json j = readJson(path);
    listFile(path, j, "spells");
    for (size_t i = 0; i < j.size(); ++i) {
        Entry e(path, entryLabel("spell", j[i], nullptr, i), j[i]);
        RUK_Spell s;
        s.id = e.positiveId();
        checkUniqueId(e, cat.spellList, s.id, "spell");
        s.spellName = refs.wordField(e, "spellName");
        s.spellIcon = refs.spriteField(e, "spellIcon");
        s.value = e.amount("value");
        s.manaCost = e.count("manaCost");
        // Has to be read before spellOBJ, because the type decides which kind of template is
        // accepted there.
        s.spellType =
            e.enumeration<SpellType>("spellType", {"Throw", "Physical", "Shield", "Heal"});
        s.descriptionBefore = refs.wordField(e, "descriptionBefore");
        s.descriptionAfter = refs.wordField(e, "descriptionAfter");
        s.spellOBJ = refs.prefabField(e, "spellOBJ", effectKind(s.spellType));
        e.noOthers();
        cat.spellList.push_back(std::move(s));
    }
}

// Items name words, a picture and a sound but no template. The list they fill is searched by
// loadLevels for the loot of each level.
void loadItems(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/items.json";
    const json j = readJson(path);
    listFile(path, j, "items");
    for (size_t i = 0; i < j.size(); ++i) {
        Entry e(path, entryLabel("item", j[i], nullptr, i), j[i]);
        RUK_Item it;
        it.id = e.positiveId();
        checkUniqueId(e, cat.itemList, it.id, "item");
        it.itemName = refs.wordField(e, "itemName");
        it.description = refs.wordField(e, "description");
        it.itemIcon = refs.spriteField(e, "itemIcon");
        it.itemType = e.enumeration<ItemType>("itemType", {"Mana", "Health", "Artifact"});
        it.itemStats = e.enumeration<ItemStats>("itemStats", {"None", "Critical", "Hit", "Armor"});
        it.itemEpicity = e.enumeration<ItemEpicity>("itemEpicity", {"Common", "Rare", "Epic"});
        it.clip = refs.soundField(e, "clip");
        // Read without a range check, since the range depends on itemType: the branches below
        // demand more than 0 for an artifact and a share for a potion.
        it.value = e.number("value");
        if (it.itemType == ItemType::Artifact) {
            if (it.itemStats == ItemStats::None)
                e.fail("itemStats = \"None\": an artifact must raise Critical, Hit or Armor");
            if (!(it.value > 0)) e.fail(fmt::format("value = {} is not above 0", it.value));
        } else {
            // Mana and Health items both come here. The value must be above 0 and at most 1: 0.25
            // passes, while 25, written as a percentage, is refused.
            if (it.itemStats != ItemStats::None) e.fail("itemStats must be \"None\" for a potion");
            // A potion adds this share of the maximum, so it is a fraction.
            if (!(it.value > 0 && it.value <= 1))
                e.fail(fmt::format("value = {} is not a share in (0, 1]", it.value));
        }
        it.price = e.count("price");
        it.showShop = e.flag("showShop");
        e.noOthers();
        cat.itemList.push_back(std::move(it));
    }
}

// The pointer leads into cat.spellList, so it holds only until that list changes. It is null for
// an id no spell has, and callers must test for that.
const RUK_Spell* spellById(const Catalogue& cat, int32_t id) {
    for (const RUK_Spell& s : cat.spellList)
        if (s.id == id) return &s;
    return nullptr;
}

// Reads heroes.json or enemies.json into its own list, with the same fields but different rules
// for each side. It needs the settings for maxLevel, the templates for both models and the spells
// for spellID, so it comes after all three.
void loadHeroes(Catalogue& cat, Refs& refs, HeroType side) {
    bool enemy = side == HeroType::Enemy;
    std::string path = cat.dir + (enemy ? "/enemies.json" : "/heroes.json");
    const char* what = enemy ? "enemy" : "hero";
    std::vector<RUK_Hero>& out = enemy ? cat.charEnemyList : cat.charList;
    const json j = readJson(path);
    listFile(path, j, enemy ? "enemies" : "heroes");
    int32_t maxLevel = cat.settings.gameMaster.maxLevel;
    for (size_t i = 0; i < j.size(); ++i) {
        Entry e(path, entryLabel(what, j[i], "heroName", i), j[i]);
        RUK_Hero h;
        h.id = e.integer("id");
        // The board stores bare ids and tells the sides apart by this range.
        if (!enemy && (h.id < 1 || h.id > 99))
            e.fail(fmt::format("id = {} is outside 1..99", h.id));
        // Together with the range above, this keeps the two sides apart: 99 can only be a hero and
        // 100 only an enemy. checkUniqueId therefore needs to search only the list of the side
        // being read.
        if (enemy && h.id < 100) e.fail(fmt::format("id = {} is below 100", h.id));
        checkUniqueId(e, out, h.id, what);
        h.heroName = e.text("heroName");
        // An enemy's name is a key into the words, so a missing one is only a warning. A hero's
        // name is the text itself and just has to be there.
        if (enemy)
            refs.word(e, "heroName", h.heroName);
        else if (h.heroName.empty())
            e.fail("heroName is empty");
        h.heroType = side;
        // The file already decides the side, so the field may be left out. If it is given it has
        // to agree, which catches an entry put in the wrong file.
        if (e.find("heroType") && e.enumeration<HeroType>("heroType", {"Hero", "Enemy"}) != side)
            e.fail(fmt::format("heroType must be \"{}\" in this file", enemy ? "Enemy" : "Hero"));
        h.hero = refs.prefabField(e, "hero", PrefabLook::Kind::menuModel);
        h.heroPlayable = refs.prefabField(e, "heroPlayable", PrefabLook::Kind::combatant);
        h.heroIcon = refs.spriteField(e, "heroIcon");
        h.heroEpicity =
            e.enumeration<HeroEpicity>("heroEpicity", {"Common", "Rare", "Epic", "Legendary"});
        h.heroCast = e.enumeration<HeroCast>("heroCast", {"Magical", "Physical"});
        h.heroRoll = e.enumeration<HeroRoll>("heroRoll", {"DPS", "Tank", "Heal"});
        h.level = e.integer("level");
        if (h.level < 1) e.fail(fmt::format("level = {} is below 1", h.level));
        // Only heroes are held to maxLevel; an enemy may be of any level from 1 up.
        if (!enemy && h.level > maxLevel)
            e.fail(fmt::format("level = {} is above maxLevel {}", h.level, maxLevel));
        h.exp = e.integer("exp", 0);
        h.critical = e.integer("critical");
        h.hit = e.integer("hit");
        h.armor = e.integer("armor");
        h.stamina = e.integer("stamina");
        h.intellect = e.integer("intellect");
        h.skills = e.integer("skills", 0);
        // One loop gives all these figures the same rule, with the field's name in the message.
        // armor is left out because it has a stricter limit of its own below.
        for (auto [key, v] :
             std::initializer_list<std::pair<const char*, int32_t>>{{"exp", h.exp},
                                                                    {"critical", h.critical},
                                                                    {"hit", h.hit},
                                                                    {"stamina", h.stamina},
                                                                    {"intellect", h.intellect},
                                                                    {"skills", h.skills}})
            if (v < 0) e.fail(fmt::format("{} = {} is negative", key, v));
        // Damage is divided by the target's armour.
        if (h.armor < 1) e.fail(fmt::format("armor = {} is below 1", h.armor));
        h.spellID = e.integers("spellID");
        // Exactly three, no more and no fewer: the loop below reads three entries without testing
        // the size again.
        if (h.spellID.size() != 3)
            e.fail(fmt::format("spellID has {} entries, 3 are needed", h.spellID.size()));
        for (size_t k = 0; k < 3; ++k) {
            // Only whether the spell exists matters here. The record keeps the id, not the
            // pointer.
            const RUK_Spell* s = spellById(cat, h.spellID[k]);
            if (!s) e.fail(fmt::format("spellID[{}] = {} names no spell", k, h.spellID[k]));
            // An enemy may carry any spell: the AI deals its damage from the spell's value
            // whatever its type, as a blow or a flying spell.
        }
        // A hero has to say whether it is owned and what it costs. For an enemy both may be left
        // out, and become false and 0.
        h.buyed = enemy ? e.flag("buyed", false) : e.flag("buyed");
        h.price = enemy ? e.integer("price", 0) : e.integer("price");
        if (h.price < 0) e.fail(fmt::format("price = {} is negative", h.price));
        e.noOthers();
        out.push_back(std::move(h));
    }
    if (!enemy) {
        // Each true adds 1 to the count. The test needs the whole list, so it comes after the
        // loop, and its message names the file and no single entry. An empty heroes.json fails
        // here too, with 0 owned.
        int owned = 0;
        for (const RUK_Hero& h : out) owned += h.buyed;
        if (owned < 3)
            fail(path, fmt::format("only {} heroes are owned from the start; a first "
                                   "party needs 3",
                                   owned));
    }
}

bool hasId(const std::vector<RUK_Hero>& l, int32_t id) {
    for (const RUK_Hero& h : l)
        if (h.id == id) return true;
    return false;
}

// Checks each level against the enemies, items and settings already read, so it runs after all of
// them. It names no words or pictures, which is why it takes no Refs.
void loadLevels(Catalogue& cat) {
    std::string path = cat.dir + "/levels.json";
    const json j = readJson(path);
    listFile(path, j, "levels");
    if (j.empty()) fail(path, "holds no level");
    // The size of the list sets the number of enemy slots; its contents play no part here.
    size_t slots = cat.settings.gameMaster.enemySelected.size();
    for (size_t i = 0; i < j.size(); ++i) {
        Entry e(path, fmt::format("level {}", i), j[i]);
        Levels l;
        l.type = e.enumeration<LevelType>("type", {"normal", "miniBoss", "boss"});
        l.enemies = e.integers("enemies");
        // Only the first `slots` entries are copied into the battle.
        if (l.enemies.size() < slots)
            e.fail(
                fmt::format("enemies has {} entries, fewer than the {} enemy slots of "
                            "gameMaster.enemySelected",
                            l.enemies.size(), slots));
        // Only an enemy within the first `slots` entries counts. With 3 slots, [0, 0, 0, 101] is
        // refused although it names an enemy, because 101 stands in the fourth place.
        bool anyone = false;
        for (size_t k = 0; k < l.enemies.size(); ++k) {
            // 0 stands for an empty place, which no enemy can have as its id. Entries past the
            // slots are checked as well, so a wrong id there is still an error.
            int32_t id = l.enemies[k];
            if (id != 0 && !hasId(cat.charEnemyList, id))
                e.fail(fmt::format("enemies[{}] = {} names no enemy", k, id));
            if (id != 0 && k < slots) anyone = true;
        }
        if (!anyone) e.fail("enemies places no enemy: the battle would be won before it starts");
        l.lootItems = e.integers("lootItems");
        if (l.lootItems.empty()) e.fail("lootItems is empty");
        for (size_t k = 0; k < l.lootItems.size(); ++k) {
            bool found = false;
            for (const RUK_Item& it : cat.itemList) found = found || it.id == l.lootItems[k];
            if (!found) e.fail(fmt::format("lootItems[{}] = {} names no item", k, l.lootItems[k]));
        }
        // Both may be 0 but not negative.
        l.coins = e.count("coins");
        l.expReward = e.count("expReward");
        // Optional. 0 means that none is stored, so it passes next to the levels from 1 to
        // maxLevel.
        l.recommendedLevel = e.integer("recommendedLevel", 0);
        if (l.recommendedLevel < 0 || l.recommendedLevel > cat.settings.gameMaster.maxLevel)
            e.fail(
                fmt::format("recommendedLevel = {} is not a hero level from 1 to {} (or 0 for "
                            "none)",
                            l.recommendedLevel, cat.settings.gameMaster.maxLevel));
        e.noOthers();
        cat.levelsData.push_back(std::move(l));
    }
}

// Each entry names a word for its title and an animation. The animation's name only has to be
// non-empty and pos may be any whole number; neither is compared with anything else.
void loadSections(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/sections.json";
    const json j = readJson(path);
    listFile(path, j, "map sections");
    if (j.empty()) fail(path, "holds no map section");
    for (size_t i = 0; i < j.size(); ++i) {
        Entry e(path, fmt::format("section {}", i), j[i]);
        LevelInfo s;
        s.nameLevel = refs.wordField(e, "nameLevel");
        s.nameAnim = e.text("nameAnim");
        if (s.nameAnim.empty()) e.fail("nameAnim is empty");
        s.pos = e.integer("pos");
        e.noOthers();
        cat.levelInfo.push_back(std::move(s));
    }
}

// settings.json: groups of named scene settings over the defaults of Settings.h. A value given
// is checked for its type and range; what a group leaves out keeps its default; an unknown group
// or field is an error, so a misspelt setting never falls back unseen. The names a setting gives
// (pictures, sounds, words) are checked whether they come from the file or from a default.
struct SettingsReader {
    Entry& e;
    Refs& refs;

    // The type of the setting picks the overload, and with it the check. Each one writes to `out`
    // only after its value has passed, or leaves it alone when the key is absent, so the default
    // must already be there.
    void read(const char* key, bool& out) {
        if (e.find(key)) out = e.flag(key);
    }
    void read(const char* key, int32_t& out) {
        if (const json* v = e.find(key)) out = e.toInt(key, *v);
    }
    void read(const char* key, float& out) {
        if (const json* v = e.find(key)) out = e.toFloat(key, *v);
    }
    void read(const char* key, std::string& out) {
        if (e.find(key)) out = e.text(key);
    }
    void read(const char* key, engine::Vec3& out) {
        if (!e.find(key)) return;
        auto v = e.numbers(key, 3);
        out = {v[0], v[1], v[2]};
    }
    void read(const char* key, std::vector<int32_t>& out) {
        if (e.find(key)) out = e.integers(key);
    }
    // A list in the file replaces the default list as a whole; the two are not merged. An empty
    // list is accepted here and clears the setting, so groups that need entries test the size
    // afterwards.
    void read(const char* key, std::vector<std::string>& out) {
        if (!e.find(key)) return;
        const json& v = e.list(key);
        out.clear();
        for (size_t k = 0; k < v.size(); ++k) {
            if (!v[k].is_string())
                e.fail(fmt::format("{}[{}] = {} is not a text", key, k, show(v[k])));
            out.push_back(v[k].get<std::string>());
        }
    }
    // Takes exactly four numbers from 0 to 1. A colour written with parts up to 255 is refused,
    // and so is one without its alpha.
    engine::Color colour(const std::string& key, const json& v) {
        if (!v.is_array() || v.size() != 4)
            e.fail(fmt::format("{} = {} is not a colour [r, g, b, a]", key, show(v)));
        float c[4];
        for (size_t k = 0; k < 4; ++k) {
            c[k] = e.toFloat(fmt::format("{}[{}]", key, k), v[k]);
            if (c[k] < 0 || c[k] > 1)
                e.fail(fmt::format("{}[{}] = {} is outside 0..1", key, k, c[k]));
        }
        return {c[0], c[1], c[2], c[3]};
    }
    void read(const char* key, engine::Color& out) {
        if (const json* v = e.find(key)) out = colour(key, *v);
    }
    void read(const char* key, std::vector<engine::Color>& out) {
        if (!e.find(key)) return;
        const json& v = e.list(key);
        out.clear();
        for (size_t k = 0; k < v.size(); ++k)
            out.push_back(colour(fmt::format("{}[{}]", key, k), v[k]));
    }
    // Both parts must be whole numbers though they are stored as floats, so loadSettings can cast
    // them back to int without losing a fraction.
    engine::Vec2 cell(const std::string& key, const json& v) {
        if (!v.is_array() || v.size() != 2)
            e.fail(fmt::format("{} = {} is not a board cell [column, row]", key, show(v)));
        return {float(e.toInt(key + "[0]", v[0])), float(e.toInt(key + "[1]", v[1]))};
    }
    // Has its own name because it accepts only whole numbers, which would be the wrong rule for a
    // Vec2 that is not a board cell.
    void readCell(const char* key, engine::Vec2& out) {
        if (const json* v = e.find(key)) out = cell(key, *v);
    }
    void read(const char* key, std::vector<engine::Vec2>& out) {
        if (!e.find(key)) return;
        const json& v = e.list(key);
        out.clear();
        for (size_t k = 0; k < v.size(); ++k)
            out.push_back(cell(fmt::format("{}[{}]", key, k), v[k]));
    }

    // Longer lists pass: n is only the least that is needed.
    template <class T>
    void atLeast(const char* key, const std::vector<T>& v, size_t n, const char* what) {
        if (v.size() < n)
            e.fail(fmt::format("{} has {} {}, at least {} are needed", key, v.size(), what, n));
    }
    // Works on the finished setting, not on the JSON, so pictures that come from the defaults are
    // looked up on disk too.
    void sprites(const char* key, const std::vector<SpriteRef>& v, size_t n) {
        atLeast(key, v, n, "pictures");
        for (size_t k = 0; k < v.size(); ++k) refs.sprite(e, fmt::format("{}[{}]", key, k), v[k]);
    }
    // Only the number is checked, since colour has already checked the parts of each colour from
    // the file.
    void colours(const char* key, const std::vector<engine::Color>& v, size_t n) {
        atLeast(key, v, n, "colours");
    }
};

// Works group by group: read what the file gives, then check the finished values, so a default is
// held to the same limits as a value from the file. The checks must therefore follow the reads,
// even for a group the file leaves out.
void loadSettings(Catalogue& cat, Refs& refs) {
    std::string path = cat.dir + "/settings.json";
    const json j = readJson(path);
    if (!j.is_object()) fail(path, "must hold the groups of settings");
    // Writes straight into the catalogue. If a group throws, the groups before it stay changed and
    // those after it keep their defaults; checkCatalogue then loads none of the files that depend
    // on them.
    Settings& s = cat.settings;
    // Entry keeps a reference to its object, so the empty one has to outlive the call. As it is
    // const json like j[name], the choice in `group` yields a reference and makes no copy.
    static const json none = json::object();
    std::set<std::string> groups;
    // Runs `body` over the group's entry (an empty one when the file leaves the group out).
    auto group = [&](const char* name, auto body) {
        // body may only ask for fields through e or r, which share this Entry: anything it does
        // not ask for is reported by noOthers right after it.
        Entry e(path, name, j.contains(name) ? j[name] : none);
        SettingsReader r{e, refs};
        body(e, r);
        e.noOthers();
        // Each group that runs adds its name, so the check for unknown groups at the end needs no
        // list of its own.
        groups.insert(name);
    };

    group("gameMaster", [&](Entry& e, SettingsReader& r) {
        GameMasterSettings& g = s.gameMaster;
        r.read("saveData", g.saveData);
        r.read("maxLevel", g.maxLevel);
        if (g.maxLevel < 1 || g.maxLevel > 255)
            e.fail(fmt::format("maxLevel = {} is outside 1..255", g.maxLevel));
        // Only the number of slots is checked, not what they hold. The three match the party of
        // three that loadHeroes asks for.
        r.read("heroSelected", g.heroSelected);
        if (g.heroSelected.size() != 3)
            e.fail(fmt::format("heroSelected has {} slots, 3 are needed", g.heroSelected.size()));
        // The length of this list is the number of enemy slots, and loadLevels refuses a level
        // whose enemies list is shorter.
        r.read("enemySelected", g.enemySelected);
        // Enemy start tiles come from 15 draws over 28 tiles: six distinct ones are all but
        // certain.
        if (g.enemySelected.empty() || g.enemySelected.size() > 6)
            e.fail(fmt::format("enemySelected has {} slots, 1 to 6 are allowed",
                               g.enemySelected.size()));
    });
    group("splash", [&](Entry& e, SettingsReader& r) {
        SplashSettings& g = s.splash;
        r.read("timer", g.timer);
        if (g.timer < 0) e.fail(fmt::format("timer = {} is negative", g.timer));
        r.read("fadeTime", g.fadeTime);
        if (!(g.fadeTime > 0)) e.fail(fmt::format("fadeTime = {} is not above 0", g.fadeTime));
        r.read("colorStart", g.colorStart);
        r.read("colorFinish", g.colorFinish);
        r.read("logo", g.logo);
        refs.sprite(e, "logo", g.logo);
    });
    group("battle", [&](Entry& e, SettingsReader& r) {
        BattleSettings& g = s.battle;
        r.readCell("size", g.size);
        // readCell took whole numbers only, so a size from the file loses nothing in this cast.
        const int cols = int(g.size.x), rows = int(g.size.y);
        // Tile names are "Tile_" + column + row, unique only up to 10 of each; the enemy area
        // is columns 4 to 7, rows 0 to 6.
        if (cols < 8 || cols > 10 || rows < 7 || rows > 10)
            e.fail(
                fmt::format("size = [{}, {}] is outside 8..10 columns and 7..10 rows", cols, rows));
        r.read("distance", g.distance);
        if (!(g.distance > 0)) e.fail(fmt::format("distance = {} is not above 0", g.distance));
        r.read("posBoard", g.posBoard);
        r.read("positionsHero", g.positionsHero);
        if (g.positionsHero.size() < 3)
            e.fail(fmt::format("positionsHero has {} tiles, 3 are needed", g.positionsHero.size()));
        // A start tile must be on the board, outside the enemy area and not taken by an earlier
        // hero. On a board of 8 by 8, [4, 6] is refused as enemy ground, [4, 7] passes and [8, 0]
        // is off the board. Comparing with m < k looks at each pair once.
        for (size_t k = 0; k < g.positionsHero.size(); ++k) {
            std::string key = fmt::format("positionsHero[{}]", k);
            int c = int(g.positionsHero[k].x), rr = int(g.positionsHero[k].y);
            if (c < 0 || c >= cols || rr < 0 || rr >= rows)
                e.fail(fmt::format("{} = [{}, {}] is off the board", key, c, rr));
            if (c >= 4 && c <= 7 && rr <= 6)
                e.fail(fmt::format("{} = [{}, {}] lies in the enemy area", key, c, rr));
            for (size_t m = 0; m < k; ++m)
                if (g.positionsHero[m] == g.positionsHero[k])
                    e.fail(fmt::format("{} = [{}, {}] is used twice", key, c, rr));
        }
        r.read("positionsMove", g.positionsMove);
        if (g.positionsMove.size() < 2) e.fail("positionsMove needs at least 2 offsets");
        r.read("indexTurn", g.indexTurn);
        r.read("tileColor", g.tileColor);
        r.colours("tileColor", g.tileColor, 2);
        r.read("enableSpellColor", g.enableSpellColor);
        r.colours("enableSpellColor", g.enableSpellColor, 2);
        r.read("colorComabat", g.colorComabat);
        r.colours("colorComabat", g.colorComabat, 4);
        r.read("epicityColor", g.epicityColor);
        r.colours("epicityColor", g.epicityColor, 4);
        r.read("cursor", g.cursor);
        r.sprites("cursor", g.cursor, 4);
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // rest are converted to it. The pointers lead into the settings, so read writes to the
        // real fields.
        for (auto [key, field] : {std::pair{"tileNormal", &g.tileNormal},
                                  {"tileSelected", &g.tileSelected},
                                  {"empty", &g.empty},
                                  {"emptyBuff", &g.emptyBuff}}) {
            r.read(key, *field);
            // Runs whether or not the file gave the field, so the picture a default names has to
            // exist as well.
            refs.sprite(e, key, *field);
        }
        r.read("clicClip", g.clicClip);
        refs.sound(e, "clicClip", g.clicClip);
    });
    group("level", [&](Entry& e, SettingsReader& r) {
        LevelSettings& g = s.level;
        r.read("heroAliveCounter", g.heroAliveCounter);
        if (g.heroAliveCounter < 1)
            e.fail(fmt::format("heroAliveCounter = {} is below 1", g.heroAliveCounter));
        r.read("enemyAliveCounter", g.enemyAliveCounter);
        if (g.enemyAliveCounter < 1)
            e.fail(fmt::format("enemyAliveCounter = {} is below 1", g.enemyAliveCounter));
        r.read("isChrono", g.isChrono);
        // The same pattern as the pictures of the battle group: read into the field, then look for
        // the sound that ends up there.
        for (auto [key, field] : {std::pair{"music", &g.music},
                                  {"winClip", &g.winClip},
                                  {"loseClip", &g.loseClip},
                                  {"crystalClip", &g.crystalClip}}) {
            r.read(key, *field);
            refs.sound(e, key, *field);
        }
    });
    group("menu", [&](Entry& e, SettingsReader& r) {
        MenuSettings& g = s.menu;
        for (auto [key, field] : {std::pair{"music", &g.music},
                                  {"charSelectClip", &g.charSelectClip},
                                  {"shopClip", &g.shopClip},
                                  {"clicClip", &g.clicClip},
                                  {"clicClipDenegate", &g.clicClipDenegate},
                                  {"startClip", &g.startClip},
                                  {"coinsClip", &g.coinsClip},
                                  {"itemClip", &g.itemClip},
                                  {"artifactClip", &g.artifactClip}}) {
            r.read(key, *field);
            refs.sound(e, key, *field);
        }
        // The tips are keys into the words. An empty list is an error, but a tip with no word is
        // only a warning, like any other missing word.
        r.read("tips", g.tips);
        if (g.tips.empty()) e.fail("tips is empty");
        for (size_t k = 0; k < g.tips.size(); ++k)
            refs.word(e, fmt::format("tips[{}]", k), g.tips[k]);
        r.read("rollImages", g.rollImages);
        r.sprites("rollImages", g.rollImages, 3);
        for (auto [key, field] : {std::pair{"empty", &g.empty},
                                  {"emptyInventorySlot", &g.emptyInventorySlot},
                                  {"coin", &g.coin},
                                  {"gem", &g.gem}}) {
            r.read(key, *field);
            refs.sprite(e, key, *field);
        }
        r.read("epicityColor", g.epicityColor);
        r.colours("epicityColor", g.epicityColor, 4);
        r.read("epicityColorStronght", g.epicityColorStronght);
        r.colours("epicityColorStronght", g.epicityColorStronght, 4);
        r.read("epicityColorInventory", g.epicityColorInventory);
        r.colours("epicityColorInventory", g.epicityColorInventory, 3);
        r.read("levelsEpicityColor", g.levelsEpicityColor);
        r.colours("levelsEpicityColor", g.levelsEpicityColor, 3);
    });
    group("ads", [&](Entry& e, SettingsReader& r) {
        AdsSettings& g = s.ads;
        r.read("timer", g.timer);
        // 0 checks the rewarded video every frame.
        if (!(g.timer >= 0)) e.fail(fmt::format("timer = {} is negative", g.timer));
        // For the ids, only their being texts is checked; any text is accepted.
        r.read("adAppId", g.adAppId);
        r.read("interstitialAdUnitId", g.interstitialAdUnitId);
        r.read("rewardedAdUnitId", g.rewardedAdUnitId);
        // A load may take no time at all, so 0 passes here, while rewardedSeconds below has to be
        // above 0.
        r.read("loadSeconds", g.loadSeconds);
        if (!(g.loadSeconds >= 0))
            e.fail(fmt::format("loadSeconds = {} is negative", g.loadSeconds));
        r.read("rewardedSeconds", g.rewardedSeconds);
        if (!(g.rewardedSeconds > 0))
            e.fail(fmt::format("rewardedSeconds = {} is not above 0", g.rewardedSeconds));
        r.read("rewardAmount", g.rewardAmount);
        r.read("rewardType", g.rewardType);
    });
    group("services", [&](Entry& e, SettingsReader& r) {
        ServicesSettings& g = s.services;
        r.read("leaderboardId", g.leaderboardId);
        // The field names count from 1 and the array from 0: achievementId1 goes to element 0.
        // Built from the array's size, the accepted names follow it if it grows.
        for (size_t k = 0; k < g.achievementId.size(); ++k)
            r.read(fmt::format("achievementId{}", k + 1).c_str(), g.achievementId[k]);
        r.read("storePageAddress", g.storePageAddress);
        // Handed to the system's opener as it is: only a web address, whole, goes there (not a
        // file, a program or an option of the opener).
        const std::string& a = g.storePageAddress;
        // rfind with position 0 can match only at the start, so this tests the prefix without
        // searching the rest. The loop then refuses spaces, line breaks and other control
        // characters. As ch is unsigned, bytes from 0x80 up count as above ' ' and pass.
        bool web = a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0;
        for (unsigned char ch : a) web = web && ch > ' ' && ch != 0x7f;
        if (!web)
            e.fail(fmt::format("storePageAddress \"{}\" is not a web address (https://...)", a));
        r.read("bonusCode", g.bonusCode);
        if (g.bonusCode.empty()) e.fail("bonusCode is empty");
    });
    // Runs last, when `groups` holds every name that was read. A fault inside a group is therefore
    // reported before a misspelt group name.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!groups.count(it.key())) fail(path, fmt::format("unknown group \"{}\"", it.key()));
}

}  // namespace

// Gives the kind as an author writes it in prefabs.json, for the messages of Refs::prefab.
const char* kindName(PrefabLook::Kind kind) {
    switch (kind) {
        case PrefabLook::Kind::combatant:
            return "combatant";
        case PrefabLook::Kind::menuModel:
            return "menuModel";
        case PrefabLook::Kind::projectile:
            return "projectile";
        case PrefabLook::Kind::shield:
            return "shield";
        case PrefabLook::Kind::heal:
            return "heal";
        case PrefabLook::Kind::blow:
            return "blow";
        case PrefabLook::Kind::explosion:
            return "explosion";
    }
    return "?";
}

// The keys are built on the first call and kept until the program ends, so the reference stays
// valid. loadWords warns of each one that words.json lacks; a key newly used in the code belongs
// here too.
const std::vector<std::string>& requiredWordKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        // Both ends are included: range('J', 5, 10) adds J5 to J10, six keys.
        auto range = [&](char letter, int from, int to) {
            for (int i = from; i <= to; ++i) k.push_back(fmt::format("{}{}", letter, i));
        };
        range('O', 1, 10);  // battle HUD captions
        range('Q', 1, 10);  // battle refusals and combat texts
        k.push_back("R1");
        k.push_back("V1");
        range('J', 5, 10);  // menu captions
        range('K', 1, 10);
        range('L', 1, 10);
        range('M', 1, 10);
        range('N', 1, 9);
        for (const char* s : {"T5", "T9", "T10", "U1"}) k.push_back(s);
        for (const char* s : {"notice_save", "notice_folder"}) k.push_back(s);  // system notices
        // The texts around figures and names, and the language window's.
        for (const char* s : {"TXT_USE_ITEM", "TXT_MAX_LEVEL", "TXT_RECRUIT_WITH",
                              "TXT_COINS_ADDED", "TXT_SCORE", "TXT_SECONDS", "TXT_LANGUAGE",
                              "TXT_LANGUAGE_NAME", "TXT_PLAYER"})
            k.push_back(s);
        return k;
    }();
    return keys;
}

// Collects the faults instead of throwing them. Each file stops at its first error, so mending
// that one may bring up another in the same file on the next run.
ContentReport checkCatalogue(const std::string& dir, Catalogue* out) {
    ContentReport report;
    Catalogue cat;
    cat.dir = dir;
    // refs holds a reference to the local cat, so the loaders see each other's results through it.
    // It must not be used after cat is moved out at the end.
    Refs refs{dir, cat, {}};
    refs.missingWords = &report.missingWords;
    // Dependency order: each file's references point at files already read. A file with an
    // error is reported and the next one read, so one run lists a fault of every file; what
    // names an entry of a file that failed is reported too, as it does name nothing.
    auto stage = [&](auto&& load) {
        // The result says whether the load ran to its end. When it did not, the records read
        // before the fault stay in cat, so later files can still find those.
        try {
            load();
            return true;
        } catch (const ContentError& e) {
            report.errors.push_back(e.what());
        } catch (const json::exception& e) {
            // The library's own exceptions do not say which file they came from, so only the
            // directory can be named.
            report.errors.push_back(fmt::format("{}: {}", dir, e.what()));
        }
        return false;
    };
    // The result is ignored on purpose of the order below: without words the other files can still
    // be read, and the names they use only add warnings.
    stage([&] { loadWords(cat, refs); });
    // Every later file reads settings by shape, so nothing after it is checked without them.
    if (stage([&] { loadSettings(cat, refs); })) {
        stage([&] { loadPrefabs(cat, refs); });
        stage([&] { loadSpells(cat, refs); });
        stage([&] { loadItems(cat, refs); });
        stage([&] { loadHeroes(cat, refs, HeroType::Hero); });
        stage([&] { loadHeroes(cat, refs, HeroType::Enemy); });
        stage([&] { loadLevels(cat); });
        stage([&] { loadSections(cat, refs); });
    }
    // The catalogue carries its own copy of the warnings, missing words first, because the report
    // goes back to the caller separately.
    cat.warnings = report.missingWords;
    cat.warnings.insert(cat.warnings.end(), report.warnings.begin(), report.warnings.end());
    // The catalogue is handed over even when there were errors, and may then be only partly
    // filled. A caller has to look at report.errors before using it.
    if (out) *out = std::move(cat);
    return report;
}

// Gives a complete catalogue or throws. Only the first error is passed on; later ones may be no
// more than its consequences, such as heroes naming spells from a file that failed. Warnings do
// not stop it and remain in the catalogue.
Catalogue loadCatalogue(const std::string& dir) {
    Catalogue cat;
    ContentReport report = checkCatalogue(dir, &cat);
    if (!report.errors.empty()) throw ContentError(report.errors.front());
    return cat;
}

// Looks near the program first, then falls back to a fixed path. The fallback is returned without
// a check, so a wrong one shows up only when the files are read.
std::string findContentDir(const char* argv0) {
    // A directory counts as the content directory if it holds heroes.json; the other files are not
    // looked for here.
    auto ok = [](const fs::path& p) { return fs::is_regular_file(p / "heroes.json"); };
    if (argv0 && *argv0) {
        std::error_code ec;
        fs::path exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
        if (!ec) {
            // For a program at /p/build/bin/game this tries /p/content, then /p/build/bin/content.
            // The path was made absolute and its links resolved before, so the parents are those
            // of the real file.
            for (fs::path p : {exe.parent_path().parent_path().parent_path() / "content",
                               exe.parent_path() / "content"})
                if (ok(p)) return p.lexically_normal().string();
        }
    }
#ifdef TRIAD_SOURCE_CONTENT
    // The path comes from a macro set when the program is built, so it does not depend on the
    // working directory's content folder as the other branch does.
    return TRIAD_SOURCE_CONTENT;
#else
    return "content";
#endif
}
