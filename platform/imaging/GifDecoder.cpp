/*
 * Decodes the first frame of an in-memory GIF through giflib. DecodeGif opens the library over a
 * read cursor and walks the records, keeping the latest graphics control block, until an image
 * descriptor appears; ReadFirstFrame then paints that frame and its answer is the result. Later
 * frames are not read. A failure part way through the frame answers false with the output already
 * partly filled.
 */
#include "platform/imaging/Decoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace Imaging {

namespace {

// Read cursor over borrowed bytes; pos never passes size, so size - pos cannot wrap.
struct GifSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// The callback giflib pulls its input through; at the end of the data it returns fewer bytes than
// asked, which giflib treats as a read error.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int n)
{
    GifSource* src = static_cast<GifSource*>(gif->UserData);
    const size_t take = std::min(static_cast<size_t>(n < 0 ? 0 : n), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, take);
    src->pos += take;
    return static_cast<int>(take);
}

// Closes the file on every return path and accepts the null of a failed open. Closing also frees
// the colour maps, so pointers to them must not outlive it.
class GifHandle {
public:
    explicit GifHandle(GifFileType* gif) : m_gif(gif) {}
    ~GifHandle()
    {
        if (m_gif) {
            int error = 0;
            DGifCloseFile(m_gif, &error);
        }
    }
    GifHandle(const GifHandle&) = delete;
    GifHandle& operator=(const GifHandle&) = delete;
    GifFileType* get() const { return m_gif; }

private:
    GifFileType* m_gif;
};

// Skips the sub-blocks of an extension, keeping a graphics control block.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& gcb, bool& haveGcb)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    // block[0] is the sub-block's length and the payload starts after it; a later control block
    // overwrites an earlier one.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
        DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
        haveGcb = true;
    // Reads up to the terminator, where giflib sets block to null; stopping sooner would leave the
    // next record read in the middle of this extension.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// Decodes the first frame onto a transparent canvas of the logical screen.
bool ReadFirstFrame(GifFileType* gif, const GraphicsControlBlock& gcb, bool haveGcb,
                    DecodedImage& out)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    const GifImageDesc& desc = gif->Image;
    // The frame's own colour table takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0)
        return false;
    int canvasW = gif->SWidth;
    int canvasH = gif->SHeight;
    if (canvasW <= 0 || canvasH <= 0) {
        // Without a usable screen size the canvas just reaches the frame's far edge: Left 10 and
        // Width 50 give 60.
        canvasW = desc.Left + desc.Width;
        canvasH = desc.Top + desc.Height;
    }
    if (!SizeAllowed(canvasW, canvasH) || !SizeAllowed(desc.Width, desc.Height))
        return false;

    out.width = canvasW;
    out.height = canvasH;
    out.pixels.assign(static_cast<size_t>(canvasW) * canvasH, 0);
    const int transparent = haveGcb ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> line(desc.Width);

    // For 10 rows the passes visit 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static const int interlacedStart[] = {0, 4, 2, 1};
    static const int interlacedStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? interlacedStart[pass] : 0;
        const int step = desc.Interlace ? interlacedStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                return false;
            // A row below the canvas is dropped only after decoding, because the compressed rows
            // must be consumed in sequence.
            const int y = desc.Top + row;
            if (y >= canvasH)
                continue;
            uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * canvasW;
            for (int x = 0; x < desc.Width && desc.Left + x < canvasW; ++x) {
                const int index = line[x];
                // Skipped pixels stay 0, fully transparent; the second test also keeps the lookup
                // inside the colour table.
                if (index == transparent || index >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[index];
                dst[desc.Left + x] = Premultiply(c.Blue, c.Green, c.Red, 255);
            }
        }
    }
    return true;
}

} // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage& out)
{
    GifSource src = {data, size, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&src, ReadFromMemory, &error));
    if (!gif.get())
        return false;
    GraphicsControlBlock gcb = {};
    bool haveGcb = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            return ReadFirstFrame(gif.get(), gcb, haveGcb, out);
        case EXTENSION_RECORD_TYPE:
            if (!ReadExtension(gif.get(), gcb, haveGcb))
                return false;
            break;
        default:
            return false;  // the trailer or garbage before any frame
        }
    }
}

} // namespace Imaging
