// The save file's MS-NRBF writer and reader. [save]
// Cases:
// - the writer's bytes equal a fixture assembled by hand (tests/fixtures/save/small.hex), and
//   the reader reads it back;
// - round trip of every field, for graphs with no heroes, many heroes (every null-run kind),
//   odd names (UTF-8, empty, long) and slot arrays of other lengths;
// - the reader takes layouts the format allows that our writer does not produce: objects in
//   another order, the root last, a string reference, other null records, another library
//   name, namespaced class names, members matched by name;
// - damaged files, each rejected with its reason: truncated at every record boundary and
//   inside every record, wrong root class, lengths and counts past the end, unknown records,
//   dangling references, wrong member types and more.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/save/Nrbf.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A labelled position in the decoded fixture. Marks are pushed while the file is read, so they
// stand in file order and their offsets never decrease; `chunk` relies on that.
struct Mark {
    // Number of bytes decoded before the mark's line, so it is the index of the record's first
    // byte.
    size_t offset;
    // True for a "#> " mark: the record sits inside another one, so it is never the end of a chunk
    // and a cut there falls within the enclosing record.
    bool nested;
    std::string title;
};

// The decoded bytes with their marks. Tests address records by title instead of fixed offsets, so
// the hex file can grow without edits to the tests.
struct Fixture {
    Bytes bytes;
    std::vector<Mark> marks;

    // Matches by prefix and the first hit wins, so a title has to be long enough to tell records
    // of one kind apart, as in "ArraySinglePrimitive: artifacts". An unknown title fails the test
    // but still returns 0, and the caller goes on with that offset.
    size_t at(std::string_view title) const {
        for (const Mark& m : marks)
            if (m.title.starts_with(title)) return m.offset;
        ADD_FAILURE() << "no record " << title << " in the fixture";
        return 0;
    }
    // The top-level record starting at `title`, up to the next top-level one.
    Bytes chunk(std::string_view title) const {
        size_t begin = at(title);
        size_t end = bytes.size();
        // Skipping nested marks keeps inner records together with the record that holds them. For
        // the last top-level record nothing is found and the chunk runs to the end of the bytes.
        for (const Mark& m : marks)
            if (!m.nested && m.offset > begin) {
                end = m.offset;
                break;
            }
        return Bytes(bytes.begin() + begin, bytes.begin() + end);
    }
};

// Hex pairs, "quoted ASCII", '#' comments; "## " and "#> " lines mark records.
Fixture loadFixture(const std::string& name) {
    // A file that does not open is reported without stopping the test; the fixture then comes back
    // empty, with no marks.
    std::ifstream in(std::string(TRIAD_TEST_DIR) + "/fixtures/save/" + name);
    EXPECT_TRUE(in) << name;
    Fixture f;
    std::string line;
    while (std::getline(in, line)) {
        // This must come before the byte loop, which would drop these lines as ordinary '#'
        // comments. The mark is stored before the bytes of the following lines, so its offset
        // points at the first of them.
        if (line.starts_with("## ") || line.starts_with("#> ")) {
            f.marks.push_back({f.bytes.size(), line[1] == '>', line.substr(3)});
            continue;
        }
        // Each branch moves `i` by what it consumed: a whole quoted run, two hex digits, or one
        // separator.
        for (size_t i = 0; i < line.size();) {
            char c = line[i];
            if (c == '#') break;
            if (c == '"') {
                // Quoted text is copied as it stands, so a '#' or a hex digit in it is plain data.
                // There are no escapes, and the closing quote must be on the same line.
                size_t close = line.find('"', i + 1);
                f.bytes.insert(f.bytes.end(), line.begin() + i + 1, line.begin() + close);
                i = close + 1;
            } else if (std::isxdigit(static_cast<unsigned char>(c))) {
                // Digits are taken two at a time, so "0a" gives the byte 10; every byte has to be
                // written with both digits.
                f.bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
                i += 2;
            } else {
                ++i;
            }
        }
    }
    return f;
}

// The graph small.hex holds.
DatosAGuardar smallGraph() {
    DatosAGuardar d;
    d.gold = 15;
    d.perlas = 2;
    d.inventory = {1, 2, 0, 0};
    d.artifacts = {0, 7, 0};
    // Both heroes are named Ana on purpose: the shared-string case turns the second name into a
    // reference to the first and expects this same graph. The -1 below covers a negative number.
    d.charData.emplace_back("Ana", 3, 4, 12, 1, 2, 3, 4, 5, 6, true);
    d.charData.emplace_back("Ana", 7, 1, 0, -1, 0, 0, 0, 0, 0, false);
    d.isDisponible = {true, false};
    d.languageSelection = 1;
    d.languageSaved = true;
    return d;
}

