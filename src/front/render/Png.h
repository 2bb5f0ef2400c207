#pragma once
// PNG files of frames, written fast enough for a screenshot every frame: the rows are
// filtered and deflated in a few bands at once, joined into one zlib stream.
#include <string>

struct SDL_Surface;

namespace front {

// Writes the surface (any 24- or 32-bit RGB format) as an 8-bit RGB PNG. Returns an error
// text, or "" on success.
std::string writePng(const std::string& path, const SDL_Surface* surface);

}  // namespace front
