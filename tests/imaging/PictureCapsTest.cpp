// Files made to cost the decoders memory: chunks, boxes and headers that declare
// far more than the file holds. Each load is refused, or decodes, within the
// kit's caps, and the heap it took at its peak is measured, so a refusal that
// came only after a large allocation fails too.
#include "platform/imaging/Picture.h"

#include "tests/imaging/AllocationMeter.h"
#include "tests/imaging/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

using Imaging::Picture;
using kvltest::AllocationPeak;
using namespace TestImages;

namespace {

// What a decoder sets up for a file of a few dozen bytes.
constexpr int64_t SmallFileHeap = 1 << 20;

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void PutBe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> chunk;
    PutBe32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    Append(chunk, data);
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    PutBe32(chunk, static_cast<uint32_t>(crc));
    return chunk;
}

// A whole 2 x 2 PNG with the given chunks between its IHDR and its pixel data.
std::vector<uint8_t> PngWithChunks(const std::vector<std::vector<uint8_t>>& chunks)
{
    const std::vector<uint8_t> plain = EncodePng(Rgba{2, 2, std::vector<uint32_t>(4, 0xFF204060)});
    const size_t afterIhdr = 8 + 12 + 13;
    std::vector<uint8_t> png(plain.begin(), plain.begin() + afterIhdr);
    for (const auto& chunk : chunks)
        Append(png, chunk);
    png.insert(png.end(), plain.begin() + afterIhdr, plain.end());
    return png;
}

// Signature and a 1 x 1 IHDR, then a chunk header that declares length bytes
// of which only a few follow.
std::vector<uint8_t> PngDeclaringChunk(const char* type, uint32_t length)
{
    std::vector<uint8_t> png = EncodePng(Rgba{1, 1, {0xFF000000}});
    png.resize(8 + 12 + 13);
    PutBe32(png, length);
    png.insert(png.end(), type, type + 4);
    Append(png, {'k', 0, 'v', 'a', 'l'});
    return png;
}

// SOC and a SIZ marker for a w x h picture of 8-bit components in square
// tiles, and nothing after it.
std::vector<uint8_t> J2kHeader(uint32_t w, uint32_t h, uint32_t tile, uint16_t comps)
{
    std::vector<uint8_t> cs = {0xFF, 0x4F, 0xFF, 0x51};
    PutBe16(cs, static_cast<uint16_t>(38 + 3 * comps));
    PutBe16(cs, 0);
    for (uint32_t v : {w, h, 0u, 0u, tile, tile, 0u, 0u})
        PutBe32(cs, v);
    PutBe16(cs, comps);
    for (uint16_t i = 0; i < comps; ++i)
        Append(cs, {7, 1, 1});
    return cs;
}

std::vector<uint8_t> Jp2Box(const char* type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> box;
    PutBe32(box, static_cast<uint32_t>(8 + payload.size()));
    box.insert(box.end(), type, type + 4);
    Append(box, payload);
    return box;
}

// A JP2 file of one grey component around the codestream of J2kHeader.
std::vector<uint8_t> Jp2Header(uint32_t w, uint32_t h, uint32_t tile)
{
    std::vector<uint8_t> file = Jp2Box("jP  ", {0x0D, 0x0A, 0x87, 0x0A});
    Append(file, Jp2Box("ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '}));
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, h);
    PutBe32(ihdr, w);
    PutBe16(ihdr, 1);
    Append(ihdr, {7, 7, 0, 0});
    std::vector<uint8_t> header = Jp2Box("ihdr", ihdr);
    Append(header, Jp2Box("colr", {1, 0, 0, 0, 0, 0, 17}));
    Append(file, Jp2Box("jp2h", header));
    Append(file, Jp2Box("jp2c", J2kHeader(w, h, tile, 1)));
    return file;
}

struct Loaded {
    bool ok;
    int64_t peak;
};

Loaded LoadFile(const std::vector<uint8_t>& bytes)
{
    const std::wstring path = Scratch(L"made.bin");
    WriteFile(path, bytes);
    AllocationPeak meter;
    Picture pic;
    const bool ok = pic.Load(path.c_str());
    return Loaded{ok, meter.Bytes()};
}

} // namespace

