/*
 * Turns JPEG 2000 bytes held in memory into premultiplied 32-bit pixels through OpenJPEG.
 * DecodeJpeg2000 first reads the picture's dimensions by hand, from a bare codestream or from the
 * one inside a JP2 container, and only then creates the codec. OpenJPEG pulls its input through
 * three callbacks that share one J2kSource cursor, and reports errors through a flag that is
 * tested beside its return values. The decoded components, which may differ in size, depth and
 * sign, are then brought to 8 bits and one common grid by Sample.
 */
#include "platform/imaging/Decoders.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Imaging {

namespace {

// A cursor over bytes that it does not own. The callbacks keep pos at or below size, so size - pos
// cannot wrap around.
struct J2kSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

OPJ_SIZE_T ReadFromMemory(void* buffer, OPJ_SIZE_T n, void* user)
{
    J2kSource* src = static_cast<J2kSource*>(user);
    const size_t take = std::min(static_cast<size_t>(n), src->size - src->pos);
    // OpenJPEG takes -1 as the end of the stream; a return of 0 would not say so.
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

uint16_t ReadBe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t ReadBe32(const uint8_t* p)
{
    return static_cast<uint32_t>(ReadBe16(p)) << 16 | ReadBe16(p + 2);
}

// The payload of a JP2 file's first "jp2c" box, the one OpenJPEG decodes.
bool FindCodestream(const uint8_t* data, size_t size, const uint8_t*& codestream, size_t& length)
{
    // Every step is at least 8 bytes and at most what is left, so the walk ends and pos cannot
    // pass size.
    for (size_t pos = 0; size - pos >= 8;) {
        uint64_t boxLength = ReadBe32(data + pos);
        size_t header = 8;
        // A length of 1 means that the real one follows the type as 64 bits, which makes the
        // header 16 bytes.
        if (boxLength == 1) {
            if (size - pos < 16)
                return false;
            boxLength = static_cast<uint64_t>(ReadBe32(data + pos + 8)) << 32 | ReadBe32(data + pos + 12);
            header = 16;
        } else if (boxLength == 0) {
            boxLength = size - pos;  // the last box
        }
        // The length counts the header itself, so anything shorter is malformed and would stall
        // the walk or make the payload length wrap.
        if (boxLength < header || boxLength > size - pos)
            return false;
        if (std::memcmp(data + pos + 4, "jp2c", 4) == 0) {
            codestream = data + pos + header;
            length = static_cast<size_t>(boxLength) - header;
            return true;
        }
        pos += static_cast<size_t>(boxLength);
    }
    return false;
}

// OpenJPEG sets up the coding parameters of every tile and component as soon
// as it reads the SIZ marker, before the picture's size could be checked, so
// that marker is read here first: the picture's size, its components and its
// tile count (as OpenJPEG counts them) must be within the kit's caps.
bool SizMarkerAllowed(const uint8_t* codestream, size_t length)
{
    // SOC, SIZ, Lsiz, Rsiz, then eight 32-bit fields and Csiz.
    if (length < 42 || ReadBe16(codestream) != 0xFF4F || ReadBe16(codestream + 2) != 0xFF51)
        return false;
    const uint32_t x1 = ReadBe32(codestream + 8);
    const uint32_t y1 = ReadBe32(codestream + 12);
    const uint32_t x0 = ReadBe32(codestream + 16);
    const uint32_t y0 = ReadBe32(codestream + 20);
    const uint32_t tileW = ReadBe32(codestream + 24);
    const uint32_t tileH = ReadBe32(codestream + 28);
    const uint32_t tileX0 = ReadBe32(codestream + 32);
    const uint32_t tileY0 = ReadBe32(codestream + 36);
    const uint16_t comps = ReadBe16(codestream + 40);
    // These comparisons come before the subtractions below, which are unsigned and would wrap. The
    // tile sizes are divisors, so zero is refused as well.
    if (x0 >= x1 || y0 >= y1 || tileW == 0 || tileH == 0 || tileX0 >= x1 || tileY0 >= y1)
        return false;
    if (!SizeAllowed(x1 - x0, y1 - y0) || comps < 1 || comps > 4)
        return false;
    // Tiles are counted from the tile origin, rounding up: x1 = 1000, tileX0 = 0 and tileW = 256
    // give (1000 + 255) / 256 = 4 across. The sum is done in 64 bits because it may exceed 32.
    const uint64_t across = (static_cast<uint64_t>(x1 - tileX0) + tileW - 1) / tileW;
    const uint64_t down = (static_cast<uint64_t>(y1 - tileY0) + tileH - 1) / tileH;
    return across * down <= MaxJpeg2000Tiles;
}

// One component's sample at canvas (x, y), scaled to 8 bits.
uint32_t Sample(const opj_image_comp_t& comp, uint64_t x, uint64_t y, uint32_t w, uint32_t h)
{
    // The nearest sample is taken, so a component of half the width serves two pixels with each: w
    // = 100, comp.w = 50 and x = 99 give column 49.
    const uint32_t cx = static_cast<uint32_t>(std::min<uint64_t>(x * comp.w / w, comp.w - 1));
    const uint32_t cy = static_cast<uint32_t>(std::min<uint64_t>(y * comp.h / h, comp.h - 1));
    int64_t v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
    if (comp.sgnd)
        v += int64_t(1) << (comp.prec - 1);
    const int64_t maxValue = (int64_t(1) << comp.prec) - 1;
    v = std::max<int64_t>(0, std::min(v, maxValue));
    // Deep samples drop their low bits, 4095 at 12 bits giving 255. Shallow ones are stretched so
    // that the top value reaches 255: 16 at 5 bits becomes 16 * 255 / 31 = 131.
    if (comp.prec > 8)
        return static_cast<uint32_t>(v >> (comp.prec - 8));
    return static_cast<uint32_t>(v * 255 / maxValue);
}

} // namespace

bool DecodeJpeg2000(const uint8_t* data, size_t size, DecodedImage& out)
{
    // A JP2 file opens with a 12-byte signature box, whose length field gives these four bytes; a
    // bare codestream opens with 0xFF4F.
    const bool boxed = size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0x0C;
    const uint8_t* codestream = data;
    size_t codestreamLength = size;
    if (boxed && !FindCodestream(data, size, codestream, codestreamLength))
        return false;
    if (!SizMarkerAllowed(codestream, codestreamLength))
        return false;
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

    // The stream gets the whole input, not the codestream found above, because the JP2 codec
    // parses the boxes itself.
    J2kSource src = {data, size, 0};
    opj_stream_set_user_data(stream.get(), &src, nullptr);
    opj_stream_set_user_data_length(stream.get(), size);
    opj_stream_set_read_function(stream.get(), ReadFromMemory);
    opj_stream_set_skip_function(stream.get(), SkipInMemory);
    opj_stream_set_seek_function(stream.get(), SeekInMemory);

    opj_image_t* raw = nullptr;
    const bool header = opj_read_header(stream.get(), codec.get(), &raw) != OPJ_FALSE;
    // Owned before the result is tested, so that an image left by a failed header read is released
    // too.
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
    // Sample relies on these limits: a zero w or h would wrap in comp.w - 1 or comp.h - 1, and a
    // precision of 0 would give a negative shift or a division by zero.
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
