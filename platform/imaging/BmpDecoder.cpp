/*
 * Turns a BMP file held in memory into an opaque top-down 32-bit image. The header fields are read
 * and checked for format, size and extent first; only then does GDI convert the stored bits into a
 * DIB section, whose pixels are copied out. A failed check or GDI call answers false, and the
 * output is written only after the conversion has succeeded.
 */
#include "platform/imaging/Decoders.h"

#include "platform/gdi/GdiHandles.h"

#include <cstring>

namespace Imaging {

namespace {

// Copies bytes because header fields may be unaligned (the width sits at offset 18); the result is
// little-endian only because the host is.
template <class T>
T ReadLE(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// The header is checked here; GDI converts the bits. Every byte GDI may read
// (header, masks, colour table and bits) is first proven to lie in the file.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out)
{
    constexpr size_t FileHeader = 14;
    // Guarantees 54 bytes, so the fixed-offset reads below, the last ending at byte 50, stay
    // inside the file.
    if (size < FileHeader + sizeof(BITMAPINFOHEADER))
        return false;
    const uint32_t bitsOffset = ReadLE<uint32_t>(data + 10);
    const uint32_t headerSize = ReadLE<uint32_t>(data + FileHeader);
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 1024 ||
        bitsOffset < FileHeader + headerSize || bitsOffset >= size)
        return false;
    const int32_t width = ReadLE<int32_t>(data + 18);
    const int32_t rawHeight = ReadLE<int32_t>(data + 22);
    const uint16_t planes = ReadLE<uint16_t>(data + 26);
    const uint16_t bitCount = ReadLE<uint16_t>(data + 28);
    const uint32_t compression = ReadLE<uint32_t>(data + 30);
    const uint32_t imageSize = ReadLE<uint32_t>(data + 34);
    const uint32_t colorsUsed = ReadLE<uint32_t>(data + 46);
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (rawHeight == INT32_MIN || width <= 0 || planes != 1)
        return false;
    const uint32_t height = static_cast<uint32_t>(rawHeight < 0 ? -rawHeight : rawHeight);
    if (!SizeAllowed(static_cast<uint32_t>(width), height))
        return false;

    uint64_t tableBytes = 0;
    uint64_t bitsBytes = 0;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    switch (compression) {
    case BI_RGB:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            return false;
        bitsBytes = stride * height;
        break;
    case BI_BITFIELDS:
        if (bitCount != 16 && bitCount != 32)
            return false;
        if (headerSize == sizeof(BITMAPINFOHEADER))
            tableBytes = 12;
        bitsBytes = stride * height;
        break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length data has no length computable from the dimensions, so the header must state
        // one.
        if ((compression == BI_RLE8 ? 8 : 4) != bitCount || rawHeight < 0 || imageSize == 0)
            return false;
        bitsBytes = imageSize;
        break;
    default:
        return false;
    }
    if (bitCount <= 8) {
        const uint32_t maxColors = 1u << bitCount;
        if (colorsUsed > maxColors)
            return false;
        tableBytes = 4ull * (colorsUsed ? colorsUsed : maxColors);
    }
    // The subtraction cannot wrap, since bitsOffset was checked to be below size.
    if (FileHeader + headerSize + tableBytes > bitsOffset || bitsBytes > size - bitsOffset)
        return false;

    Gdi::UniqueDC dc(::CreateCompatibleDC(nullptr));
    if (!dc)
        return false;
    void* bits = nullptr;
    Gdi::UniqueBitmap dib = Gdi::CreateTopDownDib(dc.get(), width, static_cast<int>(height), &bits);
    if (!dib)
        return false;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(data + FileHeader);
    // GDI takes the row order from the file's own header, so bottom-up and top-down files both
    // arrive top-down.
    if (::SetDIBits(dc.get(), dib.get(), 0, height, data + bitsOffset, info, DIB_RGB_COLORS) !=
        static_cast<int>(height))
        return false;
    ::GdiFlush();
    out.width = width;
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width) * height);
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    // A bitmap file carries no transparency: every pixel is opaque.
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = src[i] | 0xFF000000u;
    return true;
}

} // namespace Imaging
