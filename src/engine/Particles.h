#pragma once
// A particle effect: the front end emits and draws its particles while it plays.
#include <string>

#include "engine/Object.h"

namespace engine {

class ParticleSystem : public Component {
public:
    ParticleSystem() { moveWithEngine(); }
    std::string sprite;
    Color color = kWhite;
    float rate = 30;  // particles per second
    float lifetime = 0.8f;
    float speed = 1.5f;
    float size = 0.15f;  // world units (or canvas units under a canvas)
    float duration = 0;  // 0: plays until stopped
    bool playOnStart = false;
    void start() override {
        if (playOnStart) play();
    }
    void play() {
        m_playing = true;
        m_age = 0;
    }
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    float age() const { return m_age; }

protected:
    void engineStep() override;

private:
    bool m_playing = false;
    float m_age = 0;
};

}  // namespace engine
