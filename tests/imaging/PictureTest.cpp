/*
 * Tests Imaging::Picture from loading to drawing. Corpus files are decoded and held against their
 * own headers, a twin file or a reference image. Small pictures from the encoders in ImageFiles.h
 * have exactly known pixels, so they are compared value by value. The expected pixels are
 * premultiplied 0xAARRGGBB, rows top-down, whatever the source format. The load tests feed wrong
 * names, missing paths and excessive sizes. The resample and draw tests start from an encoded PNG,
 * and drawing goes into a white memory surface whose bits are read back.
 */
#include "platform/imaging/Picture.h"

#include "platform/gdi/GdiHandles.h"
#include "tests/imaging/AllocationMeter.h"
#include "tests/imaging/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

using Imaging::Format;
using Imaging::Picture;
using namespace TestImages;

namespace {

// Relative to the third-party source tree, with forward slashes. Corpus turns them into a full
// path, to which the tests append a file name after a backslash. The JPEG folder also supplies the
// BMP files and the PPM reference.
const char* const PngSuite = "libpng1.6-1.6.39/contrib/pngsuite";
const char* const JpegImages = "libjpeg-turbo-2.1.5/testimages";
const char* const GifPics = "giflib-5.2.1/pic";

// Cuts each wchar_t down to a char, so it suits plain ASCII names. The result goes into trace
// messages and never back into a file call.
std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// Without a backslash find_last_of returns npos, and npos + 1 wraps to 0, so the whole string
// comes back.
std::wstring FileName(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// A premultiplied channel can't exceed its alpha: 0x80400000 passes, 0x80FF0000 fails because 0xFF
// > 0x80. A picture of width 0 passes without a look at any pixel, so callers assert the load
// first.
bool PremultipliedValid(const Picture& pic)
{
    for (int i = 0; i < pic.Width() * pic.Height(); ++i) {
        const uint32_t p = pic.Pixels()[i];
        const uint32_t a = p >> 24;
        if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a)
            return false;
    }
    return true;
}

// The comparison is strict, which gives the two uses their meaning: a limit of 255 counts every
// pixel that is not fully opaque, a limit of 1 counts just the fully transparent ones.
int CountAlphaBelow(const Picture& pic, uint32_t alpha)
{
    int n = 0;
    for (int i = 0; i < pic.Width() * pic.Height(); ++i)
        n += (pic.Pixels()[i] >> 24) < alpha;
    return n;
}

// The sizes are compared first, and && stops there when they differ, so memcmp runs only on two
// buffers of the same length.
bool SamePixels(const Picture& a, const Picture& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Pixels(), b.Pixels(), sizeof(uint32_t) * a.Width() * a.Height()) == 0;
}

// Doesn't check that p holds w * h values; the caller must see to that.
Rgba Pixels(int w, int h, std::vector<uint32_t> p)
{
    return Rgba{w, h, std::move(p)};
}

// Uses EXPECT_TRUE because a fatal ASSERT returns without a value and can't stand in a function
// that returns a Picture. After a failed load the test is marked failed but carries on with
// whatever the picture then holds.
Picture FromBytes(const std::vector<uint8_t>& bytes)
{
    Picture pic;
    EXPECT_TRUE(pic.LoadFromMemory(bytes.data(), bytes.size()));
    return pic;
}

