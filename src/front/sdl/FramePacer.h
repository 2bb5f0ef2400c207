#pragma once
// How fast the window draws, and the wait between frames.
#include <chrono>

namespace front {

// Frames per second the window aims at: the rate the game asks for (60 when it asks for none)
// is the upper bound, lowered by the player's cap (0: none) and by the display's refresh, as a
// phone's engine does; a display that reports no refresh (0) is taken as 60 Hz.
int paceFps(int gameRate, int playerCap, int displayRefresh);

// Whether a present that waits for the display's refresh paces the frames by itself: only
// when no lower rate is wanted than the display's (otherwise every other refresh is skipped by
// waiting), and only when the refresh is known.
bool vsyncPaces(bool vsync, int fps, int displayRefresh);

// Sleeps until each frame is due, on a steady schedule: a late frame does not make the next one
// early, and a frame that fell far behind starts the schedule again.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Call once per frame after presenting; `presentWaited` when vsync already paced it.
    void wait(int fps, bool presentWaited);

private:
    Clock::time_point m_next{};
    bool m_started = false;
};

}  // namespace front
