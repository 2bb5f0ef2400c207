/*
 * Turns a DatosAGuardar into the bytes of a .NET binary serialization stream and back. Writing is
 * one forward pass through Writer: object ids are fixed up front, so a record can refer to objects
 * that come later in the stream. Reading has two stages. Reader first parses the records up to the
 * end record into a map of objects keyed by id, then starts at the root object, looks members up
 * by name and follows references to fill the result. References stay plain ids until the parse is
 * over, because they may point forward. Input that breaks a rule ends the read with a SaveError.
 */
#include "state/save/Nrbf.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace {

// Record types of the format.
enum Record : uint8_t {
    // The values are the bytes found in the stream. They also index the table in recordName, and
    // the reader treats any byte above ArraySingleString as unknown.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// The record byte is the table index, so the names must keep the order of the enum. It accepts any
// byte because error messages also pass types that were never validated.
const char* recordName(uint8_t type) {
    static const char* const names[] = {"SerializationHeader",
                                        "ClassWithId",
                                        "SystemClassWithMembers",
                                        "ClassWithMembers",
                                        "SystemClassWithMembersAndTypes",
                                        "ClassWithMembersAndTypes",
                                        "BinaryObjectString",
                                        "BinaryArray",
                                        "MemberPrimitiveTyped",
                                        "MemberReference",
                                        "ObjectNull",
                                        "MessageEnd",
                                        "BinaryLibrary",
                                        "ObjectNullMultiple256",
                                        "ObjectNullMultiple",
                                        "ArraySinglePrimitive",
                                        "ArraySingleObject",
                                        "ArraySingleString"};
    return type < std::size(names) ? names[type] : "unknown";
}

// Member type kinds (BinaryTypeEnumeration).
enum BinaryType : uint8_t {
    // The kind decides what follows in a class record's type section: primitives and primitive
    // arrays add a primitive type byte, a system class adds a name, a class adds a name and a
    // library id, and the others add nothing.
    BtPrimitive = 0,
    BtString = 1,
    BtObject = 2,
    BtSystemClass = 3,
    BtClass = 4,
    BtObjectArray = 5,
    BtStringArray = 6,
    BtPrimitiveArray = 7,
};

// Primitive types (PrimitiveTypeEnumeration) that the save uses.
constexpr uint8_t PtBoolean = 1;
constexpr uint8_t PtInt32 = 8;

const char* primitiveName(uint8_t type) {
    static const char* const names[] = {"none",    "Boolean", "Byte",     "Char",     "unused",
                                        "Decimal", "Double",  "Int16",    "Int32",    "Int64",
                                        "SByte",   "Single",  "TimeSpan", "DateTime", "UInt16",
                                        "UInt32",  "UInt64",  "Null",     "String"};
    return type < std::size(names) ? names[type] : "unknown";
}

// Byte size of a fixed-size primitive; 0 for the kinds a save never holds (Char and Decimal
// have variable sizes, Null and String are not values of this kind).
size_t primitiveSize(uint8_t type) {
    // Indexed by primitive type: entry 8 (Int32) is 4 and entry 6 (Double) is 8. A zero doubles as
    // the mark of a refused type, see checkPrimitiveType.
    static constexpr uint8_t sizes[] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
    // Types beyond the table also give 0, so they are refused in the same way as the listed kinds
    // without a size.
    return type < std::size(sizes) ? sizes[type] : 0;
}

// Position of the first sequence that is not well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF, nothing cut short); npos when the text is valid.
size_t invalidUtf8At(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = uint8_t(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of characters
        // below 0x80.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            // E0 80 to E0 9F would encode values below U+0800, which fit in two bytes.
            if (b == 0xE0) lo = 0xA0;
            // ED A0 to ED BF would encode the surrogates U+D800 to U+DFFF.
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            // F0 80 to F0 8F would encode values below U+10000, which fit in three bytes.
            if (b == 0xF0) lo = 0x90;
            // F4 90 and up would lie above U+10FFFF.
            if (b == 0xF4) hi = 0x8F;
        } else {
            // Reached by a continuation byte with no lead before it, by 0xC0 and 0xC1, and by 0xF5
            // and above.
            return i;
        }
        for (size_t k = 1; k <= n; ++k) {
            // A sequence cut short is reported at its lead byte, as is one with a bad later byte:
            // for E2 28 A1 at the start of the text the result is 0, not 1.
            if (i + k >= s.size()) return i;
            const auto c = uint8_t(s[i + k]);
            // The narrowed range applies to the second byte only; the third and fourth take the
            // full 0x80 to 0xBF.
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return i;
        }
        i += n + 1;
    }
    return std::string_view::npos;
}

// Shared by both directions: listTypeName builds the written name from it and classify recognises
// a list by it.
constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1";
// Objects and libraries draw from one id sequence, so these three must stay distinct; the reader
// refuses an id that is defined twice.
constexpr int32_t ROOT_ID = 1;
constexpr int32_t LIBRARY_ID = 2;
constexpr int32_t FIRST_MEMBER_ID = 3;

// ---------------------------------------------------------------------------------------------
// Writer