// A white 32-bpp surface to draw on.
struct WhiteSurface {
    WhiteSurface(int w, int h) : width(w), dc(::CreateCompatibleDC(nullptr))
    {
        void* raw = nullptr;
        bitmap = Gdi::CreateTopDownDib(dc.get(), w, h, &raw);
        bits = static_cast<uint32_t*>(raw);
        // Sets all four bytes of each pixel to 0xFF, so a pixel no drawing has touched reads back
        // as 0xFFFFFF.
        std::memset(bits, 0xFF, static_cast<size_t>(w) * h * 4);
        select = std::make_unique<Gdi::ScopedSelect>(dc.get(), bitmap.get());
    }
    // GDI may batch drawing calls, so the batch is flushed before the bits are read directly. Rows
    // of 32-bit pixels need no padding, which makes y * width + x the right index. The top byte is
    // masked off because it is no part of the colour; the result is 0xRRGGBB.
    uint32_t At(int x, int y)
    {
        ::GdiFlush();
        return bits[y * width + x] & 0xFFFFFF;
    }
    int width;
    // The order of these members matters: they are destroyed in reverse, so the selection ends
    // before the bitmap and the DC go. GDI does not delete a bitmap that is still selected into a
    // DC.
    Gdi::UniqueDC dc;
    Gdi::UniqueBitmap bitmap;
    uint32_t* bits = nullptr;
    std::unique_ptr<Gdi::ScopedSelect> select;
};

} // namespace

TEST(PictureCorpus, PngSuiteImagesDecodeAt32By32WithTheirTransparency)
{
    auto files = CorpusFolder(PngSuite, L"*.png");
    auto interlaced = CorpusFolder((std::string(PngSuite) + "/interlaced").c_str(), L"*.png");
    files.insert(files.end(), interlaced.begin(), interlaced.end());
    // Guards the loop below: with a missing or empty folder it would run zero times and the test
    // would pass without decoding anything.
    ASSERT_GT(files.size(), 40u);
    for (const auto& path : files) {
        SCOPED_TRACE(Narrow(path));
        Picture pic;
        ASSERT_TRUE(pic.Load(path.c_str()));
        EXPECT_EQ(Format::Png, pic.GetFormat());
        EXPECT_EQ(32, pic.Width());
        EXPECT_EQ(32, pic.Height());
        EXPECT_TRUE(PremultipliedValid(pic));
        // Colour types 4 and 6 carry alpha; "t" files carry a tRNS chunk.
        const std::wstring name = FileName(path);
        const bool transparent = name.find(L"4a") != std::wstring::npos ||
                                 name.find(L"6a") != std::wstring::npos ||
                                 name.find(L"tb") != std::wstring::npos ||
                                 name.find(L"tp1") != std::wstring::npos;
        // Checked both ways: a file with transparency must show some pixel below 255, and a file
        // without it must show none.
        EXPECT_EQ(transparent, CountAlphaBelow(pic, 255) > 0);
    }
}

TEST(PictureCorpus, LibpngTestImagesDecodeAtTheirHeaderSize)
{
    const auto files = CorpusFolder("libpng1.6-1.6.39/contrib/testpngs", L"*.png");
    ASSERT_GT(files.size(), 100u);
    for (const auto& path : files) {
        SCOPED_TRACE(Narrow(path));
        const std::vector<uint8_t> bytes = ReadFile(path);
        ASSERT_GE(bytes.size(), 24u);
        // Reads a big-endian 32-bit field. The width lies at offset 16, after the 8-byte signature
        // and the 4-byte length and 4-byte type of IHDR; the height follows at 20.
        auto be32 = [&](size_t at) {
            return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
        };
        Picture pic;
        ASSERT_TRUE(pic.Load(path.c_str()));
        EXPECT_EQ(be32(16), pic.Width());
        EXPECT_EQ(be32(20), pic.Height());
        EXPECT_TRUE(PremultipliedValid(pic));
        // Transparent: an alpha colour type (4, 6) or a tRNS chunk.
        bool transparent = (bytes[25] & 4) != 0;
        // Walks the chunks from the end of the signature. Each takes its data length plus 12 bytes
        // for length, type and CRC, so from IHDR at 8 with 13 data bytes the next is at 8 + 12 +
        // 13 = 33. The loop condition keeps the length and type fields inside the file.
        for (size_t at = 8; at + 8 <= bytes.size(); at += 12 + static_cast<size_t>(be32(at)))
            transparent = transparent || std::memcmp(&bytes[at + 4], "tRNS", 4) == 0;
        if (transparent)
            EXPECT_GT(CountAlphaBelow(pic, 255), 0);
        else
            EXPECT_EQ(0, CountAlphaBelow(pic, 255));
    }
}