// Gives a string as it stands in the file, length first: "exp" becomes 03 'e' 'x' 'p'. One byte of
// length is enough only up to 127 bytes, since longer strings need a second length byte. The
// length also makes searches exact: "CharaterSave" (12) does not match the start of
// "CharaterSave[]" (14).
Bytes prefixed(std::string_view s) {
    // Built whole and then prefixed: GCC 12's optimiser takes an insertion after a one-byte
    // vector for a write past its end.
    Bytes b(s.begin(), s.end());
    b.insert(b.begin(), static_cast<uint8_t>(s.size()));
    return b;
}

// Replaces the first occurrence of `from` at or after `start`.
void replace(Bytes& bytes, const Bytes& from, const Bytes& to, size_t start = 0) {
    auto it = std::search(bytes.begin() + start, bytes.end(), from.begin(), from.end());
    // A fatal assertion leaves only this helper: the test is marked failed, but its caller carries
    // on with unpatched bytes.
    ASSERT_NE(it, bytes.end()) << "pattern not found";
    // `to` may differ in length from `from`, so offsets behind the patch can shift. Code making
    // several patches with fixture offsets has to allow for that.
    it = bytes.erase(it, it + from.size());
    bytes.insert(it, to.begin(), to.end());
}

// Swaps the length byte along with the text, so the records behind it still parse. "DatosAGuardar"
// to "Foo.Bar" changes the length from 13 to 7.
void replaceString(Bytes& bytes, std::string_view from, std::string_view to, size_t start = 0) {
    replace(bytes, prefixed(from), prefixed(to), start);
}

// Overwrites four bytes in place, lowest first, so no offset moves: 99999 (0x1869F) is stored as
// 9F 86 01 00.
void putInt32(Bytes& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

std::string readError(const Bytes& bytes) {
    try {
        readDatosAGuardar(bytes);
    } catch (const SaveError& e) {
        return e.what();
    }
    // Matches none of the expected reasons, so a damaged file that loads fails the comparison and
    // shows this text.
    return "(loaded)";
}

}  // namespace

TEST(SaveNrbf, writer_matches_the_hand_assembled_fixture) {
    Fixture f = loadFixture("small.hex");
    Bytes ours = writeDatosAGuardar(smallGraph());
    // The mismatch search stops at the end of the shorter sequence, so equality needs both
    // iterators at their ends.
    auto diff = std::mismatch(ours.begin(), ours.end(), f.bytes.begin(), f.bytes.end());
    EXPECT_EQ(ours.size(), f.bytes.size());
    EXPECT_TRUE(diff.first == ours.end() && diff.second == f.bytes.end())
        << "first difference at offset " << (diff.first - ours.begin());
    // Reads the fixture's bytes, not the writer's, so a mistake shared by writer and reader cannot
    // hide itself.
    EXPECT_EQ(readDatosAGuardar(f.bytes), smallGraph());
}

TEST(SaveNrbf, round_trip_keeps_every_field) {
    std::vector<DatosAGuardar> graphs;
    graphs.push_back({});  // no heroes, empty arrays: the list's store has length 0
    for (int heroes : {1, 12, 257, 513}) {  // 257 and 513 leave 255 and 511 null slots
        DatosAGuardar d;
        // Odd counts (1, 257, 513) take the smallest int32 and 12 takes the largest, so both ends
        // of the range go through.
        d.gold = heroes % 2 ? INT32_MIN : INT32_MAX;
        d.perlas = heroes;
        d.inventory.assign(15, 0);
        d.inventory[0] = 1;
        d.inventory[14] = heroes;
        d.artifacts = {5, 0, 9};
        for (int i = 0; i < heroes; ++i)
            d.charData.emplace_back("Hero " + std::to_string(i), i + 1, i % 30 + 1, i * 7, i % 5,
                                    -i, i % 11, i % 13, i % 17, i % 3, i % 3 == 0);
        // Gives 1, 12, 17 and 33 levels, so the flag array's length is independent of the number
        // of heroes.
        d.isDisponible.assign(heroes % 40, false);
        for (size_t i = 0; i < d.isDisponible.size(); i += 3) d.isDisponible[i] = true;
        d.languageSelection = heroes % 2;
        d.languageSaved = heroes > 1;
        graphs.push_back(d);
    }
    DatosAGuardar odd;
    odd.charData.emplace_back("", 1, 1, 0, 0, 0, 0, 0, 0, 0, true);
    odd.charData.emplace_back("Zoë Ñandú 勇者", 2, 1, 0, 0, 0, 0, 0, 0, 0, false);
    odd.charData.emplace_back("", 3, 1, 0, 0, 0, 0, 0, 0, 0, true);
    // 300 bytes need a two-byte length (AC 02), unlike the short names above.
    odd.charData.emplace_back(std::string(300, 'x'), 4, 1, 0, 0, 0, 0, 0, 0, 0, true);
    odd.inventory.assign(20, 3);  // other slot counts come back as they are
    odd.artifacts = {};
    graphs.push_back(odd);

    for (size_t i = 0; i < graphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(readDatosAGuardar(writeDatosAGuardar(graphs[i])), graphs[i]);
    }
}

