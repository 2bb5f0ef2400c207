/*
 * Turns a surface into RGB rows, compresses them in up to eight horizontal bands at once, and
 * writes the joined result as a PNG file. The threads need no lock: they only read the surface,
 * and each writes to its own Band. All are joined before the bands are put together in row order,
 * under one zlib header and one checksum. The file is opened only once the whole image is ready in
 * memory.
 */
#include "front/render/Png.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fmt/core.h>

namespace front {

namespace {

// Rows y0 up to but not including y1. adler and rawSize describe the filtered bytes before
// compression, which writePng needs to join the checksums. ok stays false unless compression ran
// to its end.
struct Band {
    int y0 = 0, y1 = 0;
    std::vector<unsigned char> out;
    uLong adler = 1;
    uLong rawSize = 0;
    bool ok = false;
};

// Filters rows y0..y1 ("up": each byte minus the one above, which turns repeated rows into
// zeros) and deflates them. A band that is not the last ends on a byte boundary without
// closing the stream, so the bands join into one.
void compressBand(const SDL_Surface* s, Band& b, bool last) {
    const SDL_PixelFormat* f = s->format;
    const int w = s->w, bpp = f->BytesPerPixel;
    // Each row takes three bytes per pixel and one for the filter type: 64 rows of 100 pixels need
    // 64 * 301 = 19,264 bytes.
    std::vector<unsigned char> raw(size_t(b.y1 - b.y0) * (size_t(w) * 3 + 1));
    std::vector<unsigned char> row(size_t(w) * 3), above(size_t(w) * 3);
    auto slow = [&](int y, unsigned char* dst) {
        const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < w; ++x, p += bpp) {
            Uint32 v = 0;
            std::memcpy(&v, p, size_t(std::min(bpp, 4)));
            // On a big-endian machine the three copied bytes land in the high end of v, so they
            // are shifted down to where SDL_GetRGB expects them.
            if (bpp == 3 && SDL_BYTEORDER == SDL_BIG_ENDIAN) v >>= 8;
            SDL_GetRGB(v, f, dst + x * 3, dst + x * 3 + 1, dst + x * 3 + 2);
        }
    };
    // Both formats hold red, green and blue in the low 24 bits in that order, so shifts are
    // enough: 0xFF102030 gives 0x10, 0x20, 0x30. Any other format goes pixel by pixel through
    // SDL_GetRGB.
    const bool fast = f->format == SDL_PIXELFORMAT_ARGB8888 || f->format == SDL_PIXELFORMAT_RGB888;
    auto rgb = [&](int y, unsigned char* dst) {
        if (!fast) return slow(y, dst);
        const auto* p = reinterpret_cast<const Uint32*>(
            static_cast<const unsigned char*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 v = p[x];
            dst[x * 3] = (unsigned char)(v >> 16);
            dst[x * 3 + 1] = (unsigned char)(v >> 8);
            dst[x * 3 + 2] = (unsigned char)v;
        }
    };
    // The row above belongs to the previous band but is converted again here, so the filter works
    // across the seam without waiting for that band.
    if (b.y0 > 0) rgb(b.y0 - 1, above.data());
    unsigned char* o = raw.data();
    for (int y = b.y0; y < b.y1; ++y) {
        rgb(y, row.data());
        *o++ = 2;
        // The image's first row has nothing above it and is stored as it is. Elsewhere the
        // difference wraps at 256: 5 below 10 is stored as 251, and a reader adding 10 gets 5
        // again.
        const bool top = y == 0;
        for (size_t i = 0; i < row.size(); ++i)
            o[i] = (unsigned char)(row[i] - (top ? 0 : above[i]));
        o += row.size();
        std::swap(row, above);
    }
    b.rawSize = uLong(raw.size());
    b.adler = adler32(1, raw.data(), uInt(raw.size()));

    z_stream z{};
    // Negative window bits ask for raw deflate data without header or checksum; writePng adds
    // those once for all the bands.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // deflate is called just once, so the buffer must hold the whole result, including the marker
    // a sync flush adds.
    b.out.resize(deflateBound(&z, uLong(raw.size())) + 16);
    z.next_in = raw.data();
    z.avail_in = uInt(raw.size());
    z.next_out = b.out.data();
    z.avail_out = uInt(b.out.size());
    int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    b.ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    b.out.resize(b.out.size() - z.avail_out);
    deflateEnd(&z);
}

void put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back((unsigned char)(x >> s));
}

// The CRC covers the type and the data but not the length, so start is taken after the length is
// written.
void chunk(std::vector<unsigned char>& file, const char* type, const unsigned char* data,
           size_t n) {
    put32(file, uint32_t(n));
    size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data, data + n);
    put32(file, uint32_t(crc32(0, file.data() + start, uInt(n + 4))));
}

}  // namespace

std::string writePng(const std::string& path, const SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0 ||
        (s->format->BytesPerPixel != 3 && s->format->BytesPerPixel != 4))
        return "no frame to write";
    const int h = s->h;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    int n = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // A band gets at least 64 rows unless the image itself is shorter. 200 rows give 3 bands: 0 to
    // 66, 66 to 133 and 133 to 200.
    n = std::max(1, std::min(n, h / 64));
    std::vector<Band> bands(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bands[size_t(i)].y0 = h * i / n;
        bands[size_t(i)].y1 = h * (i + 1) / n;
    }
    std::vector<std::thread> workers;
    // The threads hold references into bands, so it must not be resized before they are joined.
    // The calling thread does band 0 itself.
    for (int i = 1; i < n; ++i)
        workers.emplace_back(compressBand, s, std::ref(bands[size_t(i)]), i == n - 1);
    compressBand(s, bands[0], n == 1);
    for (auto& t : workers) t.join();

    std::vector<unsigned char> idat{0x78, 0x01};
    uLong adler = 1;
    for (const Band& b : bands) {
        if (!b.ok) return "cannot compress the frame";
        idat.insert(idat.end(), b.out.begin(), b.out.end());
        // Gives the checksum of all the filtered bytes without reading them again. It depends on
        // order, so the bands must be taken from top to bottom.
        adler = adler32_combine(adler, b.adler, z_off_t(b.rawSize));
    }
    put32(idat, uint32_t(adler));

    std::vector<unsigned char> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, uint32_t(s->w));
    put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no interlace
    chunk(file, "IHDR", ihdr.data(), ihdr.size());
    chunk(file, "IDAT", idat.data(), idat.size());
    chunk(file, "IEND", nullptr, 0);

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return fmt::format("cannot write {}: {}", path, std::strerror(errno));
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first in the expression so that it runs even after a short write; it can also
    // report an error from buffered data.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) return fmt::format("cannot write {}: {}", path, std::strerror(errno));
    return "";
}

}  // namespace front
