/*
 * Keeps written lines until clear(), echoes them to stderr while echo is on, and tracks how many
 * takeNew has handed out.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::write(const std::string& line) {
    m_lines.push_back(line);
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> out(m_lines.begin() + long(m_taken), m_lines.end());
    // Without this, the next call would return the same lines again.
    m_taken = m_lines.size();
    return out;
}

bool Log::contains(const std::string& line) const {
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

}  // namespace engine