TEST(PictureCorpus, InterlacedPngMatchesItsProgressiveTwin)
{
    for (const auto& path : CorpusFolder(PngSuite, L"i*.png")) {
        // The twin has the same name without the leading i, and lies in the same folder.
        const std::wstring twin = Corpus(PngSuite) + L"\\" + FileName(path).substr(1);
        SCOPED_TRACE(Narrow(path));
        Picture a, b;
        ASSERT_TRUE(a.Load(path.c_str()));
        ASSERT_TRUE(b.Load(twin.c_str()));
        EXPECT_TRUE(SamePixels(a, b));
    }
}

// Most of them declare a chunk of 1 GiB in a file of a few dozen bytes: the
// refusal must come before the decoder allocates it.
TEST(PictureCorpus, BrokenPngsAreRefused)
{
    const auto files = CorpusFolder("libpng1.6-1.6.39/contrib/testpngs/crashers", L"*.png");
    ASSERT_GT(files.size(), 20u);
    for (const auto& path : files) {
        SCOPED_TRACE(Narrow(path));
        // Its chunks are empty but its pixels are intact: a valid 1 x 1 picture.
        const bool valid = FileName(path) == L"empty_ancillary_chunks.png";
        Picture pic;
        // Created right before the load, so that its peak reflects what Load allocates. The limit
        // below is 1 MiB, far under the 1 GiB that such a chunk declares.
        kvltest::AllocationPeak meter;
        EXPECT_EQ(valid, pic.Load(path.c_str()));
        EXPECT_LT(meter.Bytes(), 1 << 20);
        EXPECT_EQ(valid, pic.IsValid());
        // A refused load must leave an empty picture, with width 0, and not the size read from the
        // broken header.
        EXPECT_EQ(valid ? 1 : 0, pic.Width());
    }
}

TEST(PictureCorpus, TruncatedFilesAreRefused)
{
    // The last cut keeps all but the last 40 bytes of the picture data; a GIF
    // ends with other blocks after its first frame, so it is not cut there.
    const struct {
        std::wstring path;
        bool cutNearEnd;
    } sources[] = {
        {Corpus(PngSuite) + L"\\basn6a08.png", true},
        {Corpus(JpegImages) + L"\\testorig.jpg", true},
        {Corpus(GifPics) + L"\\porsche.gif", false},
        {Corpus(JpegImages) + L"\\vgl_5674_0098.bmp", true},
    };
    for (const auto& entry : sources) {
        const std::wstring& source = entry.path;
        const std::vector<uint8_t> whole = ReadFile(source);
        ASSERT_FALSE(whole.empty());
        // Three bytes leave no more than the start of a signature. Forty bytes end a PNG one byte
        // short of the second chunk's header: 8 for the signature, 25 for IHDR, then 7 of the 8
        // bytes of length and type. Half the file stops inside the picture data or before it.
        std::vector<size_t> cuts = {3, 40, whole.size() / 2};
        if (entry.cutNearEnd)
            cuts.push_back(whole.size() - 40);
        for (size_t keep : cuts) {
            SCOPED_TRACE(Narrow(source) + " cut to " + std::to_string(keep));
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + keep);
            Picture pic;
            EXPECT_FALSE(pic.LoadFromMemory(cut.data(), cut.size()));
        }
    }
}

