// Animators, nav agents, sound sources and particles:
// - animator: cross-fade by name or hash, previous state, transition, state age; an unknown
//   state is logged and changes nothing; every cross-fade counts, the same state included
// - nav agent: velocity is non-zero exactly while it walks, from the frame the destination is
//   set; it covers speed x time on the ground plane and stops on the destination; a disabled
//   agent does not move and reports no velocity
// - sound: one-shots and plays are recorded for the front end and the dump, stops only for
//   the front end; play on start
// - particles: play, stop, a set duration ends them
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/Particles.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;
using testing_support::expectNear;
using testing_support::kFrame;

TEST(EngineAnimator, CrossFadesToNamedStates) {
    EngineWorld t;
    Object& model = t.world.create("model");
    auto& anim =
        model.add<Animator>(std::vector<std::string>{"IDLE", "WALK", "CAST", "DIE", "HIT"});
    EXPECT_EQ(anim.current(), "IDLE");
    EXPECT_EQ(anim.crossFadeCount(), 0);

    t.frames(3);
    EXPECT_NEAR(anim.stateTime(), 3 * kFrame, 1e-6f);
    anim.crossFade("WALK", 0.25f);
    EXPECT_EQ(anim.current(), "WALK");
    EXPECT_EQ(anim.previous(), "IDLE");
    EXPECT_FLOAT_EQ(anim.transition(), 0.25f);
    EXPECT_EQ(anim.stateTime(), 0.0f);
    t.frames(6);
    EXPECT_NEAR(anim.stateTime(), 0.1f, 1e-5f);

    anim.crossFade(Animator::stringToHash("CAST"), 0.1f);
    EXPECT_EQ(anim.current(), "CAST");
    EXPECT_EQ(anim.crossFadeCount(), 2);
    anim.crossFade("CAST", 0.1f);
    EXPECT_EQ(anim.crossFadeCount(), 3);
    EXPECT_NE(Animator::stringToHash("CAST"), Animator::stringToHash("HIT"));

    t.world.log.takeNew();
    anim.crossFade("JUMP", 0.2f);
    anim.crossFade(12345, 0.2f);
    EXPECT_EQ(anim.current(), "CAST");
    EXPECT_EQ(anim.crossFadeCount(), 3);
    EXPECT_EQ(
        t.world.log.takeNew(),
        (std::vector<std::string>{"Animator.CrossFade: State could not be found: JUMP (model)",
                                  "Animator.CrossFade: State could not be found: #12345 (model)"}));

    // A window animator starts in the state it is given.
    auto& window =
        t.world.create("window").add<Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "CLOSE");
    EXPECT_EQ(window.current(), "CLOSE");
    EXPECT_TRUE(window.hasState("OPEN"));
    EXPECT_FALSE(window.hasState("SLIDE_R"));
}

namespace {

// Sets a destination in its frame handler at a given frame, as a combatant's move does.
struct Mover : Component {
    NavAgent* agent = nullptr;
    uint64_t atFrame = 0;
    Vec3 to;
    void frame() override {
        if (world().time.frameCount == atFrame) agent->setDestination(to);
    }
};

// Reads the agent's velocity in its own frame handler, after the mover.
struct Watcher : Component {
    NavAgent* agent = nullptr;
    std::vector<uint64_t> movingFrames;
    void frame() override {
        if (glm::length(agent->velocity()) > 0) movingFrames.push_back(world().time.frameCount);
    }
};

}  // namespace

