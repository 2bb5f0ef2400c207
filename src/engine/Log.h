#pragma once
#include <string>
#include <vector>

namespace engine {

// The game's diagnostic lines: written to stderr and kept, so tests and dumps can read them.
class Log {
public:
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return m_lines; }
    // Lines written since the previous call (what a dump reports).
    std::vector<std::string> takeNew();
    bool contains(const std::string& line) const;
    void setEcho(bool echo) { m_echo = echo; }
    void clear() {
        m_lines.clear();
        m_taken = 0;
    }

private:
    std::vector<std::string> m_lines;
    size_t m_taken = 0;
    bool m_echo = true;
};

}  // namespace engine
