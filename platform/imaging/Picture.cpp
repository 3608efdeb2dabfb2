/*
 * Loads, scales and draws pictures kept as one vector of premultiplied 32-bit pixels. Load reads
 * the file and hands the bytes to LoadFromMemory, which picks a decoder by the leading bytes and
 * takes over its result only once it has been checked. Resample scales one axis at a time:
 * MakeTaps works out the weights for an axis and Blend applies them to each pixel. Draw copies the
 * pixels to a temporary DIB and lets AlphaBlend stretch it. An empty pixel vector is what marks a
 * picture as empty, so size, format and pixels change together.
 */
#include "platform/imaging/Picture.h"

#include "platform/gdi/GdiHandles.h"
#include "platform/imaging/Decoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Imaging {

namespace {

class UniqueFile {
public:
    explicit UniqueFile(HANDLE h) : m_h(h) {}
    ~UniqueFile()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    UniqueFile(const UniqueFile&) = delete;
    UniqueFile& operator=(const UniqueFile&) = delete;
    HANDLE get() const { return m_h; }
    bool ok() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

// Reads a regular disk file of at most MaxFileBytes.
bool ReadWholeFile(const wchar_t* path, std::vector<uint8_t>& out)
{
    // Sharing for reading only keeps others from opening the file for writing meanwhile, so the
    // size measured below holds for the read loop.
    UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok() || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > static_cast<LONGLONG>(MaxFileBytes))
        return false;
    out.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < out.size()) {
        DWORD got = 0;
        // ReadFile may deliver less than asked, hence the loop. Success with 0 bytes means the end
        // of the file and counts as a failure here, otherwise the loop would not end.
        if (!::ReadFile(file.get(), out.data() + done, static_cast<DWORD>(out.size() - done), &got,
                        nullptr) ||
            got == 0)
            return false;
        done += got;
    }
    return true;
}

// The length is passed in because a signature may contain zero bytes, as the JP2 one does, where
// strlen would stop.
bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t n)
{
    return size >= n && std::memcmp(data, magic, n) == 0;
}

// Filter taps of one axis: destination i takes count[i] weights from first[i].
struct AxisTaps {
    std::vector<int> first;
    std::vector<int> count;
    // Where the weights of destination i start in weight, which holds those of all destinations
    // back to back.
    std::vector<int> offset;
    std::vector<float> weight;
};

AxisTaps MakeTaps(int src, int dst)
{
    AxisTaps taps;
    taps.first.resize(dst);
    taps.count.resize(dst);
    taps.offset.resize(dst);
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        taps.offset[i] = static_cast<int>(taps.weight.size());
        if (dst < src) {
            // Shrinking: every source pixel weighs by the part of it that the
            // destination pixel covers.
            const double a = i * scale;
            // With src = 5 and dst = 2 the scale is 2.5: destination 0 covers 0 to 2.5 and takes
            // pixels 0, 1 and 2 with 1, 1 and 0.5, which the division by the sum turns into 0.4,
            // 0.4 and 0.2.
            const double b = (i + 1) * scale;
            const int s0 = static_cast<int>(std::floor(a));
            const int s1 = std::min(src, static_cast<int>(std::ceil(b)));
            double sum = 0;
            for (int s = s0; s < s1; ++s) {
                const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
                taps.weight.push_back(static_cast<float>(w));
                sum += w;
            }
            for (size_t k = taps.offset[i]; k < taps.weight.size(); ++k)
                taps.weight[k] = static_cast<float>(taps.weight[k] / sum);
            taps.first[i] = s0;
            taps.count[i] = s1 - s0;
        } else {
            // Growing (or same size): linear between the two nearest centres.
            const double centre = (i + 0.5) * scale - 0.5;
            // With src = 2 and dst = 4 the centres are -0.25, 0.25, 0.75 and 1.25. The outer two
            // are clamped to pixels 0 and 1; the inner two mix both pixels, the first of them 0.75
            // to 0.25.
            int s0 = static_cast<int>(std::floor(centre));
            double t = centre - s0;
            if (s0 < 0) {
                s0 = 0;
                t = 0;
            }
            if (s0 >= src - 1) {
                s0 = src - 1;
                t = 0;
            }
            taps.first[i] = s0;
            // A single tap also avoids naming a pixel past the end. At equal sizes every t is 0,
            // so the axis is copied.
            if (t == 0) {
                taps.count[i] = 1;
                taps.weight.push_back(1.0f);
            } else {
                taps.count[i] = 2;
                taps.weight.push_back(static_cast<float>(1 - t));
                taps.weight.push_back(static_cast<float>(t));
            }
        }
    }
    return taps;
}