class Writer {
public:
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    void i32(int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes, low byte first: -1 becomes
        // FF FF FF FF and 1 becomes 01 00 00 00.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void string(std::string_view s) {
        // Length prefix: the UTF-8 byte count, seven bits per byte, low bits first.
        auto n = static_cast<uint32_t>(s.size());
        // The test stands at the end so that an empty string still writes its one length byte, 0.
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            // The high bit says that another length byte follows. For 300 the first byte is 0x2C
            // with the bit set, 0xAC, and the remaining 2 gives 0x02.
            u8(n ? b | 0x80 : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void reference(int32_t id) {
        u8(MemberReference);
        i32(id);
    }
    // Picks the shortest record for a run of nulls: a bare tag for one, a one-byte count for 2 to
    // 255, a four-byte count from 256. A count of 0 writes nothing, which is what a full array
    // needs.
    void nulls(int32_t count) {
        if (count == 1) {
            u8(ObjectNull);
        } else if (count > 1 && count < 256) {
            u8(ObjectNullMultiple256);
            u8(static_cast<uint8_t>(count));
        } else if (count >= 256) {
            u8(ObjectNullMultiple);
            i32(count);
        }
    }
    // The elements follow the element type as raw values with no record byte of their own, so the
    // length is the one thing that tells a reader where the array ends.
    void int32Array(int32_t id, const std::vector<int32_t>& values) {
        u8(ArraySinglePrimitive);
        i32(id);
        i32(static_cast<int32_t>(values.size()));
        u8(PtInt32);
        for (int32_t v : values) i32(v);
    }
    // Same layout as int32Array, but with one whole byte per element, although the vector itself
    // packs its values.
    void booleanArray(int32_t id, const std::vector<bool>& values) {
        u8(ArraySinglePrimitive);
        i32(id);
        i32(static_cast<int32_t>(values.size()));
        u8(PtBoolean);
        for (bool v : values) boolean(v);
    }
};

// The name goes into the stream twice, as the type of the root's charData member and as the name
// of the list's own class record. classify takes it apart again.
std::string listTypeName() {
    return fmt::format("{}[[CharaterSave, {}]]", LIST_PREFIX, SAVE_LIBRARY_NAME);
}

// The order is tied to writeDatosAGuardar: the type kinds, the extra type information and the
// values there are written by position. Reordering or adding a name means changing all three.
// Reader finds members by name and does not depend on the order.
const char* const DATOS_MEMBERS[] = {
    "gold",     "perlas",       "inventory",         "artifacts",
    "charData", "isDisponible", "languageSelection", "languageSaved"};
const char* const LIST_MEMBERS[] = {"_items", "_size", "_version"};
// One string, nine Int32 and one Boolean, in the order in which writeCharaterValues writes the
// values and writeDatosAGuardar declares their types.
const char* const CHARA_MEMBERS[] = {"name",  "id",      "level",     "exp",    "critical", "hit",
                                     "armor", "stamina", "intellect", "skills", "buyed"};

// Names as the runtime writes them: a string written inline takes the next id. The runtime
// has one empty string object, so an empty name after the first refers back to it; and its
// writer spends an id on such a reference unless the string it handled just before was that
// same one (seen with mono: "", "a", "" gives ids 12, 13, a reference, then 15 for the next).
struct NameIds {
    // The id the next inline string will take. The caller starts it just past the last hero's id.
    int32_t next = 0;
    // Id of the first empty name written; 0 means none yet, which no real id can be confused with
    // because the ids in use start at 1.
    int32_t empty = 0;
    // Id of the string handled by the previous call, whether it was written inline or referred to.
    int32_t last = 0;
};

// Writes the member values of one hero, without the record header, which the caller has just
// written. The calls must come in hero order with the same NameIds, since the ids depend on the
// names before.
void writeCharaterValues(Writer& w, const CharaterSave& c, NameIds& ids) {
    if (c.name.empty() && ids.empty != 0) {
        w.reference(ids.empty);
        // With next at 12, the names "", "" and "b" give id 12, a reference to 12 that spends
        // nothing, and then 13: last still equals empty at the second name. A different name in
        // between makes them differ and costs one id.
        if (ids.last != ids.empty) ++ids.next;
        ids.last = ids.empty;
    } else {
        // Must be noted before next is advanced below, so that later references carry the id this
        // string is written with.
        if (c.name.empty()) ids.empty = ids.next;
        ids.last = ids.next;
        w.u8(BinaryObjectString);
        w.i32(ids.next++);
        w.string(c.name);
    }
    for (int32_t v :
         {c.id, c.level, c.exp, c.critical, c.hit, c.armor, c.stamina, c.intellect, c.skills})
        w.i32(v);
    w.boolean(c.buyed);
}

// ---------------------------------------------------------------------------------------------
// Reader

struct Value {
    // Ref holds just an id, which may belong to an object defined further on in the stream; it is
    // looked up after the whole parse. Null is the default, so an untouched Value is a null.
    enum Kind : uint8_t { Null, Ref, Prim } kind = Null;
    // Set only for Prim; the typed getters compare it before they use number.
    uint8_t primType = 0;
    int32_t ref = 0;
    // An Int32 is stored with its sign. Other types keep their raw bits, zero-extended, so a
    // Double would be here as its bit pattern and not as its value.
    int64_t number = 0;
};

// The classes a save may contain. classify maps a type name to one of these or fails, so later
// checks compare this value and not names.
enum class Known : uint8_t { Datos, List, Chara };

// The layout of one class as its record declares it. members, types and primTypes run in parallel:
// index i describes the same member in all three.
struct ClassInfo {
    std::string name;
    Known known = Known::Datos;
    std::vector<std::string> members;
    std::vector<uint8_t> types;
    // Also filled for primitive arrays; 0 for members of other kinds.
    std::vector<uint8_t> primTypes;  // for Primitive members
};

// One struct serves all kinds of object, and kind says which group of fields is filled. Check it
// before using cls, which is null for anything but a class object.
struct Object {
    enum Kind : uint8_t { Class, String, PrimArray, RefArray } kind = Class;
    // Class
    const ClassInfo* cls = nullptr;
    // In parallel with cls->members: the value at index i belongs to the name at index i.
    std::vector<Value> members;
    // String
    std::string text;
    // Arrays
    uint8_t primType = 0;
    // Filled for Int32 arrays only, as bools is for Boolean arrays. Arrays of other primitive
    // types keep just their type and length.
    std::vector<int32_t> ints;
    std::vector<bool> bools;
    // Counts null slots too, so for an array of references it can exceed entries.size().
    int32_t length = 0;
    std::vector<std::pair<int32_t, Value>> entries;  // non-null entries, by rising index
};

// Bounds the recursion from memberValue through objectRecord and back, which would otherwise go as
// deep as the input asks and could exhaust the stack. A top-level record has depth 0, so 16
// further levels may nest inside it.
constexpr int MAX_DEPTH = 16;

// Drops the namespace: "A.B.CharaterSave" gives "CharaterSave", and a name without a dot comes
// back whole. The result is a view into the argument, which must outlive it.
std::string_view ownName(std::string_view typeName) {
    auto dot = typeName.rfind('.');
    return dot == std::string_view::npos ? typeName : typeName.substr(dot + 1);
}

class Reader {
public:
    // Keeps a view, not a copy, so the bytes must stay alive until read returns.
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    DatosAGuardar read();

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    // Number of records begun so far. It differs from m_record once a nested record has ended and
    // the outer one is current again.
    int m_records = 0;
    // The record being read, for messages.
    int m_record = 0;
    uint8_t m_recordType = 0;
    size_t m_recordStart = 0;
    // Set from the header before any class record is read, since classify and classWithId compare
    // each class object's id with it.
    int32_t m_rootId = 0;
    // Has to be a container whose elements do not move: the parse functions hold an Object& while
    // nested records add more objects. m_classes relies on the same property, because Object::cls
    // points into it.
    std::map<int32_t, Object> m_objects;
    std::map<int32_t, std::string> m_libraries;
    std::map<int32_t, ClassInfo> m_classes;  // by the id of the record that defined it
    // Bytes of hero names copied so far in the whole read, against the limit in charater.
    size_t m_copied = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw SaveError(fmt::format("{} (record {}, {}, at offset {})", what, m_record,
                                    recordName(m_recordType), m_recordStart));
    }
    // Cannot wrap around, because m_pos moves forward only over bytes already found to be there.
    size_t left() const { return m_bytes.size() - m_pos; }
    // Compares against what is left instead of adding n to the position, so a huge n cannot
    // overflow the test.
    void need(size_t n) const {
        if (left() < n)
            throw SaveError(fmt::format("truncated in record {} ({}, from offset {}) at offset {}",
                                        m_record, recordName(m_recordType), m_recordStart, m_pos));
    }
    uint8_t u8() {
        need(1);
        return m_bytes[m_pos++];
    }
    // Checks for all four bytes before taking the first, so a truncation message gives the offset
    // where the number starts.
    int32_t i32() {
        need(4);
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t{m_bytes[m_pos++]} << (8 * i);
        return static_cast<int32_t>(u);
    }
    // Reads without moving and without a bounds check; the caller must have called need(4).
    int32_t peekInt32() const {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t{m_bytes[m_pos + i]} << (8 * i);
        return static_cast<int32_t>(u);
    }
    // Refusing negative values here lets callers cast the result to size_t without turning it into
    // a huge number.
    int32_t count(const char* what) {
        int32_t n = i32();
        if (n < 0) fail(fmt::format("{} is negative ({})", what, n));
        return n;
    }
    std::string string() {
        uint32_t n = 0;
        // The inverse of Writer::string: AC 02 gives 0x2C plus 2 shifted by 7, which is 300.
        for (int shift = 0;; shift += 7) {
            uint8_t b = u8();
            // The fifth byte starts at bit 28, so only its low three bits fit. The mask also
            // covers its continuation bit, which means a sixth byte is never read.
            if (shift == 28 && (b & 0xf8)) fail("string length does not fit in 31 bits");
            n |= uint32_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) break;
        }
        // Tested before the string is built, so a damaged length cannot cause a large allocation.
        if (n > left()) fail(fmt::format("string of {} bytes runs past the end of the file", n));
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        // The runtime encodes its strings as UTF-8 and replaces what it cannot encode, so a
        // peer never writes a bad sequence: one here is damage, and refusing it keeps bytes
        // that are not text out of every message, dump and file the game writes later.
        if (size_t bad = invalidUtf8At(s); bad != std::string::npos)
            fail(
                fmt::format("the string at offset {} is not valid UTF-8 (byte 0x{:02X} at "
                            "offset {})",
                            m_pos, uint8_t(s[bad]), m_pos + bad));
        // Moved only after the check above, whose message uses m_pos as the offset of the first
        // text byte.
        m_pos += n;
        return s;
    }
    // The type must have passed checkPrimitiveType; one without a size would consume nothing and
    // give 0.
    Value primitive(uint8_t type) {
        Value v;
        v.kind = Value::Prim;
        v.primType = type;
        size_t size = primitiveSize(type);
        need(size);
        uint64_t u = 0;
        for (size_t i = 0; i < size; ++i) u |= uint64_t{m_bytes[m_pos++]} << (8 * i);
        // Narrowing to 32 bits before widening restores the sign: FF FF FF FF becomes -1 and not
        // 4294967295.
        if (type == PtInt32)
            v.number = static_cast<int32_t>(static_cast<uint32_t>(u));
        else
            v.number = static_cast<int64_t>(u);
        return v;
    }
    void checkPrimitiveType(uint8_t type) {
        if (primitiveSize(type) == 0)
            fail(fmt::format("primitive type {} ({}) cannot appear in a save", type,
                             primitiveName(type)));
    }

