#pragma once
// Decoders behind Imaging::Picture. Each takes the whole file in memory and
// fills a premultiplied 0xAARRGGBB top-down image, or answers false. They
// check the header's size against the kit's limits before decoding pixels and
// never let a decoder error escape as a crash or an exception.

#include "platform/imaging/Picture.h"

namespace Imaging {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Whether a header size is one the kit accepts.
inline bool SizeAllowed(uint64_t width, uint64_t height)
{
    return width >= 1 && height >= 1 && width <= static_cast<uint64_t>(MaxSide) &&
           height <= static_cast<uint64_t>(MaxSide) && width * height <= MaxPixels;
}

inline uint32_t Premultiply(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    if (a != 255) {
        b = (b * a + 127) / 255;
        g = (g * a + 127) / 255;
        r = (r * a + 127) / 255;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeJpeg2000(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out);

} // namespace Imaging