// Weighted sum of premultiplied pixels; channels stay at or below alpha.
uint32_t Blend(const uint32_t* src, ptrdiff_t stride, int n, const float* w)
{
    float c[4] = {0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
        // stride is 1 along a row and the row width down a column.
        const uint32_t p = src[k * stride];
        for (int ch = 0; ch < 4; ++ch)
            c[ch] += w[k] * ((p >> (ch * 8)) & 0xFF);
    }
    uint32_t v[4];
    for (int ch = 0; ch < 4; ++ch)
        v[ch] = static_cast<uint32_t>(std::min(255.0f, std::max(0.0f, c[ch] + 0.5f)));
    // Premultiplied colour must not exceed alpha, and float rounding could push it there.
    for (int ch = 0; ch < 3; ++ch)
        v[ch] = std::min(v[ch], v[3]);
    return v[0] | (v[1] << 8) | (v[2] << 16) | (v[3] << 24);
}

void ResampleRows(const uint32_t* src, int srcW, int rows, uint32_t* dst, int dstW)
{
    const AxisTaps taps = MakeTaps(srcW, dstW);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < dstW; ++x)
            dst[static_cast<size_t>(y) * dstW + x] =
                Blend(src + static_cast<size_t>(y) * srcW + taps.first[x], 1, taps.count[x],
                      &taps.weight[taps.offset[x]]);
}

void ResampleColumns(const uint32_t* src, int cols, int srcH, uint32_t* dst, int dstH)
{
    const AxisTaps taps = MakeTaps(srcH, dstH);
    for (int y = 0; y < dstH; ++y)
        for (int x = 0; x < cols; ++x)
            dst[static_cast<size_t>(y) * cols + x] =
                Blend(src + static_cast<size_t>(taps.first[y]) * cols + x, cols, taps.count[y],
                      &taps.weight[taps.offset[y]]);
}

} // namespace

Format DetectFormat(const uint8_t* data, size_t size)
{
    if (!data)
        return Format::None;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return Format::Png;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return Format::Gif;
    if (StartsWith(data, size, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12) ||
        StartsWith(data, size, "\xFF\x4F\xFF\x51", 4))
        return Format::Jpeg2000;
    if (StartsWith(data, size, "BM", 2))
        return Format::Bmp;
    return Format::None;
}

