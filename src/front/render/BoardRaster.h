#pragma once
// The board's flat layer drawn by the processor, for SDL's software renderer. SDL fills a
// textured triangle at about 20 ns a pixel whatever its blend or colour, so the tiles, ground
// and backdrop in perspective cost 25 ms at 1080x1920 when the camera frames the board again,
// and 2-5 ms where the move markers come and go. Here the same triangles (the same vertices,
// texture coordinates interpolated alike across each, nearest texels, SDL's blend) are filled
// span by span straight into the layer's pixels (a streaming texture, which SDL's software
// renderer lends without a copy). Edges follow a top-left rule in sixteenths of a pixel, so
// two triangles sharing an edge never both draw a pixel of it; a pixel's texel depends on the
// pixel alone, so a part drawn again matches the whole.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "front/render/DrawList.h"

namespace front {

class BoardRaster {
public:
    // A picture's pixels, for commands of that texture id; a copy is kept as ARGB8888.
    void addPicture(uint64_t textureId, SDL_Surface* picture);
    // Whether every command of the list can be drawn here: a picture it knows (or none), one
    // colour for all of a command's corners, blended or copied.
    bool canDraw(const DrawList& list) const;
    // Draws the commands touching each rectangle, over `fill`, into pixels of the list's
    // size laid out as ARGB8888 (or RGB888), `pitch` bytes a row. Returns the commands drawn,
    // once for each rectangle. Many pixels (the whole board) are drawn in bands of rows on up to
    // four threads.
    int draw(const DrawList& list, const std::vector<SDL_Rect>& rects, SDL_Color fill,
             void* pixels, int pitch);
    // The same into a streaming texture of the list's size, locked for it; -1 if it cannot be
    // locked (nothing drawn).
    int draw(const DrawList& list, const std::vector<SDL_Rect>& rects, SDL_Color fill,
             SDL_Texture* streaming);

private:
    struct Picture {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        bool opaque = true;
    };
    void drawCommand(const DrawList& list, const DrawCmd& c, const Picture* pic,
                     const SDL_Rect& clip, uint8_t* px, int pitch);
    // The picture with a colour multiplied in (an empty one when there is no such picture).
    const Picture& tinted(uint64_t textureId, SDL_Color k);
    struct Tinted {
        uint64_t source = 0;
        Picture picture;
    };
    std::unordered_map<uint64_t, Picture> m_pictures;
    std::unordered_map<uint64_t, Tinted> m_tinted;
    std::vector<const Picture*> m_drawing;  // each command's, while drawing
};

}  // namespace front
