// The picture of a windowless page: the engine hands over frames in file
// mappings (a 54-byte header, then 32-bit pixels row after row, top-down,
// without padding), whole pages and changed rectangles, and the control draws
// the picture on its custom draw layer.
//
// What the engine reports is outside input: a frame is read only from a view
// that holds all the bytes it needs, a changed rectangle is copied only where
// it meets the picture and with the picture's own row width, whatever the view
// window says, and the picture is replaced only once the new frame could be
// read: a frame that cannot be read leaves the old picture.
#pragma once

#include <windows.h>

#include <memory>

namespace Kavio {

class OffscreenBitmap {
public:
    enum : int {
        HeaderBytes = 54,
        MaxSide = 16384,                  // pixels; larger views are refused
        MaxBytes = 256 * 1024 * 1024,     // of a picture
    };

    // A whole page of the view's client size. True when the picture changed.
    // The mapping stays the caller's.
    bool TakeWholeFrame(HANDLE mapping, HWND view);
    // A changed rectangle of the page: the mapping holds width x height
    // pixels. True when some of it was copied.
    bool TakeChangedRect(HANDLE mapping, int x, int y, int width, int height);

    // The description DrawBitmap takes (bmType 0x4D42, 32 bits, width * 4 bytes a
    // row); null before the first whole frame.
    const BITMAP* Bitmap() const { return m_pixels ? &m_bitmap : nullptr; }
    // For a draw of the page with its top-left at (x, y) on the surface, inside
    // clip: the part of the picture under clip, and the part of clip it covers.
    // False when nothing of the picture lies under clip.
    bool DrawRects(int x, int y, const RECT& clip, RECT* source, RECT* target) const;

    void Free();

private:
    BITMAP m_bitmap = {};
    std::unique_ptr<BYTE[]> m_pixels;
};

} // namespace Kavio