TEST(PictureCorpus, JpegTestImagesDecode)
{
    struct Case {
        const char* file;
        bool loads;
    } cases[] = {
        {"testorig.jpg", true},
        {"testimgint.jpg", true},
        {"testimgari.jpg", true},
        {"testorig12.jpg", false},  // 12-bit samples: not supported by the 8-bit decoder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Picture pic;
        // The char name is widened one character at a time through the iterator constructor of
        // wstring, which is enough for these ASCII names.
        ASSERT_EQ(c.loads, pic.Load((Corpus(JpegImages) + L"\\" + std::wstring(c.file, c.file + strlen(c.file))).c_str()));
        if (!c.loads)
            continue;
        EXPECT_EQ(Format::Jpeg, pic.GetFormat());
        EXPECT_EQ(227, pic.Width());
        EXPECT_EQ(149, pic.Height());
        // JPEG has no alpha, so every pixel must come out with alpha 255.
        EXPECT_EQ(0, CountAlphaBelow(pic, 255));
    }
}

TEST(PictureCorpus, JpegColoursMatchTheOriginalImage)
{
    Picture pic;
    ASSERT_TRUE(pic.Load((Corpus(JpegImages) + L"\\testorig.jpg").c_str()));
    const std::vector<uint8_t> ppm = ReadFile(Corpus(JpegImages) + L"\\testorig.ppm");
    // The reference must begin with exactly these 15 bytes; sizeof header - 1 leaves out the
    // terminating zero. The RGB triples start right after them, rows top-down, so pixel i is at
    // rgb + i * 3.
    const char header[] = "P6\n227 149\n255\n";
    ASSERT_EQ(0, std::memcmp(ppm.data(), header, sizeof header - 1));
    const uint8_t* rgb = ppm.data() + sizeof header - 1;
    ASSERT_GE(ppm.size(), sizeof header - 1 + 227u * 149u * 3u);
    // JPEG is lossy, so the test bounds the mean absolute difference instead of asking for equal
    // pixels. The sums are kept per channel so that a large error in one is not diluted by the
    // other two. A mean below 6 over 227 * 149 = 33823 pixels allows a sum of up to about 202938.
    double diff[3] = {0, 0, 0};
    for (int i = 0; i < 227 * 149; ++i) {
        const uint32_t p = pic.Pixels()[i];
        diff[0] += std::abs(static_cast<int>((p >> 16) & 0xFF) - rgb[i * 3]);
        diff[1] += std::abs(static_cast<int>((p >> 8) & 0xFF) - rgb[i * 3 + 1]);
        diff[2] += std::abs(static_cast<int>(p & 0xFF) - rgb[i * 3 + 2]);
    }
    for (double d : diff)
        EXPECT_LT(d / (227 * 149), 6.0);
}

