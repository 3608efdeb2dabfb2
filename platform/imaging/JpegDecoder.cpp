/*
 * Decodes a JPEG held in memory to opaque premultiplied pixels with libjpeg. DecodeJpeg sets up a
 * JpegJob and its error hooks, RunJpeg does the library work that may long-jump, and control then
 * returns to DecodeJpeg for the pixel conversion and for the cleanup, which runs on success and
 * failure alike. The job carries the state between the two, including the raw 4-byte pixels.
 */
#include "platform/imaging/Decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace Imaging {

namespace {

// mgr has to stay the first member: libjpeg hands back only a pointer to it, which the hooks cast
// to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated;
};

// libjpeg requires that this hook does not return, so a library call that can fail must run while
// RunJpeg's setjmp is active.
void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Corrupt-data warnings are tolerated, but data that ends early is refused
// (the decoder would pad the missing rows with grey). Nothing is printed.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}
void OnOutput(j_common_ptr) {}

struct JpegJob {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    const uint8_t* data = nullptr;
    size_t size = 0;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    bool cmyk = false;
    JSAMPLE* pixels = nullptr;  // malloc'd, 4 bytes a pixel
};

// libjpeg long-jumps back into this frame on any error: it holds no object
// with a destructor, and what it allocates is owned by the job.
bool RunJpeg(JpegJob* job)
{
    if (setjmp(job->error.jump))
        return false;
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->size));
    if (jpeg_read_header(&job->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    job->width = job->cinfo.image_width;
    job->height = job->cinfo.image_height;
    // Tested before jpeg_start_decompress, which allocates the working buffers.
    if (!SizeAllowed(job->width, job->height))
        return false;
    // libjpeg has no conversion from CMYK to RGB, so both four-ink forms come out as CMYK and are
    // converted later. Either output has 4 bytes a pixel, which lets the rest share one row
    // layout.
    job->cmyk = job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK;
    job->cinfo.out_color_space = job->cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&job->cinfo);
    if (job->cinfo.output_components != 4 || job->cinfo.output_width != job->width ||
        job->cinfo.output_height != job->height)
        return false;
    job->pixels = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(job->width) * job->height * 4));
    if (!job->pixels)
        return false;
    while (job->cinfo.output_scanline < job->height) {
        JSAMPROW row = job->pixels + static_cast<size_t>(job->cinfo.output_scanline) * job->width * 4;
        if (jpeg_read_scanlines(&job->cinfo, &row, 1) != 1 || job->error.truncated)
            return false;
    }
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out)
{
    JpegJob job;
    job.data = data;
    job.size = size;
    job.cinfo.err = jpeg_std_error(&job.error.mgr);
    job.error.mgr.error_exit = OnError;
    job.error.mgr.emit_message = OnMessage;
    job.error.mgr.output_message = OnOutput;
    bool ok = RunJpeg(&job);
    if (ok) {
        const bool inverted = job.cinfo.saw_Adobe_marker;
        out.width = static_cast<int>(job.width);
        out.height = static_cast<int>(job.height);
        // Caught here, because an exception leaving this function would skip the free and the
        // destroy below.
        try {
            out.pixels.resize(static_cast<size_t>(job.width) * job.height);
        } catch (...) {
            ok = false;
        }
        for (size_t i = 0; ok && i < out.pixels.size(); ++i) {
            const JSAMPLE* p = job.pixels + i * 4;
            if (job.cmyk) {
                // Adobe writes CMYK inverted; the others store ink amounts.
                const uint32_t c = inverted ? p[0] : 255 - p[0];
                const uint32_t m = inverted ? p[1] : 255 - p[1];
                const uint32_t y = inverted ? p[2] : 255 - p[2];
                const uint32_t k = inverted ? p[3] : 255 - p[3];
                // c, m, y and k now hold light rather than ink, and k scales each of the others: c
                // = 200 and k = 128 give red 200 * 128 / 255 = 100.
                out.pixels[i] = Premultiply(y * k / 255, m * k / 255, c * k / 255, 255);
            } else {
                out.pixels[i] = Premultiply(p[0], p[1], p[2], 255);
            }
        }
    }
    std::free(job.pixels);
    jpeg_destroy_decompress(&job.cinfo);
    return ok;
}

} // namespace Imaging