TEST(SaveNrbf, reader_takes_other_layouts_the_format_allows) {
    const Fixture f = loadFixture("small.hex");
    // Builds a file from whole top-level records in the order given. Objects refer to each other
    // by id and not by position, so the shuffled file still describes the same graph.
    auto join = [&](std::initializer_list<const char*> titles) {
        Bytes out;
        for (const char* t : titles) {
            Bytes c = f.chunk(t);
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        DatosAGuardar expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"objects after the things that refer to them, backwards",
         join({"SerializationHeader", "BinaryLibrary", "ClassWithMembersAndTypes: the root",
               "ClassWithMembersAndTypes: the first", "ClassWithId", "BinaryArray",
               "ArraySinglePrimitive: isDisponible", "SystemClass",
               "ArraySinglePrimitive: artifacts", "ArraySinglePrimitive: inventory", "MessageEnd"}),
         smallGraph()});
    cases.push_back(
        {"the root written last",
         join({"SerializationHeader", "BinaryLibrary", "ClassWithMembersAndTypes: the first",
               "ClassWithId", "BinaryArray", "SystemClass", "ArraySinglePrimitive: isDisponible",
               "ArraySinglePrimitive: artifacts", "ArraySinglePrimitive: inventory",
               "ClassWithMembersAndTypes: the root", "MessageEnd"}),
         smallGraph()});
    {
        // The second hero's name refers to the first one's string object.
        Case c{"a shared name string", f.bytes, smallGraph()};
        // Record 06 defines string object 11; record 09 in its place points to object 10, the
        // first hero's name.
        replace(c.bytes, {0x06, 0x0b, 0, 0, 0, 0x03, 'A', 'n', 'a'}, {0x09, 0x0a, 0, 0, 0});
        cases.push_back(c);
    }
    // Three other ways to fill the two empty slots: two single nulls, a run with a four-byte
    // count, and a single null followed by a run of one.
    for (Bytes nulls : {Bytes{0x0a, 0x0a}, Bytes{0x0e, 0x02, 0, 0, 0}, Bytes{0x0a, 0x0d, 0x01}}) {
        Case c{"other null records", f.bytes, smallGraph()};
        // The search starts at the array, so an equal pair of bytes earlier in the file cannot be
        // hit.
        replace(c.bytes, {0x0d, 0x02}, nulls, f.at("BinaryArray"));
        cases.push_back(c);
    }
    {
        Case c{"another library name and namespaced classes", f.bytes, smallGraph()};
        // From the back, so the fixture's offsets still hold.
        replaceString(c.bytes, "CharaterSave", "Ruk.CharaterSave",
                      f.at("ClassWithMembersAndTypes: the first"));
        replaceString(c.bytes, "DatosAGuardar", "Ruk.Save.DatosAGuardar");
        replaceString(c.bytes, std::string(SAVE_LIBRARY_NAME), "Game-Old, Version=0.9.1.0");
        cases.push_back(c);
    }
    {
        // Members are found by name, not by position.
        Case c{"members in another order", f.bytes, smallGraph()};
        // The rename goes through "tmp" because replaceString takes the first match, and two
        // members called "exp" could not be told apart. The values stay where they are, so the
        // first hero's exp 12 and hit 2 trade places.
        size_t hero = f.at("ClassWithMembersAndTypes: the first");
        replaceString(c.bytes, "exp", "tmp", hero);
        replaceString(c.bytes, "hit", "exp", hero);
        replaceString(c.bytes, "tmp", "hit", hero);
        // Both heroes are swapped, because the second one's record reuses the class layout given
        // with the first.
        for (CharaterSave& h : c.expected.charData) std::swap(h.exp, h.hit);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            EXPECT_EQ(readDatosAGuardar(c.bytes), c.expected);
        } catch (const SaveError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(SaveNrbf, truncated_files_are_rejected_at_every_record) {
    const Fixture f = loadFixture("small.hex");
    // Two cuts for each mark: right before the record and one byte into it.
    for (size_t i = 0; i < f.marks.size(); ++i) {
        const Mark& m = f.marks[i];
        SCOPED_TRACE(m.title);
        std::string cut = readError(Bytes(f.bytes.begin(), f.bytes.begin() + m.offset));
        if (m.offset == 0) {
            EXPECT_EQ(cut, "the file is empty");
        } else if (!m.nested) {
            // The index counts nested marks too, since the reader numbers those records as well.
            EXPECT_EQ(cut, "truncated at offset " + std::to_string(m.offset) + ", before record " +
                               std::to_string(i + 1));
        } else {
            // The cut comes before a nested record, but the record around it has already begun, so
            // the reader reports that one as truncated.
            EXPECT_TRUE(cut.starts_with("truncated in record ")) << cut;
            EXPECT_TRUE(cut.ends_with("at offset " + std::to_string(m.offset))) << cut;
        }
        // One byte into the record: it is the record itself that is cut short.
        std::string inside = readError(Bytes(f.bytes.begin(), f.bytes.begin() + m.offset + 1));
        // MessageEnd is a single byte, so one byte into it the file is complete and there is no
        // truncation to expect.
        if (m.title != "MessageEnd") {
            EXPECT_TRUE(inside.starts_with("truncated in record ")) << inside;
        }
    }
}

TEST(SaveNrbf, damaged_files_are_rejected_with_their_reason) {
    const Fixture f = loadFixture("small.hex");
    // Offsets in the undamaged fixture. They hold inside a patch until that patch changes the
    // length of something before them.
    const size_t inventory = f.at("ArraySinglePrimitive: inventory");
    const size_t list = f.at("SystemClass");
    const size_t items = f.at("BinaryArray");
    const size_t artifacts = f.at("ArraySinglePrimitive: artifacts");
    struct Case {
        const char* what;
        Bytes bytes;
        std::string reason;  // the message starts with this
    };
    std::vector<Case> cases;
    // Each case damages its own copy, so the damages never add up.
    auto patched = [&](auto change) {
        Bytes b = f.bytes;
        change(b);
        return b;
    };
    cases.push_back({"wrong root class",
                     patched([](Bytes& b) { replaceString(b, "DatosAGuardar", "Foo.Bar"); }),
                     "root object is class Foo.Bar, not DatosAGuardar"});
    // Bytes 1 to 4 of the header, behind the record type, hold the root's object id. Object 8 is a
    // hero, and object 3 in the next case is an array.
    cases.push_back({"root is another known class", patched([&](Bytes& b) { putInt32(b, 1, 8); }),
                     "root object is class CharaterSave, not DatosAGuardar"});
    cases.push_back({"root is an array", patched([&](Bytes& b) { putInt32(b, 1, 3); }),
                     "root object is an array, not DatosAGuardar"});
    // An array record starts with a type byte and a four-byte id, so its length is at +5.
    cases.push_back({"array length past the end",
                     patched([&](Bytes& b) { putInt32(b, inventory + 5, 99999); }),
                     "array length 99999 runs past the end of the file"});
    cases.push_back({"unknown record type", patched([&](Bytes& b) { b[artifacts] = 0x2a; }),
                     "unknown record type 0x2A at offset " + std::to_string(artifacts)});
    cases.push_back({"not a serialization stream", patched([](Bytes& b) { b[0] = 'P'; }),
                     "the file starts with byte 0x50, not a serialization header"});
    // The major version follows the type byte and two four-byte ids, at offset 9; the minor one
    // stays 0.
    cases.push_back({"another format version", patched([](Bytes& b) { putInt32(b, 9, 2); }),
                     "format version 2.0 is not 1.0"});
    cases.push_back({"a class that is no part of a save", patched([&](Bytes& b) {
                         replaceString(b, "CharaterSave", "Weapon",
                                       f.at("ClassWithMembersAndTypes: the first"));
                     }),
                     "class Weapon is not part of a save"});
    cases.push_back({"a list of something else", patched([&](Bytes& b) {
                         replaceString(b, "CharaterSave[]", "Weapon[]", list);
                         replaceString(b, "CharaterSave", "Weapon", items);
                     }),
                     "array of class Weapon is not part of a save"});
    cases.push_back({"dangling reference", patched([&](Bytes& b) {
                         replace(b, {0x09, 0x04, 0, 0, 0}, {0x09, 0x63, 0, 0, 0});
                     }),
                     "DatosAGuardar.artifacts refers to object 99, which the file never defines"});
    // +1 skips the type byte, so the artifacts array takes id 3, which another array already has.
    cases.push_back({"an id defined twice",
                     patched([&](Bytes& b) { putInt32(b, artifacts + 1, 3); }),
                     "object id 3 is defined twice"});
    // Reference 6 is the flags' array; object 3 exists and is an array too, so only the element
    // type is wrong.
    cases.push_back({"a member of the wrong type", patched([&](Bytes& b) {
                         replace(b, {0x09, 0x06, 0, 0, 0}, {0x09, 0x03, 0, 0, 0});
                     }),
                     "DatosAGuardar.isDisponible is not an array of Boolean"});
    // Member names are matched with their case, so GOLD does not stand in for gold.
    cases.push_back({"a missing member",
                     patched([](Bytes& b) { replaceString(b, "gold", "GOLD"); }),
                     "DatosAGuardar has no member gold"});
    cases.push_back(
        {"list size past its capacity", patched([&](Bytes& b) {
             // The first number is the list's size. Its array has four slots, so 9 cannot be
             // right.
             replace(b, {0x02, 0, 0, 0, 0x02, 0, 0, 0}, {0x09, 0, 0, 0, 0x02, 0, 0, 0}, list);
         }),
         "DatosAGuardar.charData._size 9 is outside the capacity 4"});
    cases.push_back(
        {"a null hero inside the list's size", patched([&](Bytes& b) {
             // Size 3 fits the capacity of 4, but only slots 0 and 1 hold heroes, so slot 2 is the
             // null that gets reported.
             replace(b, {0x02, 0, 0, 0, 0x02, 0, 0, 0}, {0x03, 0, 0, 0, 0x02, 0, 0, 0}, list);
         }),
         "DatosAGuardar.charData._items[2] is null"});
    cases.push_back({"a null run past the array's end", patched([&](Bytes& b) {
                         // Two heroes in four slots leave room for two nulls, not five.
                         replace(b, {0x0d, 0x02}, {0x0d, 0x05}, items);
                     }),
                     "a run of 5 nulls"});
    cases.push_back({"a string longer than the file", patched([](Bytes& b) {
                         // Each length byte carries seven bits, low ones first: FF 7F is 127 + 127
                         // * 128 = 16383.
                         replace(b, prefixed("Ana"), {0xff, 0x7f, 'A', 'n', 'a'});
                     }),
                     "string of 16383 bytes runs past the end of the file"});
    cases.push_back({"bytes after the end record", patched([](Bytes& b) { b.push_back(0); }),
                     "1 extra bytes follow the end record"});
    cases.push_back({"objects nested too deep", patched([&](Bytes& b) {
                         // A CharaterSave with one more member, of type Object, holding
                         // another one inline, 20 deep.
                         Bytes chain{0x05, 100, 0, 0, 0};
                         Bytes name = prefixed("CharaterSave");
                         chain.insert(chain.end(), name.begin(), name.end());
                         // One member named "x", declared as Object so that it may hold any
                         // record, then the id of the library.
                         chain.insert(chain.end(), {1, 0, 0, 0, 1, 'x', 0x02, 2, 0, 0, 0});
                         // Ids 101 to 120 each open inside the "x" of the one before, which passes
                         // the limit of 16. They fit in one byte, so the other three bytes of each
                         // id are 0.
                         for (uint8_t id = 101; id < 121; ++id)
                             chain.insert(chain.end(), {0x01, id, 0, 0, 0, 100, 0, 0, 0});
                         // A null closes the innermost "x", so the chain is complete and its depth
                         // is all that is wrong.
                         chain.push_back(0x0a);
                         b.insert(b.begin() + f.at("ClassWithMembersAndTypes: the root"),
                                  chain.begin(), chain.end());
                     }),
                     "objects nest deeper than 16"});
    // Changes only the type byte of the list's record to the kind that carries no member types.
    cases.push_back({"a class without member types", patched([&](Bytes& b) { b[list] = 0x02; }),
                     "class records without member types are not supported"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string got = readError(c.bytes);
        // Only the start is compared, because the reader may add where in the file it stopped.
        EXPECT_TRUE(got.starts_with(c.reason)) << got;
    }
}
