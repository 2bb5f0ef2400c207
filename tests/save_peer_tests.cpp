// The save file against the runtime's own serializer (mono), compiled from tests/peer/Peer.cs
// at test time into an assembly named like our library. Skipped when mono or mcs is missing.
// Cases:
// - the peer reads files our writer wrote and finds the same values;
// - files the peer writes load here: spare list capacity, one name string shared by two
//   records, a list made with room for 300 (a long null run) and a null name;
// - our bytes equal the peer's for the same graph, for lists of 0 to 17 heroes, with UTF-8
//   and equal and empty names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "state/save/Nrbf.h"

namespace fs = std::filesystem;

namespace {

std::string quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The same text the peer's "show" writes.
std::string text(const DatosAGuardar& d) {
    std::ostringstream s;
    s << "gold " << d.gold << "\nperlas " << d.perlas << "\ninventory";
    for (int32_t v : d.inventory) s << ' ' << v;
    s << "\nartifacts";
    for (int32_t v : d.artifacts) s << ' ' << v;
    s << '\n';
    for (const CharaterSave& c : d.charData)
        s << "hero " << c.id << ' ' << c.level << ' ' << c.exp << ' ' << c.critical << ' ' << c.hit
          << ' ' << c.armor << ' ' << c.stamina << ' ' << c.intellect << ' ' << c.skills << ' '
          << (c.buyed ? 1 : 0) << ' ' << c.name << '\n';
    s << "isDisponible";
    for (bool b : d.isDisponible) s << (b ? " 1" : " 0");
    s << "\nlanguageSelection " << d.languageSelection << "\nlanguageSaved "
      << (d.languageSaved ? 1 : 0) << '\n';
    return s.str();
}

DatosAGuardar graph(int heroes) {
    DatosAGuardar d;
    d.gold = 2147483647;
    d.perlas = -3;
    d.inventory = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44};
    d.artifacts = {0, 12, 0};
    for (int i = 0; i < heroes; ++i)
        d.charData.emplace_back(i % 5 == 1 ? "Zoë Ñandú" : "Hero" + std::to_string(i % 3), i + 1,
                                1 + i, 100 * i, i, -i, 3, 4, 5, i % 4, i % 2 == 1);
    d.isDisponible = {true, false, true};
    d.languageSelection = 1;
    d.languageSaved = true;
    return d;
}

class SavePeer : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline fs::path exe;
    static inline std::string skip;

    static void SetUpTestSuite() {
        if (!onPath("mono") || !onPath("mcs")) {
            skip = "mono or mcs is not installed (scripts/deps installs mono-runtime, mono-mcs)";
            return;
        }
        dir = fs::temp_directory_path() / ("triad_save_peer_" + std::to_string(getpid()));
        fs::create_directories(dir);
        exe = dir / "TriadTactics.exe";
        std::string compile = "mcs -nologo -out:" + quote(exe) + " " +
                              quote(fs::path(TRIAD_TEST_DIR) / "peer" / "Peer.cs") + " >" +
                              quote(dir / "mcs.log") + " 2>&1";
        if (std::system(compile.c_str()) != 0) skip = "mcs failed: " + readText(dir / "mcs.log");
    }
    static void TearDownTestSuite() {
        if (!dir.empty()) fs::remove_all(dir);
    }
    void SetUp() override {
        if (!skip.empty()) GTEST_SKIP() << skip;
    }

    // Runs the peer; its stdout goes to the returned text.
    static std::string peer(const std::string& args) {
        fs::path out = dir / "peer.out";
        std::string cmd = "mono " + quote(exe) + " " + args + " >" + quote(out) + " 2>&1";
        int rc = std::system(cmd.c_str());
        std::string output = readText(out);
        EXPECT_EQ(rc, 0) << cmd << "\n" << output;
        return output;
    }
};

}  // namespace

TEST_F(SavePeer, assembly_is_named_like_our_library) {
    EXPECT_EQ(peer("name"), std::string(SAVE_LIBRARY_NAME) + "\n");
}

TEST_F(SavePeer, peer_reads_what_we_write) {
    for (int heroes : {0, 1, 5, 12}) {
        SCOPED_TRACE(heroes);
        DatosAGuardar d = graph(heroes);
        writeBytes(dir / "ours.dat", writeDatosAGuardar(d));
        peer("show " + quote(dir / "ours.dat") + " " + quote(dir / "ours.txt"));
        EXPECT_EQ(readText(dir / "ours.txt"), text(d));
    }
}

TEST_F(SavePeer, we_read_what_peer_writes) {
    for (const char* kind : {"spare", "shared", "roomy"}) {
        SCOPED_TRACE(kind);
        fs::path file = dir / (std::string(kind) + ".dat");
        peer(std::string(kind) + " " + quote(file));
        std::vector<uint8_t> bytes = readBytes(file);
        DatosAGuardar d = readDatosAGuardar(bytes);
        EXPECT_EQ(text(d), readText(file.string() + ".txt"));
        if (std::string(kind) == "shared") {
            EXPECT_EQ(d.charData[3].name, d.charData[1].name);
        }
    }
}

TEST_F(SavePeer, our_bytes_equal_the_peers) {
    std::vector<DatosAGuardar> graphs;
    for (int heroes : {0, 1, 3, 4, 5, 8, 9, 17}) graphs.push_back(graph(heroes));
    DatosAGuardar empties = graph(6);
    empties.charData[2].name = "";
    empties.charData[4].name = "";
    empties.inventory.clear();
    empties.isDisponible.clear();
    graphs.push_back(empties);
    // Runs of empty names, each after a different string than the one it refers to.
    DatosAGuardar runs = graph(7);
    for (int i : {0, 2, 3, 5}) runs.charData[i].name = "";
    graphs.push_back(runs);
    for (size_t i = 0; i < graphs.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> ours = writeDatosAGuardar(graphs[i]);
        writeBytes(dir / "ours.dat", ours);
        peer("rebuild " + quote(dir / "ours.dat") + " " + quote(dir / "theirs.dat"));
        std::vector<uint8_t> theirs = readBytes(dir / "theirs.dat");
        ASSERT_EQ(ours.size(), theirs.size());
        size_t diff = 0;
        while (diff < ours.size() && ours[diff] == theirs[diff]) ++diff;
        EXPECT_EQ(diff, ours.size()) << "first difference at offset " << diff;
    }
}