TEST(PictureCaps, PngChunkLengthsBeyondTheFileCostNothing)
{
    const char* const types[] = {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "pCAL", "sCAL", "juNk"};
    // Below the chunk cap and above it.
    const uint32_t lengths[] = {4u << 20, (8u << 20) + 1, 256u << 20, 1u << 30, 0x7FFFFFFFu};
    for (const char* type : types) {
        for (uint32_t length : lengths) {
            SCOPED_TRACE(std::string(type) + " of " + std::to_string(length));
            const Loaded load = LoadFile(PngDeclaringChunk(type, length));
            EXPECT_FALSE(load.ok);
            EXPECT_LT(load.peak, SmallFileHeap);
        }
    }
}

TEST(PictureCaps, PngAncillaryChunksAreNotKept)
{
    // A whole chunk above the chunk cap is refused; below it, and inflating
    // text by the megabyte, the picture decodes without holding either.
    std::vector<uint8_t> deflated(compressBound(4u << 20));
    uLongf deflatedSize = static_cast<uLongf>(deflated.size());
    const std::vector<uint8_t> zeros(4u << 20, 0);
    ASSERT_EQ(Z_OK, compress2(deflated.data(), &deflatedSize, zeros.data(), static_cast<uLong>(zeros.size()), 9));
    deflated.resize(deflatedSize);
    std::vector<uint8_t> ztxt = {'k', 0, 0};
    Append(ztxt, deflated);

    std::vector<uint8_t> text = {'k', 0};
    text.resize((8u << 20) + 1, 'x');
    const std::vector<uint8_t> tooLong = PngWithChunks({PngChunk("tEXt", text)});
    text.resize(1u << 20);
    const std::vector<uint8_t> longText = PngWithChunks({PngChunk("tEXt", text), PngChunk("iTXt", text)});
    const std::vector<uint8_t> bombs = PngWithChunks(std::vector<std::vector<uint8_t>>(32, PngChunk("zTXt", ztxt)));
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool loads;
    } cases[] = {
        {"text above the chunk cap", tooLong, false},
        {"two texts of a megabyte", longText, true},
        {"32 texts inflating to 4 MiB each", bombs, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded load = LoadFile(c.bytes);
        EXPECT_EQ(c.loads, load.ok);
        EXPECT_LT(load.peak, static_cast<int64_t>(c.bytes.size()) + SmallFileHeap);
    }
}

TEST(PictureCaps, Jpeg2000HeadersOfTooManyTilesOrComponentsCostNothing)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"65025 tiles", J2kHeader(255, 255, 1, 1)},
        {"65025 tiles of 4 components", J2kHeader(255, 255, 1, 4)},
        {"1025 tiles", J2kHeader(1025, 1, 1, 1)},
        {"16384 components", J2kHeader(64, 64, 64, 16384)},
        {"65025 tiles in a JP2 file", Jp2Header(255, 255, 1)},
        {"tiles of width 0", J2kHeader(64, 64, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded load = LoadFile(c.bytes);
        EXPECT_FALSE(load.ok);
        EXPECT_LT(load.peak, SmallFileHeap);
    }
    // The most tiles a header may declare: the decoder's set-up stays bounded.
    for (uint16_t comps : {1, 4}) {
        SCOPED_TRACE(comps);
        const Loaded load = LoadFile(J2kHeader(Imaging::MaxJpeg2000Tiles, 1, 1, comps));
        EXPECT_FALSE(load.ok);
        EXPECT_LT(load.peak, 16 << 20);
    }
}

TEST(PictureCaps, Jpeg2000PicturesDecodeUpToTheTileCap)
{
    struct Case {
        int width;
        bool loads;
    } cases[] = {{64, true}, {66, false}};  // 2 x 2 tiles: 32 x 32 = 1024, then 33 x 32
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Rgba image{c.width, 64, std::vector<uint32_t>(static_cast<size_t>(c.width) * 64)};
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        Picture pic;
        const std::vector<uint8_t> bytes = EncodeJpeg2000(image, false, false, 2);
        ASSERT_EQ(c.loads, pic.LoadFromMemory(bytes.data(), bytes.size()));
        if (!c.loads)
            continue;
        ASSERT_EQ(c.width, pic.Width());
        for (size_t i = 0; i < image.pixels.size(); ++i)
            ASSERT_EQ(image.pixels[i], pic.Pixels()[i]) << i;
    }
}