TEST(PictureCorpus, BitmapTestImagesDecodeThroughThePlatform)
{
    struct Case {
        const wchar_t* file;
        int width, height;
    } cases[] = {
        {L"nightshot_iso_100.bmp", 192, 144},
        {L"vgl_5674_0098.bmp", 120, 96},
        {L"vgl_6434_0018a.bmp", 119, 96},
        {L"vgl_6548_0026a.bmp", 128, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        Picture pic;
        ASSERT_TRUE(pic.Load((Corpus(JpegImages) + L"\\" + c.file).c_str()));
        EXPECT_EQ(Format::Bmp, pic.GetFormat());
        EXPECT_EQ(c.width, pic.Width());
        EXPECT_EQ(c.height, pic.Height());
        // Right colours with a fourth byte left at 0 would still fail here, because Picture treats
        // that byte as alpha.
        EXPECT_EQ(0, CountAlphaBelow(pic, 255));
    }
}

TEST(PictureCorpus, GifPicturesDecodeTheirFirstFrame)
{
    struct Case {
        const wchar_t* file;
        int width, height;
        bool transparent;
    } cases[] = {
        {L"fire.gif", 30, 60, false},        {L"gifgrid.gif", 100, 100, false},
        {L"porsche.gif", 320, 200, false},   {L"solid2.gif", 640, 400, false},
        {L"treescap.gif", 40, 40, false},    {L"welcome2.gif", 290, 48, true},
        {L"x-trans.gif", 100, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        Picture pic;
        ASSERT_TRUE(pic.Load((Corpus(GifPics) + L"\\" + c.file).c_str()));
        EXPECT_EQ(Format::Gif, pic.GetFormat());
        // Pins the number as well as the name, so reordering the Format enumerators makes this
        // fail.
        EXPECT_EQ(2, static_cast<int>(pic.GetFormat()));
        EXPECT_EQ(c.width, pic.Width());
        EXPECT_EQ(c.height, pic.Height());
        // A GIF pixel is either opaque or fully transparent, so the count looks for alpha 0.
        EXPECT_EQ(c.transparent, CountAlphaBelow(pic, 1) > 0);
    }
    // The same picture stored in two row orders: the decoder must put the interlaced rows back in
    // place to match.
    Picture plain, interlaced;
    ASSERT_TRUE(plain.Load((Corpus(GifPics) + L"\\treescap.gif").c_str()));
    ASSERT_TRUE(interlaced.Load((Corpus(GifPics) + L"\\treescap-interlaced.gif").c_str()));
    EXPECT_TRUE(SamePixels(plain, interlaced));
}

TEST(PictureMade, GifPixelsAndTransparencyAreExact)
{
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    // Nine rows are the fewest that give the first interlace pass two rows (0 and 8). With i % 4
    // over a width of 5, each row starts one index later than the row above (0 1 2 3 0, then 1 2 3
    // 0 1), so swapped neighbours show up.
    std::vector<uint8_t> indexes(5 * 9);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<uint8_t>(i % 4);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        Picture pic = FromBytes(EncodeGif(5, 9, indexes, palette, 3, interlaced));
        ASSERT_EQ(5, pic.Width());
        ASSERT_EQ(9, pic.Height());
        for (size_t i = 0; i < indexes.size(); ++i) {
            // A transparent pixel must be 0 as a whole: premultiplied, its palette colour 0x123456
            // vanishes along with the alpha.
            const uint32_t expected = indexes[i] == 3 ? 0 : 0xFF000000u | palette[indexes[i]];
            ASSERT_EQ(expected, pic.Pixels()[i]) << i;
        }
    }
}

TEST(PictureMade, Jpeg2000CodestreamAndBoxedFileDecodeLosslessly)
{
    Rgba image = Pixels(8, 8, std::vector<uint32_t>(64));
    // Every channel changes with i and stays within a byte: at most 4 * 63 = 252. Pixel 10 is
    // 0x281EF514, with green far above alpha, so a missing premultiplication can't go unnoticed.
    for (int i = 0; i < 64; ++i)
        image.pixels[i] = (static_cast<uint32_t>(i * 4) << 24) | (i * 3 << 16) | ((255 - i) << 8) | (i * 2);
    struct Case {
        bool alpha, boxed;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + "/" + std::to_string(c.boxed));
        const std::vector<uint8_t> bytes = EncodeJpeg2000(image, c.alpha, c.boxed);
        const std::wstring path = Scratch(c.boxed ? L"made.jp2" : L"made.j2k");
        WriteFile(path, bytes);
        Picture pic;
        ASSERT_TRUE(pic.Load(path.c_str()));
        EXPECT_EQ(Format::Jpeg2000, pic.GetFormat());
        ASSERT_EQ(8, pic.Width());
        ASSERT_EQ(8, pic.Height());
        for (int i = 0; i < 64; ++i) {
            // Without alpha the encoder writes three components, so the expected pixel is opaque.
            // With alpha, pixel 10 (0x281EF514) must load as 0x28052603: green is (245 * 40 + 127)
            // / 255 = 38, or 0x26.
            const uint32_t straight = c.alpha ? image.pixels[i] : (image.pixels[i] | 0xFF000000u);
            ASSERT_EQ(Premultiplied(straight), pic.Pixels()[i]) << i;
        }
        // Keeps the first two thirds of the file. The decoder must refuse it, not hand out a
        // partly decoded picture.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3);
        Picture broken;
        EXPECT_FALSE(broken.LoadFromMemory(cut.data(), cut.size()));
    }
}