    // Starts a record: notes it for messages and returns the previous context to restore.
    struct Context {
        int record;
        uint8_t type;
        size_t start;
    };
    // The number comes from the running count, so a record nested in record 9 may be 10, and after
    // end(saved) messages speak of 9 again. The count itself is never rolled back, which keeps the
    // numbers unique.
    Context begin(uint8_t type, size_t start) {
        Context saved{m_record, m_recordType, m_recordStart};
        m_record = ++m_records;
        m_recordType = type;
        m_recordStart = start;
        return saved;
    }
    void end(const Context& saved) {
        m_record = saved.record;
        m_recordType = saved.type;
        m_recordStart = saved.start;
    }

    // Objects and libraries share one id space, hence the look into both maps. Objects that can
    // contain others are defined before their contents are read, so a nested object that reuses
    // the id is refused too.
    Object& define(int32_t id, Object::Kind kind) {
        if (m_objects.count(id) || m_libraries.count(id))
            fail(fmt::format("object id {} is defined twice", id));
        Object& o = m_objects[id];
        o.kind = kind;
        return o;
    }

    void library() {
        int32_t id = i32();
        std::string name = string();
        if (m_objects.count(id) || m_libraries.count(id))
            fail(fmt::format("library id {} is defined twice", id));
        // The name is only stored; what counts later is that the id exists when a class record
        // refers to it.
        m_libraries[id] = std::move(name);
    }

