/*
 * Turns a canvas's 32-bit pixels into a PNG through libpng, one converted row at a time. WritePng
 * checks the surface, opens the file, sets up the libpng structs and allocates the row buffer,
 * then hands plain pointers to Encode. The caller's error string is also libpng's error pointer,
 * so a failure inside Encode leaves libpng's own text there, while WritePng fills in the text for
 * earlier failures.
 */
#include "demo/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kvldemo {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng's own error path: the error callback records the text, then
// png_error's longjmp returns to the setjmp in Encode.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message ? message : "libpng error";
    // libpng requires that an error callback does not return to it.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

class PngWriter {
public:
    explicit PngWriter(std::string* error)
        : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, error, &OnPngError, &OnPngWarning))
    {
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }
    ~PngWriter()
    {
        if (m_png)
            png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool Ready() const { return m_png && m_info; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Only plain values live in this frame: a longjmp out of libpng skips nothing
// that needs destroying.
bool Encode(png_structp png, png_infop info, FILE* file, const unsigned char* bits, int width, int height,
            int stride, unsigned char* row)
{
    // The jump target has to be set before the calls below, since an error in them ends in
    // OnPngError; the jump makes setjmp return nonzero here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = bits + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            // Pixels go from blue, green, red, alpha to red, green, blue: bytes 10, 20, 30, 255
            // become 30, 20, 10, and alpha is dropped.
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WritePng(Kavio::IUICanvas& surface, const std::wstring& path, std::string* error)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    const int stride = surface.GetStride();
    const auto* bits = static_cast<const unsigned char*>(surface.GetBits());
    // Checked before the open, because mode wb would already have emptied an existing file.
    if (!bits || width <= 0 || height <= 0) {
        *error = "the surface has no pixels";
        return false;
    }
    GdiFlush(); // GDI may still hold drawing for the DIB section
    std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"wb"));
    if (!file) {
        *error = "cannot open the file for writing";
        return false;
    }
    PngWriter writer(error);
    if (!writer.Ready()) {
        *error = "libpng could not start";
        return false;
    }
    // Allocated here and not in Encode, so its destructor still runs after a longjmp. A width of
    // 200 needs 600 bytes.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    if (!Encode(writer.Png(), writer.Info(), file.get(), bits, width, height, stride, row.data()))
        return false;
    return true;
}

} // namespace kvldemo