TEST(PictureMade, BitmapRowsAndChannelsKeepTheirPlace)
{
    // Four different colours show a vertical flip as well as a swap of red and blue. The file
    // stores the bottom row first, and pads each 6-byte row to 8 bytes.
    const Rgba image = Pixels(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    Picture pic = FromBytes(EncodeBmp(image));
    ASSERT_EQ(2, pic.Width());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.pixels[i], pic.Pixels()[i]) << i;
}

TEST(PictureLoad, FormatComesFromTheContentNotTheName)
{
    const std::wstring pngNamedJpg = Scratch(L"really_png.jpg");
    WriteFile(pngNamedJpg, ReadFile(Corpus(PngSuite) + L"\\basn2c08.png"));
    const std::wstring gifNamedBmp = Scratch(L"really_gif.bmp");
    WriteFile(gifNamedBmp, ReadFile(Corpus(GifPics) + L"\\fire.gif"));
    const std::wstring textNamedPng = Scratch(L"text.png");
    WriteFile(textNamedPng, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});

    // One object serves all three loads on purpose: the failed one must also clear the Gif format
    // left by the load before it.
    Picture pic;
    ASSERT_TRUE(pic.Load(pngNamedJpg.c_str()));
    EXPECT_EQ(Format::Png, pic.GetFormat());
    ASSERT_TRUE(pic.Load(gifNamedBmp.c_str()));
    EXPECT_EQ(Format::Gif, pic.GetFormat());
    EXPECT_FALSE(pic.Load(textNamedPng.c_str()));
    EXPECT_EQ(Format::None, pic.GetFormat());
}

TEST(PictureLoad, MissingEmptyAndNonDiskPathsAreRefused)
{
    const std::wstring empty = Scratch(L"empty.png");
    WriteFile(empty, {});
    // The cast gives the null entry the same type as the others, without which the type of the
    // braced list can't be deduced. NUL is a device name that Windows can open, so it covers the
    // case of something that opens but is not a disk file.
    for (const wchar_t* path : {static_cast<const wchar_t*>(nullptr), L"", L"NUL", empty.c_str(),
                                L"Z:\\no\\such\\file.png"}) {
        Picture pic;
        EXPECT_FALSE(pic.Load(path));
    }
}

// A PNG whose header claims the given size (valid CRC, no pixel data).
std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h)
{
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<uint8_t>(v >> s));
    // The rest of IHDR: 8 bits per channel, colour type 6 (RGBA), then the default compression and
    // filter methods and no interlacing.
    for (uint8_t v : {8, 6, 0, 0, 0})
        b.push_back(v);
    // A PNG CRC covers the chunk type and data but not the length: 4 + 13 = 17 bytes from offset
    // 12.
    const uLong crc = crc32(0, b.data() + 12, 17);
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(crc >> s));
    return b;
}

TEST(PictureLoad, OversizedHeadersAreRefusedBeforeDecoding)
{
    std::vector<uint8_t> bmp = EncodeBmp(Pixels(1, 1, {0xFF000000}));
    // Overwrites the width at offset 18 and the height at 22 in a copy of the 1 x 1 file, after
    // the 14-byte file header and the 4-byte size of the info header. The pixel data stays that of
    // one pixel.
    auto bmpSized = [&](int32_t w, int32_t h) {
        std::vector<uint8_t> b = bmp;
        std::memcpy(b.data() + 18, &w, 4);
        std::memcpy(b.data() + 22, &h, 4);
        return b;
    };
    std::vector<uint8_t> gif = EncodeGif(2, 2, {0, 1, 1, 0}, {0, 0xFFFFFF}, -1, false);
    // These are the little-endian width and height after the 6-byte signature. The frame inside
    // remains 2 x 2, so only the screen size is excessive.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;  // logical screen 65535 x 65535
    // The side and the area are tried separately: 8192 x 8192 has sides well below 32767 but
    // 67108864 pixels. A negative BMP height means rows stored top-down, so -40000 stands for
    // 40000 rows.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"png wider than a 16-bit side", PngHeaderOnly(32768, 1)},
        {"png of too many pixels", PngHeaderOnly(8192, 8192)},
        {"bmp of too many pixels", bmpSized(5000, 5000)},
        {"bmp with negative width", bmpSized(-4, 4)},
        {"bmp taller than a 16-bit side", bmpSized(1, -40000)},
        {"gif screen of 65535 squared", gif},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic;
        EXPECT_FALSE(pic.LoadFromMemory(c.bytes.data(), c.bytes.size()));
    }
    // The side limit itself is accepted.
    Picture wide = FromBytes(EncodePng(Pixels(32767, 1, std::vector<uint32_t>(32767, 0xFF102030))));
    EXPECT_EQ(32767, wide.Width());
}