Picture::Picture(Picture&& other) noexcept
    : m_format(std::exchange(other.m_format, Format::None)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_pixels(std::move(other.m_pixels))
{
    // IsValid looks at the pixels alone, so the source must end up with none to match its zeroed
    // size.
    other.m_pixels.clear();
}

Picture& Picture::operator=(Picture&& other) noexcept
{
    // Without this test a self-assignment would empty the picture.
    if (this != &other) {
        m_format = std::exchange(other.m_format, Format::None);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_pixels = std::move(other.m_pixels);
        other.m_pixels.clear();
    }
    return *this;
}

Picture::~Picture() = default;

bool Picture::Load(const wchar_t* path)
{
    Destroy();
    if (!path || !*path)
        return false;
    try {
        std::vector<uint8_t> bytes;
        return ReadWholeFile(path, bytes) && LoadFromMemory(bytes.data(), bytes.size());
    } catch (const std::bad_alloc&) {
        Destroy();
        return false;
    }
}

// data must not point into this picture's own pixels: Destroy frees them before the bytes are
// read.
bool Picture::LoadFromMemory(const uint8_t* data, size_t size)
{
    Destroy();
    const Format format = DetectFormat(data, size);
    if (format == Format::None || size > MaxFileBytes)
        return false;
    try {
        DecodedImage image;
        bool ok = false;
        switch (format) {
        case Format::Png: ok = DecodePng(data, size, image); break;
        case Format::Jpeg: ok = DecodeJpeg(data, size, image); break;
        case Format::Gif: ok = DecodeGif(data, size, image); break;
        case Format::Jpeg2000: ok = DecodeJpeg2000(data, size, image); break;
        case Format::Bmp: ok = DecodeBmp(data, size, image); break;
        case Format::None: break;
        }
        if (!ok || !SizeAllowed(image.width, image.height) ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height)
            return false;
        m_format = format;
        m_width = image.width;
        m_height = image.height;
        m_pixels = std::move(image.pixels);
        return true;
    } catch (const std::bad_alloc&) {
        Destroy();
        return false;
    }
}

bool Picture::Resample(int width, int height)
{
    if (!IsValid() || !SizeAllowed(width, height))
        return false;
    if (width == m_width && height == m_height)
        return true;
    try {
        std::vector<uint32_t> out(static_cast<size_t>(width) * height);
        // The pass that shrinks the intermediate most goes first.
        if (static_cast<uint64_t>(width) * m_height <= static_cast<uint64_t>(m_width) * height) {
            // The two possible intermediates multiply to the same number as the old and new pixel
            // counts do, so the smaller one stays within MaxPixels when both of those counts do.
            std::vector<uint32_t> mid(static_cast<size_t>(width) * m_height);
            ResampleRows(m_pixels.data(), m_width, m_height, mid.data(), width);
            ResampleColumns(mid.data(), width, m_height, out.data(), height);
        } else {
            std::vector<uint32_t> mid(static_cast<size_t>(m_width) * height);
            ResampleColumns(m_pixels.data(), m_width, m_height, mid.data(), height);
            ResampleRows(mid.data(), m_width, height, out.data(), width);
        }
        // Reached only when both buffers were allocated and filled, so running out of memory
        // leaves the picture as it was.
        m_pixels = std::move(out);
        m_width = width;
        m_height = height;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Picture::Draw(HDC dc, const RECT& rect) const
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (!IsValid() || !dc || w <= 0 || h <= 0)
        return false;
    Gdi::UniqueDC mem(::CreateCompatibleDC(dc));
    if (!mem)
        return false;
    void* bits = nullptr;
    Gdi::UniqueBitmap dib = Gdi::CreateTopDownDib(dc, m_width, m_height, &bits);
    if (!dib)
        return false;
    // One block copy works only while the DIB has the same layout as m_pixels: 32 bits a pixel,
    // top row first, no padding.
    std::memcpy(bits, m_pixels.data(), m_pixels.size() * sizeof(uint32_t));
    ::GdiFlush();
    // Declared last, so it is destroyed before the bitmap and the DC are: a bitmap should not be
    // deleted while it is still selected.
    Gdi::ScopedSelect select(mem.get(), dib.get());
    if (!select.ok())
        return false;
    // The constant alpha of 255 adds no fading of its own, and AC_SRC_ALPHA expects the
    // premultiplied pixels that are stored here.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::AlphaBlend(dc, rect.left, rect.top, w, h, mem.get(), 0, 0, m_width, m_height, blend) !=
           FALSE;
}

void Picture::Destroy()
{
    m_format = Format::None;
    m_width = 0;
    m_height = 0;
    // clear() would keep the memory; swapping with an empty temporary gives it back.
    std::vector<uint32_t>().swap(m_pixels);
}

} // namespace Imaging
