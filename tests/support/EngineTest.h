#pragma once
// What the engine tests share: a world stepped at 60 frames per second and a vector check.
#include <gtest/gtest.h>

#include "engine/World.h"

namespace testing_support {

constexpr float kFrame = 1.0f / 60.0f;

struct EngineWorld {
    engine::World world;
    EngineWorld() { world.log.setEcho(false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step({}, kFrame);
    }
};

inline void expectNear(const engine::Vec3& a, const engine::Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace testing_support