TEST(PictureLoad, FilesAboveTheSizeCapAreNotRead)
{
    const std::wstring path = Scratch(L"huge.png");
    WriteFile(path, EncodePng(Pixels(1, 1, {0xFF000000})));
    // Share mode 0 bars other opens while the handle is held, so it has to be closed before Load
    // tries the file.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER end;
    // Moving the end of the file makes it one byte too long without writing that much data. It
    // still begins with a valid 1 x 1 PNG, so its size is the only reason to refuse it.
    end.QuadPart = Imaging::MaxFileBytes + 1;
    ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);
    Picture pic;
    EXPECT_FALSE(pic.Load(path.c_str()));
}

TEST(PictureResample, AveragesPremultipliedSoTransparentColourDoesNotBleed)
{
    // Invisible red beside opaque blue: the average is half-covered blue.
    Picture pic = FromBytes(EncodePng(Pixels(2, 1, {0x00FF0000, 0xFF0000FF})));
    ASSERT_TRUE(pic.Resample(1, 1));
    const uint32_t p = pic.Pixels()[0];
    // Premultiplied, the red pixel is 0 and adds nothing. Blue and alpha average to (0 + 255) / 2
    // = 127.5, hence the tolerance of 1 around 128. Averaging straight colours would leave red
    // near 127.
    EXPECT_EQ(0u, (p >> 16) & 0xFF);
    EXPECT_NEAR(128, static_cast<int>(p & 0xFF), 1);
    EXPECT_NEAR(128, static_cast<int>(p >> 24), 1);
}

TEST(PictureResample, SolidPicturesStaySolidAtAnySize)
{
    // Works out to 0x80203040; red, for example, is (64 * 128 + 127) / 255 = 32, or 0x20.
    const uint32_t colour = Premultiplied(0x80406080);
    Picture pic = FromBytes(EncodePng(Pixels(7, 5, std::vector<uint32_t>(35, 0x80406080))));
    // The sizes are applied one after another to the same picture, 7 x 5 to 3 x 2 to 20 x 9 to 1 x
    // 40, so a rounding loss in one step would carry into the next. The comparison allows no
    // deviation at all.
    for (auto size : {std::make_pair(3, 2), std::make_pair(20, 9), std::make_pair(1, 40)}) {
        ASSERT_TRUE(pic.Resample(size.first, size.second));
        ASSERT_EQ(size.first, pic.Width());
        ASSERT_EQ(size.second, pic.Height());
        for (int i = 0; i < size.first * size.second; ++i)
            ASSERT_EQ(colour, pic.Pixels()[i]);
    }
}

TEST(PictureResample, GrowingKeepsTheEndColours)
{
    Picture pic = FromBytes(EncodePng(Pixels(2, 1, {0xFF000000, 0xFFFFFFFF})));
    ASSERT_TRUE(pic.Resample(8, 1));
    EXPECT_EQ(0xFF000000u, pic.Pixels()[0]);
    EXPECT_EQ(0xFFFFFFFFu, pic.Pixels()[7]);
    // Brightness may stay level but must not drop from left to right, which rules out overshoot or
    // ripples between the two ends.
    for (int i = 1; i < 8; ++i)
        EXPECT_GE(pic.Pixels()[i] & 0xFF, pic.Pixels()[i - 1] & 0xFF);
}