TEST(EngineNavAgent, VelocityIsNonZeroExactlyWhileWalking) {
    EngineWorld t;
    Object& hero = t.world.create("hero");
    hero.setPosition({0, 1, 0});
    auto& agent = hero.add<NavAgent>();
    agent.speed = 2;
    auto& mover = t.world.create("mover").add<Mover>();
    mover.agent = &agent;
    mover.atFrame = 3;
    mover.to = {3, 7, 4};  // 5 units away on the ground; its height is not walked to
    auto& watcher = t.world.create("watcher").add<Watcher>();
    watcher.agent = &agent;

    t.frames(3);
    EXPECT_TRUE(agent.walking());
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 1e-5f);
    // One second of walking covers speed x 1 s.
    t.frames(59);
    expectNear(hero.position(), {1.2f, 1, 1.6f}, 1e-3f);
    expectNear(agent.velocity(), {1.2f, 0, 1.6f});
    expectNear(hero.forward(), {0.6f, 0, 0.8f});
    EXPECT_NEAR(agent.remainingDistance(), 3.0f, 1e-3f);

    // 5 units at 2 per second: 150 steps, the first in frame 3, the last in frame 152.
    for (int f = 63; f <= 160; ++f) {
        t.frames(1);
        EXPECT_EQ(agent.walking(), glm::length(agent.velocity()) > 0) << "frame " << f;
    }
    expectNear(hero.position(), {3, 1, 4});
    EXPECT_FALSE(agent.walking());
    EXPECT_EQ(agent.velocity(), Vec3(0, 0, 0));
    // Frame handlers see it moving from the frame it was sent to the frame of its last step.
    ASSERT_FALSE(watcher.movingFrames.empty());
    EXPECT_EQ(watcher.movingFrames.front(), 3u);
    EXPECT_EQ(watcher.movingFrames.back(), 152u);
    EXPECT_EQ(watcher.movingFrames.size(), 150u);

    // Sent where it already stands, it does not walk.
    agent.setDestination({3, 0, 4});
    EXPECT_FALSE(agent.walking());
    EXPECT_EQ(agent.velocity(), Vec3(0, 0, 0));
}

TEST(EngineNavAgent, ADisabledAgentDoesNotMove) {
    EngineWorld t;
    Object& hero = t.world.create("hero");
    auto& agent = hero.add<NavAgent>();
    agent.enabled = false;
    agent.setDestination({5, 0, 0});
    t.frames(30);
    expectNear(hero.position(), {0, 0, 0});
    EXPECT_FALSE(agent.walking());
    EXPECT_EQ(agent.velocity(), Vec3(0, 0, 0));

    // Disabled while walking (a combatant dies): it stops where it is, at once.
    agent.enabled = true;
    agent.setDestination({5, 0, 0});
    t.frames(10);
    Vec3 stoppedAt = hero.position();
    EXPECT_GT(stoppedAt.x, 0.0f);
    agent.enabled = false;
    EXPECT_EQ(agent.velocity(), Vec3(0, 0, 0));
    EXPECT_FALSE(agent.walking());
    t.frames(30);
    expectNear(hero.position(), stoppedAt);
}

TEST(EngineSound, PlaysAreRecordedForTheFrontEndAndTheDump) {
    EngineWorld t;
    Object& audio = t.world.create("mySource");
    auto& src = audio.add<SoundSource>();
    src.volume = 0.5f;
    src.playOneShot("deathClip", 0.5f);
    src.playOneShot("");  // no clip, no sound
    src.clip = "music";
    src.play();
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    src.stop();  // already stopped
    EXPECT_FALSE(src.isPlaying());

    auto events = t.world.takeSounds();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].clip, "deathClip");
    EXPECT_EQ(events[0].source, "mySource");
    EXPECT_FLOAT_EQ(events[0].volume, 0.25f);
    EXPECT_FALSE(events[0].stop);
    EXPECT_EQ(events[1].clip, "music");
    EXPECT_TRUE(events[2].stop);
    EXPECT_TRUE(t.world.takeSounds().empty());
    EXPECT_EQ(t.world.takeSoundsForDump(), (std::vector<std::string>{"deathClip", "music"}));
    EXPECT_TRUE(t.world.takeSoundsForDump().empty());

    auto& onStart = t.world.create("ambience").add<SoundSource>();
    onStart.clip = "wind";
    onStart.playOnStart = true;
    EXPECT_TRUE(t.world.takeSounds().empty());
    t.frames(1);
    EXPECT_EQ(t.world.takeSoundsForDump(), std::vector<std::string>{"wind"});
}

TEST(EngineParticles, PlayStopAndDuration) {
    EngineWorld t;
    auto& fx = t.world.create("fx").add<ParticleSystem>();
    EXPECT_FALSE(fx.isPlaying());
    fx.play();
    t.frames(30);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_NEAR(fx.age(), 0.5f, 1e-5f);
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());

    fx.duration = 0.25f;
    fx.play();
    EXPECT_EQ(fx.age(), 0.0f);
    t.frames(14);
    EXPECT_TRUE(fx.isPlaying());
    t.frames(1);
    EXPECT_FALSE(fx.isPlaying());

    auto& burst = t.world.create("burst").add<ParticleSystem>();
    burst.playOnStart = true;
    t.frames(1);
    EXPECT_TRUE(burst.isPlaying());
}
