#pragma once
// Helpers of the imaging tests: the third-party image corpora, a scratch
// folder, and small pictures encoded with the real encoders.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestImages {

// A file of the third-party source tree, as a wine path (Z:\...).
std::wstring Corpus(const char* relative);
std::vector<std::wstring> CorpusFolder(const char* relative, const wchar_t* pattern);

// A per-process scratch folder, removed with its files at exit.
std::wstring Scratch(const wchar_t* name);
void WriteFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::wstring& path);

// Straight (not premultiplied) 0xAARRGGBB pixels, rows top-down.
struct Rgba {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

std::vector<uint8_t> EncodePng(const Rgba& image);
// Palette GIF: pixels index the palette (0xRRGGBB each); transparent < 0 for none.
std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<uint8_t>& indexes,
                               const std::vector<uint32_t>& palette, int transparent,
                               bool interlaced);
// Lossless JPEG 2000 of the image (3 components, or 4 with alpha): a raw
// codestream or, with boxed set, a JP2 file; in square tiles of tileSide
// pixels (at least 2), or one tile for 0.
std::vector<uint8_t> EncodeJpeg2000(const Rgba& image, bool withAlpha, bool boxed, int tileSide = 0);
// 24-bit bottom-up BMP.
std::vector<uint8_t> EncodeBmp(const Rgba& image);

inline uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    auto ch = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

} // namespace TestImages
