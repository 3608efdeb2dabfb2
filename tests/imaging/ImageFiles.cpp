/*
 * Makes image bytes in memory for tests and moves such bytes to and from disk. The encoders read
 * 32-bit pixels with alpha in the top byte and blue in the lowest, except the GIF one, which takes
 * palette indexes and a palette. GIF and JPEG 2000 output arrives through library callbacks that
 * fill a vector; PNG is written to a sized buffer and BMP is laid out by hand. Scratch gives paths
 * in a temporary folder that lasts as long as the process, while the Corpus functions give paths
 * under a source folder fixed at build time.
 */
#include "tests/imaging/ImageFiles.h"

#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace TestImages {

namespace {

std::wstring Widen(const std::string& s)
{
    // Each byte becomes one wide character with no code page conversion, so the text must be
    // ASCII.
    return std::wstring(s.begin(), s.end());
}

// The process id in the folder's name keeps test programs that run at the same time apart.
class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"kvl_imaging_" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        WIN32_FIND_DATAW fd;
        HANDLE h = ::FindFirstFileW((m_path + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            // Files go first because RemoveDirectoryW takes only an empty folder. The pattern also
            // finds "." and "..", on which DeleteFileW merely fails.
            do {
                ::DeleteFileW((m_path + L"\\" + fd.cFileName).c_str());
            } while (::FindNextFileW(h, &fd));
            ::FindClose(h);
        }
        ::RemoveDirectoryW(m_path.c_str());
    }
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
};

// A seekable output file in memory: pos may move back over written bytes, and bytes never shrinks.
struct MemoryOut {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

OPJ_SIZE_T J2kWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
    MemoryOut* out = static_cast<MemoryOut*>(user);
    // Grows only by what passes the end: with 10 bytes held and pos 4, writing 8 overwrites 6 and
    // extends the vector to 12.
    if (out->pos + n > out->bytes.size())
        out->bytes.resize(out->pos + n);
    std::memcpy(out->bytes.data() + out->pos, buffer, n);
    out->pos += n;
    return n;
}

OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user)
{
    MemoryOut* out = static_cast<MemoryOut*>(user);
    out->pos += static_cast<size_t>(n);
    // A gap skipped past the end is filled with zeros.
    if (out->pos > out->bytes.size())
        out->bytes.resize(out->pos);
    return n;
}

// The encoder may return to an earlier position to fill in a length it learns later, so seeking
// back must keep the bytes that follow.
OPJ_BOOL J2kSeek(OPJ_OFF_T pos, void* user)
{
    MemoryOut* out = static_cast<MemoryOut*>(user);
    out->pos = static_cast<size_t>(pos);
    if (out->pos > out->bytes.size())
        out->bytes.resize(out->pos);
    return OPJ_TRUE;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    // Returning the full count tells giflib that the write succeeded.
    return n;
}

} // namespace