TEST(PictureResample, BadSizesAndEmptyPicturesAreRefused)
{
    Picture pic = FromBytes(EncodePng(Pixels(2, 2, std::vector<uint32_t>(4, 0xFF000000))));
    // Zero, negative, one past the side limit, and too many pixels with both sides in range. After
    // each refusal the picture must still have its old size, so a size has to be checked before
    // anything is replaced.
    for (auto size : {std::make_pair(0, 1), std::make_pair(1, -1), std::make_pair(32768, 1),
                      std::make_pair(8192, 8192)}) {
        EXPECT_FALSE(pic.Resample(size.first, size.second));
        EXPECT_EQ(2, pic.Width());
        EXPECT_EQ(2, pic.Height());
    }
    Picture none;
    EXPECT_FALSE(none.Resample(4, 4));
}

TEST(PictureDraw, BlendsWithTheDestinationByAlpha)
{
    Picture pic = FromBytes(EncodePng(Pixels(3, 1, {0xFFFF0000, 0x00000000, 0x80000000})));
    WhiteSurface surface(6, 2);
    ASSERT_TRUE(pic.Draw(surface.dc.get(), RECT{0, 0, 3, 1}));
    EXPECT_EQ(0xFF0000u, surface.At(0, 0));
    EXPECT_EQ(0xFFFFFFu, surface.At(1, 0));
    // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127, or 0x7F; the tolerance
    // covers rounding in the blend.
    EXPECT_NEAR(0x7F, static_cast<int>(surface.At(2, 0) & 0xFF), 1);
    // The row below the rectangle must stay white.
    EXPECT_EQ(0xFFFFFFu, surface.At(0, 1));
}

TEST(PictureDraw, StretchesToTheRectangle)
{
    Picture pic = FromBytes(EncodePng(Pixels(1, 1, {0xFF0000FF})));
    WhiteSurface surface(4, 4);
    // Right and bottom are exclusive, so this covers columns 1 to 2 and rows 1 to 3: (2, 3) is the
    // last blue pixel and (3, 3) is already outside.
    ASSERT_TRUE(pic.Draw(surface.dc.get(), RECT{1, 1, 3, 4}));
    EXPECT_EQ(0xFFFFFFu, surface.At(0, 0));
    EXPECT_EQ(0x0000FFu, surface.At(1, 1));
    EXPECT_EQ(0x0000FFu, surface.At(2, 3));
    EXPECT_EQ(0xFFFFFFu, surface.At(3, 3));
}

TEST(PictureDraw, EmptyPicturesAndEmptyRectanglesDrawNothing)
{
    WhiteSurface surface(2, 2);
    Picture none;
    EXPECT_FALSE(none.Draw(surface.dc.get(), RECT{0, 0, 2, 2}));
    Picture pic = FromBytes(EncodePng(Pixels(1, 1, {0xFF000000})));
    // Left equals right, so the rectangle has no width. Draw reports false here instead of
    // counting it as a success with nothing to do.
    EXPECT_FALSE(pic.Draw(surface.dc.get(), RECT{1, 1, 1, 2}));
    EXPECT_FALSE(pic.Draw(nullptr, RECT{0, 0, 1, 1}));
    EXPECT_EQ(0xFFFFFFu, surface.At(1, 1));
    // Destroy must bring a loaded picture back to the empty state: not valid, width 0 and no
    // format.
    pic.Destroy();
    EXPECT_FALSE(pic.IsValid());
    EXPECT_EQ(0, pic.Width());
    EXPECT_EQ(Format::None, pic.GetFormat());
}
