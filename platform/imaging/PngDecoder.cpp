#include "platform/imaging/Decoders.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace Imaging {

namespace {

// A chunk before the pixel data may declare at most this many bytes.
constexpr png_alloc_size_t MaxChunkBytes = 8u * 1024u * 1024u;

uint32_t ReadBe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// libpng reports a chunk length above its limit as a benign error, which
// reading turns into a warning, and then allocates and clears the declared
// length. So the chunks before the first IDAT (no later one is read here) are
// measured first. A chunk that runs past the end is left to libpng, which
// skips it unbuffered and fails on the missing bytes.
bool ChunkLengthsAllowed(const uint8_t* data, size_t size)
{
    for (size_t pos = 8; pos <= size && size - pos >= 8;) {
        const uint32_t length = ReadBe32(data + pos);
        const uint8_t* type = data + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return true;
        if (length > MaxChunkBytes)
            return false;
        if (length > size - pos - 8 || size - pos - 8 - length < 4)
            return true;
        pos += 12 + static_cast<size_t>(length);
    }
    return true;
}

// Everything the long-jumping part touches lives here, reached through one
// pointer that does not change after setjmp.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_bytep pixels = nullptr;  // malloc'd BGRA rows
    png_bytepp rows = nullptr;   // malloc'd row pointers
};

void ReadFromMemory(png_structp png, png_bytep out, size_t n)
{
    PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (n > job->size - job->pos)
        png_error(png, "truncated");
    std::memcpy(out, job->data + job->pos, n);
    job->pos += n;
}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng long-jumps back into this frame on any error: it holds no object
// with a destructor, and what it allocates is owned by the job.
bool RunPng(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_set_read_fn(job->png, job, ReadFromMemory);
    png_set_user_limits(job->png, MaxSide, MaxSide);
    png_set_chunk_malloc_max(job->png, MaxChunkBytes);
    // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unbuffered:
    // none of the others changes the pixels as decoded here, and libpng would
    // otherwise buffer texts, profiles and the like whole and keep the texts.
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(job->png, job->info);

    job->width = png_get_image_width(job->png, job->info);
    job->height = png_get_image_height(job->png, job->info);
    if (!SizeAllowed(job->width, job->height))
        return false;

    const int colorType = png_get_color_type(job->png, job->info);
    const bool hasTrns = png_get_valid(job->png, job->info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(job->png, job->info) < 8)
        png_set_expand_gray_1_2_4_to_8(job->png);
    if (hasTrns)
        png_set_tRNS_to_alpha(job->png);
    png_set_scale_16(job->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(job->png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
        png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(job->png);
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    if (png_get_rowbytes(job->png, job->info) != static_cast<size_t>(job->width) * 4)
        return false;

    job->pixels = static_cast<png_bytep>(std::malloc(static_cast<size_t>(job->width) * job->height * 4));
    job->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * job->height));
    if (!job->pixels || !job->rows)
        return false;
    for (png_uint_32 y = 0; y < job->height; ++y)
        job->rows[y] = job->pixels + static_cast<size_t>(y) * job->width * 4;
    // Reading the last row also checks the end of the compressed data.
    png_read_image(job->png, job->rows);
    return true;
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out)
{
    if (!ChunkLengthsAllowed(data, size))
        return false;
    PngJob job;
    job.data = data;
    job.size = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!job.png)
        return false;
    job.info = png_create_info_struct(job.png);
    bool ok = job.info && RunPng(&job);
    if (ok) {
        out.width = static_cast<int>(job.width);
        out.height = static_cast<int>(job.height);
        try {
            out.pixels.resize(static_cast<size_t>(job.width) * job.height);
        } catch (...) {
            ok = false;
        }
        for (size_t i = 0; ok && i < out.pixels.size(); ++i) {
            const png_bytep p = job.pixels + i * 4;
            out.pixels[i] = Premultiply(p[0], p[1], p[2], p[3]);
        }
    }
    std::free(job.rows);
    std::free(job.pixels);
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    return ok;
}

} // namespace Imaging
