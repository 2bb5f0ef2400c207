#pragma once
// What an X window shows, read back from the X server: a new RGB24 surface the caller frees,
// or nullptr when the window is not on X.
struct SDL_Window;
struct SDL_Surface;

namespace testing_support {

SDL_Surface* xWindowPixels(SDL_Window* window);

}  // namespace testing_support
