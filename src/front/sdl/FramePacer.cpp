#include "front/sdl/FramePacer.h"

#include <algorithm>
#include <thread>

namespace front {

int paceFps(int gameRate, int playerCap, int displayRefresh) {
    int fps = gameRate > 0 ? gameRate : 60;
    if (playerCap > 0) fps = std::min(fps, playerCap);
    fps = std::min(fps, displayRefresh > 0 ? displayRefresh : 60);
    return std::clamp(fps, 1, 1000);
}

bool vsyncPaces(bool vsync, int fps, int displayRefresh) {
    return vsync && displayRefresh > 0 && fps >= displayRefresh;
}

void FramePacer::wait(int fps, bool presentWaited) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, fps)));
    const auto now = Clock::now();
    if (presentWaited || !m_started) {
        m_next = now + period;
        m_started = true;
        if (presentWaited) return;
    }
    // sleep_until sleeps on the monotonic clock to within tens of microseconds on Linux, with
    // no spinning, so a paced frame costs no processor time while it waits.
    if (m_next > now) std::this_thread::sleep_until(m_next);
    m_next += period;
    if (m_next < Clock::now() - period) m_next = Clock::now() + period;
}

}  // namespace front
