#include "platform/imaging/Decoders.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Imaging {

namespace {

struct J2kSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

OPJ_SIZE_T ReadFromMemory(void* buffer, OPJ_SIZE_T n, void* user)
{
    J2kSource* src = static_cast<J2kSource*>(user);
    const size_t take = std::min(static_cast<size_t>(n), src->size - src->pos);
    if (take == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, src->data + src->pos, take);
    src->pos += take;
    return take;
}

OPJ_OFF_T SkipInMemory(OPJ_OFF_T n, void* user)
{
    J2kSource* src = static_cast<J2kSource*>(user);
    if (n < 0) {
        if (static_cast<uint64_t>(-n) > src->pos)
            return -1;
        src->pos -= static_cast<size_t>(-n);
        return n;
    }
    const OPJ_OFF_T left = static_cast<OPJ_OFF_T>(src->size - src->pos);
    const OPJ_OFF_T take = std::min(n, left);
    src->pos += static_cast<size_t>(take);
    return take;
}

OPJ_BOOL SeekInMemory(OPJ_OFF_T pos, void* user)
{
    J2kSource* src = static_cast<J2kSource*>(user);
    if (pos < 0 || static_cast<uint64_t>(pos) > src->size)
        return OPJ_FALSE;
    src->pos = static_cast<size_t>(pos);
    return OPJ_TRUE;
}

void OnError(const char*, void* user)
{
    *static_cast<bool*>(user) = true;
}

void OnQuiet(const char*, void*) {}

struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// One component's sample at canvas (x, y), scaled to 8 bits.
uint32_t Sample(const opj_image_comp_t& comp, uint64_t x, uint64_t y, uint32_t w, uint32_t h)
{
    const uint32_t cx = static_cast<uint32_t>(std::min<uint64_t>(x * comp.w / w, comp.w - 1));
    const uint32_t cy = static_cast<uint32_t>(std::min<uint64_t>(y * comp.h / h, comp.h - 1));
    int64_t v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
    if (comp.sgnd)
        v += int64_t(1) << (comp.prec - 1);
    const int64_t maxValue = (int64_t(1) << comp.prec) - 1;
    v = std::max<int64_t>(0, std::min(v, maxValue));
    if (comp.prec > 8)
        return static_cast<uint32_t>(v >> (comp.prec - 8));
    return static_cast<uint32_t>(v * 255 / maxValue);
}

} // namespace

bool DecodeJpeg2000(const uint8_t* data, size_t size, DecodedImage& out)
{
    const bool boxed = size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0x0C;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(
        opj_create_decompress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!codec || !stream)
        return false;
    bool failed = false;
    opj_set_error_handler(codec.get(), OnError, &failed);
    opj_set_warning_handler(codec.get(), OnQuiet, nullptr);
    opj_set_info_handler(codec.get(), OnQuiet, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params))
        return false;

    J2kSource src = {data, size, 0};
    opj_stream_set_user_data(stream.get(), &src, nullptr);
    opj_stream_set_user_data_length(stream.get(), size);
    opj_stream_set_read_function(stream.get(), ReadFromMemory);
    opj_stream_set_skip_function(stream.get(), SkipInMemory);
    opj_stream_set_seek_function(stream.get(), SeekInMemory);

    opj_image_t* raw = nullptr;
    const bool header = opj_read_header(stream.get(), codec.get(), &raw) != OPJ_FALSE;
    std::unique_ptr<opj_image_t, ImageDeleter> image(raw);
    if (!header || failed || !image || image->x1 <= image->x0 || image->y1 <= image->y0)
        return false;
    const uint32_t w = image->x1 - image->x0;
    const uint32_t h = image->y1 - image->y0;
    if (!SizeAllowed(w, h) || image->numcomps < 1 || image->numcomps > 4)
        return false;
    if (!opj_decode(codec.get(), stream.get(), image.get()) || failed ||
        !opj_end_decompress(codec.get(), stream.get()))
        return false;
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31)
            return false;
    }

    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels.resize(static_cast<size_t>(w) * h);
    const OPJ_UINT32 n = image->numcomps;
    const opj_image_comp_t* comps = image->comps;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t r, g, b, a = 255;
            if (n < 3) {
                r = g = b = Sample(comps[0], x, y, w, h);
                if (n == 2)
                    a = Sample(comps[1], x, y, w, h);
            } else {
                r = Sample(comps[0], x, y, w, h);
                g = Sample(comps[1], x, y, w, h);
                b = Sample(comps[2], x, y, w, h);
                if (n == 4)
                    a = Sample(comps[3], x, y, w, h);
            }
            out.pixels[static_cast<size_t>(y) * w + x] = Premultiply(b, g, r, a);
        }
    }
    return true;
}

} // namespace Imaging
