/*
 * Keeps track of which named state is playing, which one it came from and how long it has run. A
 * fade request, by name or by hash, only swaps this record and restarts the clock that engineStep
 * then advances each step.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

Animator::Animator(std::vector<std::string> s, std::string initial)
    : states(std::move(s)), m_current(std::move(initial)) {
    if (m_current.empty() && !states.empty()) m_current = states.front();
    moveWithEngine();
}

bool Animator::hasState(const std::string& s) const {
    return std::find(states.begin(), states.end(), s) != states.end();
}

void Animator::crossFade(const std::string& state, float transition) {
    // An unknown name is logged and returns before any field changes, so the running state and its
    // time carry on.
    if (!hasState(state)) {
        world().log.write("Animator.CrossFade: State could not be found: " + state + " (" +
                          object().name + ")");
        return;
    }
    m_previous = m_current;
    m_current = state;
    m_stateTime = 0;
    m_transition = transition;
    ++m_count;
}

void Animator::crossFade(int32_t hash, float transition) {
    // Hashes can't be reversed, so each state's name is hashed until one matches; on a collision
    // the earlier state wins.
    for (auto& s : states)
        if (stringToHash(s) == hash) return crossFade(s, transition);
    world().log.write("Animator.CrossFade: State could not be found: #" + std::to_string(hash) +
                      " (" + object().name + ")");
}

int32_t Animator::stringToHash(const std::string& state) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Bytes are read as unsigned because a sign-extended one, from 0x80 up, would change the hash.
    for (unsigned char c : state) h = (h ^ c) * 16777619u;
    return int32_t(h);
}

void Animator::engineStep() {
    m_stateTime += world().time.deltaTime;
}

}  // namespace engine
