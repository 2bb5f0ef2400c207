// Any text in place of one file of a small catalogue must load or be listed as errors and
// warnings; nothing else (a crash, an exception out of the loader, a hang). The first byte
// picks the file, the rest is its text; the other files are the test fixture's.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "state/catalogue/Catalogue.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"words.json",   "settings.json", "prefabs.json",
                              "spells.json",  "items.json",    "heroes.json",
                              "enemies.json", "levels.json",   "sections.json"};

struct Dir {
    std::string path;
    std::vector<std::string> originals;
    Dir() {
        path = (fs::temp_directory_path() / ("triad_fuzz_catalogue_" + std::to_string(getpid())))
                   .string();
        fs::remove_all(path);
        fs::copy(std::string(TRIAD_SOURCE_CONTENT) + "/../tests/fixtures/catalogue", path,
                 fs::copy_options::recursive);
        for (const char* f : kFiles) {
            std::ifstream in(path + "/" + f, std::ios::binary);
            originals.emplace_back(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        }
    }
    ~Dir() { fs::remove_all(path); }
    void put(size_t file, const char* data, size_t size) const {
        std::ofstream(path + "/" + kFiles[file], std::ios::binary | std::ios::trunc)
            .write(data, std::streamsize(size));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Dir dir;
    if (size == 0) return 0;
    const size_t file = data[0] % std::size(kFiles);
    dir.put(file, reinterpret_cast<const char*>(data + 1), size - 1);
    ContentReport r = checkCatalogue(dir.path);
    // A catalogue that checks clean loads, and one with errors does not.
    bool loaded = true;
    try {
        loadCatalogue(dir.path);
    } catch (const ContentError&) {
        loaded = false;
    }
    if (loaded != r.errors.empty()) std::abort();
    const std::string& original = dir.originals[file];
    dir.put(file, original.data(), original.size());
    return 0;
}
