#pragma once
// A world for tests: fixed 60 frames per second, a temporary data folder, no log echo.
#include <filesystem>
#include <string>

#include "engine/World.h"
#include "state/Records.h"
#include "state/catalogue/Catalogue.h"

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct TestWorld {
    engine::World world;
    TempDir data;
    explicit TestWorld(bool echoLog = false) {
        world.log.setEcho(echoLog);
        world.platform.dataFolder = data.path();
        world.platform.services = "scripted";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step({}, 1.0f / 60.0f);
    }
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
};

// A catalogue of a few heroes, enemies, items, spells, words and levels, small enough that a
// test can see every entry.
Catalogue smallCatalogue(int heroes = 4, int levels = 5);

}  // namespace testing_support
