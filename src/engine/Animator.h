#pragma once
// Animation state machines: named states, cross-fades with a transition length. The front
// end turns the current state and its age into motion; the game reads the state back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Animator : public Component {
public:
    explicit Animator(std::vector<std::string> states = {}, std::string initial = {});
    std::vector<std::string> states;

    // Unknown states are reported in the log and change nothing, as the original engine does.
    void crossFade(const std::string& state, float transition);
    void crossFade(int32_t stateHash, float transition);
    static int32_t stringToHash(const std::string& state);

    const std::string& current() const { return m_current; }
    const std::string& previous() const { return m_previous; }
    float stateTime() const { return m_stateTime; }    // seconds since the state began
    float transition() const { return m_transition; }  // length of the last cross-fade
    int crossFadeCount() const { return m_count; }
    bool hasState(const std::string& s) const;

protected:
    void engineStep() override;

private:
    std::string m_current, m_previous;
    float m_stateTime = 0, m_transition = 0;
    int m_count = 0;
};

}  // namespace engine