    Known classify(const std::string& name, int32_t id) {
        std::optional<Known> known;
        // This has to come before the ownName tests: a list name contains dots in its prefix and
        // may have more in the library part, so cutting at the last dot would not leave the class
        // name.
        if (name.starts_with(LIST_PREFIX)) {
            // The type argument: "[[CharaterSave, Library...]]".
            std::string_view arg = std::string_view(name).substr(LIST_PREFIX.size());
            if (arg.starts_with("[[")) {
                arg.remove_prefix(2);
                // Ends the argument at the first comma or bracket: "CharaterSave, Library]]"
                // becomes "CharaterSave". With neither present the whole rest is taken.
                arg = arg.substr(0, arg.find_first_of(",]"));
                if (ownName(arg) == "CharaterSave") known = Known::List;
            }
        } else if (ownName(name) == "DatosAGuardar") {
            known = Known::Datos;
        } else if (ownName(name) == "CharaterSave") {
            known = Known::Chara;
        }
        // An empty known also differs from Datos, so an unknown root class gets this more exact
        // message rather than the general one below.
        if (id == m_rootId && known != Known::Datos)
            fail(fmt::format("root object is class {}, not DatosAGuardar", name));
        if (!known)
            fail(
                fmt::format("class {} is not part of a save (DatosAGuardar, CharaterSave, "
                            "List<CharaterSave>)",
                            name));
        return *known;
    }

    // ClassInfo and MemberTypeInfo of a class record with member types.
    void classWithTypes(uint8_t type, int depth) {
        // The fields come in a fixed order: id, name, member count, all names, all type kinds, the
        // extra type information, the library id for a non-system class, and then the values.
        int32_t id = i32();
        ClassInfo info;
        info.name = string();
        info.known = classify(info.name, id);
        int32_t n = count("member count");
        // A member takes at least one byte, so a larger count cannot be honest data. Testing it
        // here keeps the reserve below within the size of the input.
        if (static_cast<size_t>(n) > left())
            fail(fmt::format("{} members run past the end of the file", n));
        info.members.reserve(n);
        for (int32_t i = 0; i < n; ++i) info.members.push_back(string());
        need(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) info.types.push_back(u8());
        // Sized for all members at once, so that the indexes stay aligned although just some
        // members have a primitive type.
        info.primTypes.assign(n, 0);
        for (int32_t i = 0; i < n; ++i) {
            switch (info.types[i]) {
                case BtPrimitive:
                case BtPrimitiveArray:
                    info.primTypes[i] = u8();
                    // Refusing unsized types here is what lets classValues call primitive without
                    // a check of its own.
                    checkPrimitiveType(info.primTypes[i]);
                    break;
                case BtSystemClass:
                    // The declared class name is read only to step over it. What the member really
                    // holds is checked when the value is used, in classMember or list.
                    string();
                    break;
                case BtClass:
                    string();
                    i32();
                    break;
                case BtString:
                case BtObject:
                case BtObjectArray:
                case BtStringArray:
                    break;
                default:
                    fail(fmt::format("member {} has unknown type kind {}", info.members[i],
                                     info.types[i]));
            }
        }
        // A system class record has no library field; reading one there would swallow the first
        // four bytes of its values.
        if (type == ClassWithMembersAndTypes) {
            int32_t lib = i32();
            if (!m_libraries.count(lib))
                fail(fmt::format("class {} names library {}, which is not defined before it",
                                 info.name, lib));
        }
        // Stored before the values are read: objects nested in them may be ClassWithId records
        // that refer to this id, and the Object needs an address that lasts.
        const ClassInfo& stored = m_classes[id] = std::move(info);
        classValues(id, stored, depth);
    }

    void classWithId(int depth) {
        int32_t id = i32();
        // Id of an earlier class record whose member names and types apply here too; only the
        // values follow. Every hero after the first is written this way.
        int32_t metadata = i32();
        auto it = m_classes.find(metadata);
        if (it == m_classes.end())
            fail(fmt::format("class metadata {} is not defined before it", metadata));
        // classify saw the id of the defining record and not this one, so the rule for the root is
        // tested again.
        if (id == m_rootId && it->second.known != Known::Datos)
            fail(fmt::format("root object is class {}, not DatosAGuardar", it->second.name));
        classValues(id, it->second, depth);
    }