std::wstring Corpus(const char* relative)
{
    // With a source root of /src, "a/b.png" becomes Z:\src\a\b.png.
    std::wstring path = L"Z:" + Widen(KVL_THIRD_PARTY_SOURCES) + L"/" + Widen(relative);
    for (auto& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// Full paths in the order the file system gives them, not sorted; no match or no folder gives an
// empty list.
std::vector<std::wstring> CorpusFolder(const char* relative, const wchar_t* pattern)
{
    const std::wstring folder = Corpus(relative);
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do {
        files.push_back(folder + L"\\" + fd.cFileName);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return files;
}

std::wstring Scratch(const wchar_t* name)
{
    // Created on the first call and destroyed at normal program exit, so files written by one test
    // stay there for later ones.
    static ScratchFolder folder;
    return folder.path() + L"\\" + name;
}

// Replaces an existing file. Inside this namespace the plain name means this function, so the
// Windows call needs its leading "::".
void WriteFile(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create test file");
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadFile(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(::GetFileSize(h, nullptr));
    DWORD got = 0;
    ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(h);
    bytes.resize(got);
    return bytes;
}

std::vector<uint8_t> EncodePng(const Rgba& image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    // On a little-endian machine 0x80FF0000, half-transparent red, lies in memory as 00 00 FF 80,
    // which is BGRA order.
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes and sets the
    // size really used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error("png write");
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<uint8_t>& indexes,
                               const std::vector<uint32_t>& palette, int transparent,
                               bool interlaced)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    // A GIF colour table holds a power of two entries: 5 colours give a table of 8, the last 3
    // left black.
    int mapSize = 2;
    while (mapSize < static_cast<int>(palette.size()))
        mapSize *= 2;
    std::vector<GifColorType> colors(mapSize);
    for (size_t i = 0; i < palette.size(); ++i)
        colors[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16),
                                 static_cast<GifByteType>(palette[i] >> 8),
                                 static_cast<GifByteType>(palette[i])};
    ColorMapObject* map = GifMakeMapObject(mapSize, colors.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // A negative index means no transparency. The extension applies to the image that follows, so
    // it must come before the image descriptor.
    if (transparent >= 0) {
        GraphicsControlBlock gcb = {};
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    // giflib stores lines in the order given, so interlacing is done here: 10 rows go out as 0, 8,
    // then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static const int start[] = {0, 4, 2, 1};
    static const int step[] = {8, 8, 4, 2};
    const int passes = interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = interlaced ? start[pass] : 0; y < height; y += interlaced ? step[pass] : 1)
            EGifPutLine(gif, const_cast<GifPixelType*>(indexes.data() + y * width), width);
    // Closing writes the trailer, so out is complete only after this. giflib keeps its own copy of
    // the map, hence the separate free.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// boxed chooses a JP2 file over a bare codestream; a tileSide of 0 leaves the image as a single
// tile.
std::vector<uint8_t> EncodeJpeg2000(const Rgba& image, bool withAlpha, bool boxed, int tileSide)
{
    const int comps = withAlpha ? 4 : 3;
    opj_image_cmptparm_t parm[4] = {};
    for (int i = 0; i < comps; ++i) {
        parm[i].dx = parm[i].dy = 1;
        parm[i].w = image.width;
        parm[i].h = image.height;
        parm[i].prec = 8;
        parm[i].sgnd = 0;
    }
    opj_image_t* img = opj_image_create(comps, parm, OPJ_CLRSPC_SRGB);
    // opj_image_create sets the components only; the image's extent has to be set by hand.
    img->x1 = image.width;
    img->y1 = image.height;
    if (withAlpha)
        img->comps[3].alpha = 1;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        img->comps[0].data[i] = (p >> 16) & 0xFF;
        img->comps[1].data[i] = (p >> 8) & 0xFF;
        img->comps[2].data[i] = p & 0xFF;
        if (withAlpha)
            img->comps[3].data[i] = p >> 24;
    }
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.numresolution = 2;
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0;  // lossless
    params.cp_disto_alloc = 1;
    if (tileSide > 0) {
        params.tile_size_on = OPJ_TRUE;
        params.cp_tdx = params.cp_tdy = tileSide;
    }
    opj_codec_t* codec = opj_create_compress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    MemoryOut out;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, J2kWrite);
    opj_stream_set_skip_function(stream, J2kSkip);
    opj_stream_set_seek_function(stream, J2kSeek);
    // The chain stops at the first step that fails; the result is checked only after the three
    // objects are freed, so the throw leaks none of them.
    const bool ok = opj_setup_encoder(codec, &params, img) && opj_start_compress(codec, img, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(img);
    if (!ok)
        throw std::runtime_error("j2k encode");
    return out.bytes;
}

std::vector<uint8_t> EncodeBmp(const Rgba& image)
{
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16. The padding
    // stays zero from the vector's construction.
    const int stride = (image.width * 3 + 3) & ~3;
    const uint32_t bitsSize = static_cast<uint32_t>(stride * image.height);
    std::vector<uint8_t> out(14 + 40 + bitsSize);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(out.size());
    fh.bfOffBits = 54;
    BITMAPINFOHEADER ih = {};
    ih.biSize = 40;
    ih.biWidth = image.width;
    ih.biHeight = image.height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = bitsSize;
    std::memcpy(out.data(), &fh, 14);
    std::memcpy(out.data() + 14, &ih, 40);
    for (int y = 0; y < image.height; ++y) {
        // A positive biHeight means the bottom row comes first: with height 3, image row 0 is
        // stored as the third row. Alpha is dropped.
        uint8_t* row = out.data() + 54 + (image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixels[y * image.width + x];
            row[x * 3] = p & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = (p >> 16) & 0xFF;
        }
    }
    return out;
}

} // namespace TestImages