    void classValues(int32_t id, const ClassInfo& info, int depth) {
        Object& o = define(id, Object::Class);
        o.cls = &info;
        std::vector<Value> values;
        values.reserve(info.members.size());
        for (size_t i = 0; i < info.members.size(); ++i) {
            // A primitive member stands as bare bytes with no record byte. Everything else,
            // strings and primitive arrays included, is a record of its own and goes through
            // memberValue.
            if (info.types[i] == BtPrimitive)
                values.push_back(primitive(info.primTypes[i]));
            else
                values.push_back(memberValue(depth));
        }
        // Attached when complete, so the values and the names in cls have the same count once the
        // parse is over.
        o.members = std::move(values);
    }

    void stringRecord() {
        int32_t id = i32();
        std::string text = string();
        define(id, Object::String).text = std::move(text);
    }

    void primitiveElements(Object& o, int32_t length, uint8_t type) {
        checkPrimitiveType(type);
        size_t size = primitiveSize(type);
        // Dividing avoids an overflow in length times size, and size cannot be 0 after the check
        // above. With 10 bytes left, Int32 allows 10 / 4 = 2 elements, so a length of 3 is
        // refused.
        if (static_cast<size_t>(length) > left() / size)
            fail(fmt::format("array length {} runs past the end of the file", length));
        // Replaces the RefArray kind that the callers give the object before they know its element
        // type.
        o.kind = Object::PrimArray;
        o.primType = type;
        o.length = length;
        if (type == PtInt32) {
            o.ints.reserve(length);
            for (int32_t i = 0; i < length; ++i) o.ints.push_back(i32());
        } else if (type == PtBoolean) {
            o.bools.reserve(length);
            for (int32_t i = 0; i < length; ++i) o.bools.push_back(u8() != 0);
        } else {
            // Other element types are stepped over; no member of the save asks for them, and
            // primArray will report the mismatch if one turns up where Int32 or Boolean belongs.
            m_pos += size * static_cast<size_t>(length);
        }
    }

    // Elements of an array of references: objects, references, nulls and null runs.
    void referenceElements(Object& o, int32_t length, int depth) {
        o.kind = Object::RefArray;
        o.length = length;
        // Sized by what is read, not by length: a null run can cover a very long array in a few
        // bytes, so length has no useful limit from the file size and must not drive an
        // allocation.
        std::vector<std::pair<int32_t, Value>> entries;
        int32_t index = 0;
        while (index < length) {
            size_t at = m_pos;
            uint8_t type = u8();
            // Runs are handled here because memberValue returns exactly one value, while a run
            // fills several slots. For a length of 8 with five references, a run of 3 moves index
            // from 5 to 8 and ends the loop.
            if (type == ObjectNullMultiple256 || type == ObjectNullMultiple) {
                Context saved = begin(type, at);
                int32_t run = type == ObjectNullMultiple256 ? u8() : count("null count");
                // The subtraction cannot go negative, since index is below length here; adding run
                // to index instead could overflow.
                if (run > length - index)
                    fail(fmt::format("a run of {} nulls runs past the array's length {}", run,
                                     length));
                end(saved);
                index += run;
                continue;
            }
            // Steps back over the type byte, which memberValue reads for itself.
            m_pos = at;
            Value v = memberValue(depth);
            // A null is not stored, but index still advances, so the stored indexes show where the
            // gaps are.
            if (v.kind != Value::Null) entries.emplace_back(index, v);
            ++index;
        }
        o.entries = std::move(entries);
    }

    void binaryArray(int depth) {
        int32_t id = i32();
        Object& o = define(id, Object::RefArray);
        uint8_t shape = u8();
        // The other shapes would bring lower bounds or nested arrays, which the fields read below
        // do not provide for.
        if (shape != 0) fail(fmt::format("array shape {} is not a single-dimension array", shape));
        int32_t rank = i32();
        if (rank != 1) fail(fmt::format("array rank {} is not 1", rank));
        int32_t length = count("array length");
        uint8_t elementType = u8();
        switch (elementType) {
            case BtPrimitive: {
                uint8_t prim = u8();
                primitiveElements(o, length, prim);
                return;
            }
            case BtClass:
            case BtSystemClass: {
                std::string name = string();
                // A class from a library has its library id after the name, a system class does
                // not. The id is read to step over it.
                if (elementType == BtClass) i32();
                if (ownName(name) != "CharaterSave")
                    fail(fmt::format("array of class {} is not part of a save", name));
                break;
            }
            // These kinds carry no extra type information. An array of plain objects is let
            // through here, and list checks each element it uses.
            case BtObject:
            case BtString:
                break;
            default:
                fail(fmt::format("array element type kind {} is not part of a save", elementType));
        }
        referenceElements(o, length, depth);
    }

    void singleArray(uint8_t type, int depth) {
        int32_t id = i32();
        Object& o = define(id, Object::RefArray);
        // Here the length comes before the element type, and an object or string array has no
        // element type at all.
        int32_t length = count("array length");
        if (type == ArraySinglePrimitive) {
            uint8_t prim = u8();
            primitiveElements(o, length, prim);
        } else {
            referenceElements(o, length, depth);
        }
    }

    // An object record, read where it stands: at the top level or inline as a value.
    void objectRecord(uint8_t type, int depth) {
        // Each nested construct passes depth + 1, so this one test covers class members and array
        // elements alike.
        if (depth > MAX_DEPTH) fail(fmt::format("objects nest deeper than {}", MAX_DEPTH));
        switch (type) {
            case ClassWithId:
                classWithId(depth + 1);
                break;
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                classWithTypes(type, depth + 1);
                break;
            case BinaryObjectString:
                stringRecord();
                break;
            case BinaryArray:
                binaryArray(depth + 1);
                break;
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                singleArray(type, depth + 1);
                break;
            case SystemClassWithMembers:
            case ClassWithMembers:
                // Without types there is no telling which members are bare primitives and which
                // are records, so the values could not be read.
                fail("class records without member types are not supported");
            default:
                fail(fmt::format("record type 0x{:02X} cannot stand here", type));
        }
    }

    // Says which records define an object and thus begin with its id, which memberValue relies on.
    // The two class records without types are included so that they reach their own message in
    // objectRecord.
    static bool isObjectRecord(uint8_t type) {
        switch (type) {
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
            case BinaryObjectString:
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Does not go through fail, because no record has begun for this byte and fail would blame the
    // enclosing one.
    [[noreturn]] void unknownRecord(uint8_t type, size_t at) {
        throw SaveError(fmt::format("unknown record type 0x{:02X} at offset {}", type, at));
    }

    // A member or array element that is not an inline primitive.
    Value memberValue(int depth) {
        // Goes round again only after a library record, which may stand in front of a value but is
        // not one itself.
        for (;;) {
            size_t at = m_pos;
            uint8_t type = u8();
            if (type > ArraySingleString) unknownRecord(type, at);
            Context saved = begin(type, at);
            Value v;
            switch (type) {
                case BinaryLibrary:
                    library();
                    end(saved);
                    continue;
                case MemberReference:
                    v.kind = Value::Ref;
                    v.ref = i32();
                    break;
                // Nothing to do: a fresh Value is already Null.
                case ObjectNull:
                    break;
                case MemberPrimitiveTyped: {
                    uint8_t prim = u8();
                    checkPrimitiveType(prim);
                    v = primitive(prim);
                    break;
                }
                default:
                    if (!isObjectRecord(type))
                        fail(fmt::format("record type {} cannot stand for a value",
                                         recordName(type)));
                    // An inline object becomes a reference to its own id, so the later stage sees
                    // no difference between an object written in place and one written elsewhere.
                    v.kind = Value::Ref;
                    // The id is the first field of every object record.
                    need(4);
                    // Only peeked at, because objectRecord reads the id again as part of the
                    // record.
                    v.ref = peekInt32();
                    objectRecord(type, depth);
            }
            end(saved);
            return v;
        }
    }

    // ----- From the parsed objects to the game's records.

    const Object& object(int32_t id, const std::string& path) const {
        // Called after the parse, so an id missing here is missing from the whole file. path says
        // which member or element held the reference.
        auto it = m_objects.find(id);
        if (it == m_objects.end())
            throw SaveError(
                fmt::format("{} refers to object {}, which the file never defines", path, id));
        return it->second;
    }

    static const Value& member(const Object& o, std::string_view name, const std::string& path) {
        const auto& names = o.cls->members;
        // The search by name makes the result independent of member order, and extra members in
        // the file do no harm. o must be a class object, or cls is null.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return o.members[i];
        throw SaveError(fmt::format("{} has no member {}", path, name));
    }

    static int32_t int32Member(const Object& o, std::string_view name, const std::string& path) {
        const Value& v = member(o, name, path);
        // The type must match exactly; an Int16 or Int64 is refused and not converted, so the cast
        // below loses nothing.
        if (v.kind != Value::Prim || v.primType != PtInt32)
            throw SaveError(fmt::format("{}.{} is not an Int32", path, name));
        return static_cast<int32_t>(v.number);
    }

    static bool boolMember(const Object& o, std::string_view name, const std::string& path) {
        const Value& v = member(o, name, path);
        if (v.kind != Value::Prim || v.primType != PtBoolean)
            throw SaveError(fmt::format("{}.{} is not a Boolean", path, name));
        return v.number != 0;
    }

    // A referenced member; nullptr when the member is null.
    const Object* refMember(const Object& o, std::string_view name, const std::string& path) {
        const Value& v = member(o, name, path);
        if (v.kind == Value::Null) return nullptr;
        if (v.kind != Value::Ref)
            throw SaveError(fmt::format("{}.{} is a primitive, not an object", path, name));
        // A reference to an undefined object throws here, so a nullptr from this function means
        // that the file really holds a null.
        return &object(v.ref, fmt::format("{}.{}", path, name));
    }

    const Object* primArray(const Object& o, std::string_view name, uint8_t type,
                            const std::string& path) {
        const Object* a = refMember(o, name, path);
        // A null passes through as nullptr and leaves the decision to the caller; only an object
        // of the wrong kind is an error.
        if (a && (a->kind != Object::PrimArray || a->primType != type))
            throw SaveError(
                fmt::format("{}.{} is not an array of {}", path, name, primitiveName(type)));
        return a;
    }

    const Object* classMember(const Object& o, std::string_view name, Known known,
                              const char* className, const std::string& path) {
        const Object* c = refMember(o, name, path);
        // The kind is tested first because cls is null for strings and arrays.
        if (c && (c->kind != Object::Class || c->cls->known != known))
            throw SaveError(fmt::format("{}.{} is not a {}", path, name, className));
        return c;
    }

    CharaterSave charater(const Object& o, const std::string& path) {
        CharaterSave c;
        // A null name is accepted and leaves c.name at its default.
        if (const Object* s = refMember(o, "name", path)) {
            if (s->kind != Object::String)
                throw SaveError(fmt::format("{}.name is not a string", path));
            // Names are copied once per record; a name shared by many records must not
            // turn a small file into a huge load.
            m_copied += s->text.size();
            // The limit grows with the file and covers all heroes together: a 1000-byte file may
            // yield 64 * 1000 + 65536 = 129536 bytes of names.
            if (m_copied > 64 * m_bytes.size() + 65536)
                throw SaveError(fmt::format("{}: names are shared too often", path));
            c.name = s->text;
        }
        c.id = int32Member(o, "id", path);
        c.level = int32Member(o, "level", path);
        c.exp = int32Member(o, "exp", path);
        c.critical = int32Member(o, "critical", path);
        c.hit = int32Member(o, "hit", path);
        c.armor = int32Member(o, "armor", path);
        c.stamina = int32Member(o, "stamina", path);
        c.intellect = int32Member(o, "intellect", path);
        c.skills = int32Member(o, "skills", path);
        c.buyed = boolMember(o, "buyed", path);
        return c;
    }

    std::vector<CharaterSave> list(const Object& o, const std::string& path) {
        int32_t size = int32Member(o, "_size", path);
        const Object* items = refMember(o, "_items", path);
        if (!items) {
            // A list without an array can only be an empty one.
            if (size != 0) throw SaveError(fmt::format("{}._items is null", path));
            return {};
        }
        if (items->kind != Object::RefArray)
            throw SaveError(fmt::format("{}._items is not an array of CharaterSave", path));
        // _items may be longer than _size, as a list keeps spare capacity; slots from _size on are
        // ignored.
        if (size < 0 || size > items->length)
            throw SaveError(
                fmt::format("{}._size {} is outside the capacity {}", path, size, items->length));
        // Every slot below _size holds a record; the sparse entries come by rising index.
        const auto& entries = items->entries;
        // One comparison is enough because the indexes rise strictly from 0 or above: if entry
        // size - 1 has index size - 1, the earlier ones must be 0, 1, 2 and so on. With size 3 and
        // indexes 0, 2, 3 the last is 3 and not 2, and the scan below names slot 1.
        if (entries.size() < static_cast<size_t>(size) ||
            (size > 0 && entries[size - 1].first != size - 1)) {
            int32_t missing = 0;
            while (missing < size && static_cast<size_t>(missing) < entries.size() &&
                   entries[missing].first == missing)
                ++missing;
            throw SaveError(fmt::format("{}._items[{}] is null", path, missing));
        }
        std::vector<CharaterSave> out;
        out.reserve(size);
        for (int32_t i = 0; i < size; ++i) {
            std::string at = fmt::format("{}._items[{}]", path, i);
            const Value& v = entries[i].second;
            // An element can also be a typed primitive, which has no object to look up.
            if (v.kind != Value::Ref) throw SaveError(fmt::format("{} is not an object", at));
            // Several slots may refer to the same object; each gets its own copy, which is why
            // charater counts the bytes of the names.
            const Object& c = object(v.ref, at);
            if (c.kind != Object::Class || c.cls->known != Known::Chara)
                throw SaveError(fmt::format("{} is not a CharaterSave", at));
            out.push_back(charater(c, at));
        }
        return out;
    }
};

DatosAGuardar Reader::read() {
    // Must come first, since the next line reads byte 0 for the record context.
    if (m_bytes.empty()) throw SaveError("the file is empty");
    begin(m_bytes[0], 0);
    if (u8() != SerializedStreamHeader)
        fail(fmt::format("the file starts with byte 0x{:02X}, not a serialization header",
                         m_bytes[0]));
    // Needed before the first class record, which is checked against it.
    m_rootId = i32();
    i32();  // header id
    int32_t major = i32();
    int32_t minor = i32();
    if (major != 1 || minor != 0)
        fail(fmt::format("format version {}.{} is not 1.0", major, minor));

    for (;;) {
        size_t at = m_pos;
        // need would describe the last record as cut short; between records the message should
        // give the number of the one that is absent.
        if (left() == 0)
            throw SaveError(
                fmt::format("truncated at offset {}, before record {}", at, m_records + 1));
        uint8_t type = m_bytes[m_pos++];
        if (type > ArraySingleString) unknownRecord(type, at);
        Context saved = begin(type, at);
        // Leaves without end(saved), so that the message about extra bytes below refers to the end
        // record.
        if (type == MessageEnd) break;
        if (type == BinaryLibrary)
            library();
        else if (isObjectRecord(type))
            objectRecord(type, 0);
        else
            fail(fmt::format("record type {} cannot stand at the top level", recordName(type)));
        end(saved);
    }
    if (left() != 0) fail(fmt::format("{} extra bytes follow the end record", left()));

    // From here on the bytes are no longer read: everything comes from m_objects, and forward
    // references can now be followed.
    auto root = m_objects.find(m_rootId);
    if (root == m_objects.end())
        throw SaveError(fmt::format("the root object {} is never defined", m_rootId));
    const Object& r = root->second;
    if (r.kind != Object::Class)
        throw SaveError(fmt::format("root object is {}, not DatosAGuardar",
                                    r.kind == Object::String ? "a string" : "an array"));

    const std::string path = "DatosAGuardar";
    DatosAGuardar d;
    d.gold = int32Member(r, "gold", path);
    d.perlas = int32Member(r, "perlas", path);
    // A null array leaves the field as DatosAGuardar initialises it; the same goes for the other
    // arrays and the list.
    if (const Object* a = primArray(r, "inventory", PtInt32, path)) d.inventory = a->ints;
    if (const Object* a = primArray(r, "artifacts", PtInt32, path)) d.artifacts = a->ints;
    if (const Object* l = classMember(r, "charData", Known::List, "List<CharaterSave>", path))
        d.charData = list(*l, path + ".charData");
    if (const Object* a = primArray(r, "isDisponible", PtBoolean, path)) d.isDisponible = a->bools;
    d.languageSelection = int32Member(r, "languageSelection", path);
    d.languageSaved = boolMember(r, "languageSaved", path);
    return d;
}

}  // namespace

int32_t listCapacityFor(size_t n) {
    // The runtime's list starts with an empty array, takes 4 slots at the first Add and
    // doubles whenever it is full.
    if (n == 0) return 0;
    // Five entries give 8 and four stay at 4. The slots beyond the entries are written as nulls.
    size_t capacity = 4;
    while (capacity < n) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

std::vector<uint8_t> writeDatosAGuardar(const DatosAGuardar& d) {
    // Ids follow the runtime's serializer: one counter for objects and libraries; an object
    // gets its id when first referenced and is written in that order (breadth first); a
    // string gets its id when written inline, so the heroes' names come after the heroes.
    const int32_t inventoryId = FIRST_MEMBER_ID, artifactsId = FIRST_MEMBER_ID + 1,
                  listId = FIRST_MEMBER_ID + 2, disponibleId = FIRST_MEMBER_ID + 3,
                  itemsId = FIRST_MEMBER_ID + 4, firstHeroId = FIRST_MEMBER_ID + 5;
    // With three heroes the fixed objects have ids 3 to 7, the heroes 8 to 10, and the first name
    // gets 11.
    const auto heroes = static_cast<int32_t>(d.charData.size());
    const int32_t capacity = listCapacityFor(d.charData.size());
    const std::string listType = listTypeName();

    Writer w;
    w.u8(SerializedStreamHeader);
    w.i32(ROOT_ID);
    w.i32(-1);  // header id
    w.i32(1);   // major version
    w.i32(0);   // minor version

    // Has to precede the root record, because a class record may only name a library that is
    // already defined; the reader enforces this.
    w.u8(BinaryLibrary);
    w.i32(LIBRARY_ID);
    w.string(SAVE_LIBRARY_NAME);

    w.u8(ClassWithMembersAndTypes);
    w.i32(ROOT_ID);
    w.string("DatosAGuardar");
    w.i32(static_cast<int32_t>(std::size(DATOS_MEMBERS)));
    for (const char* m : DATOS_MEMBERS) w.string(m);
    // One kind per entry of DATOS_MEMBERS, in the same order.
    for (uint8_t t : {BtPrimitive, BtPrimitive, BtPrimitiveArray, BtPrimitiveArray, BtSystemClass,
                      BtPrimitiveArray, BtPrimitive, BtPrimitive})
        w.u8(t);
    // The extra type information, again in member order: a primitive type for each primitive or
    // primitive array, and for charData the name of the list class in its place.
    w.u8(PtInt32);
    w.u8(PtInt32);
    w.u8(PtInt32);
    w.u8(PtInt32);
    w.string(listType);
    w.u8(PtBoolean);
    w.u8(PtInt32);
    w.u8(PtBoolean);
    w.i32(LIBRARY_ID);
    // The values in member order. Primitives stand bare, while the arrays and the list are
    // references to records that follow in the order of their ids, 3 to 7.
    w.i32(d.gold);
    w.i32(d.perlas);
    w.reference(inventoryId);
    w.reference(artifactsId);
    w.reference(listId);
    w.reference(disponibleId);
    w.i32(d.languageSelection);
    w.boolean(d.languageSaved);

    w.int32Array(inventoryId, d.inventory);
    w.int32Array(artifactsId, d.artifacts);

    // A system class, so no library id comes between its member types and its values.
    w.u8(SystemClassWithMembersAndTypes);
    w.i32(listId);
    w.string(listType);
    w.i32(static_cast<int32_t>(std::size(LIST_MEMBERS)));
    for (const char* m : LIST_MEMBERS) w.string(m);
    w.u8(BtClass);
    w.u8(BtPrimitive);
    w.u8(BtPrimitive);
    // The member's type is the array, hence the brackets; the array record further down names its
    // element type without them.
    w.string("CharaterSave[]");
    w.i32(LIBRARY_ID);
    w.u8(PtInt32);
    w.u8(PtInt32);
    w.reference(itemsId);
    w.i32(heroes);
    w.i32(heroes);  // _version: one change per Add

    // Its id, 6, lies between the list's 5 and the item array's 7, so it is written between them.
    w.booleanArray(disponibleId, d.isDisponible);

    w.u8(BinaryArray);
    w.i32(itemsId);
    w.u8(0);   // single
    w.i32(1);  // rank
    w.i32(capacity);
    w.u8(BtClass);
    w.string("CharaterSave");
    w.i32(LIBRARY_ID);
    // The heroes are referred to before they are defined; their records follow this array.
    for (int32_t i = 0; i < heroes; ++i) w.reference(firstHeroId + i);
    // Fills up to the capacity declared above, so five heroes in eight slots leave a run of three.
    // A reader expects exactly capacity elements.
    w.nulls(capacity - heroes);

    NameIds nameIds{.next = firstHeroId + heroes};
    for (int32_t i = 0; i < heroes; ++i) {
        // The first hero carries the member names and types; the later ones name its id and add
        // only their values. With no heroes the class is never described.
        if (i == 0) {
            w.u8(ClassWithMembersAndTypes);
            w.i32(firstHeroId);
            w.string("CharaterSave");
            w.i32(static_cast<int32_t>(std::size(CHARA_MEMBERS)));
            for (const char* m : CHARA_MEMBERS) w.string(m);
            w.u8(BtString);
            // Ten primitives after the string make up the eleven entries of CHARA_MEMBERS; their
            // types are nine Int32 and one Boolean.
            for (int k = 0; k < 10; ++k) w.u8(BtPrimitive);
            for (int k = 0; k < 9; ++k) w.u8(PtInt32);
            w.u8(PtBoolean);
            w.i32(LIBRARY_ID);
        } else {
            w.u8(ClassWithId);
            w.i32(firstHeroId + i);
            w.i32(firstHeroId);  // the first record's member types
        }
        writeCharaterValues(w, d.charData[i], nameIds);
    }

    w.u8(MessageEnd);
    // The explicit move matters: bytes is a member of a local object, so a plain return would copy
    // it.
    return std::move(w.bytes);
}

// A Reader serves one read, since its position, maps and counters are never reset. The result
// holds its own copies and does not depend on bytes afterwards.
DatosAGuardar readDatosAGuardar(std::span<const uint8_t> bytes) {
    return Reader(bytes).read();
}
