#include "web/pagecommands/Clipboard.h"

#include <cstring>

namespace Kavio {
namespace {

// Closes the clipboard this thread opened, however the caller leaves.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND window) : m_open(window && OpenClipboard(window)) {}
    ~OpenedClipboard()
    {
        if (m_open)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// A global block that is freed unless it was handed over.
class GlobalBlock {
public:
    explicit GlobalBlock(size_t size) : m_block(GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~GlobalBlock()
    {
        if (m_block)
            GlobalFree(m_block);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    HGLOBAL Get() const { return m_block; }
    void HandedOver() { m_block = nullptr; }

private:
    HGLOBAL m_block;
};

} // namespace

ClipboardOutcome PutOnClipboard(HWND window, UINT format, const void* bytes, size_t size)
{
    OpenedClipboard clipboard(window);
    if (!clipboard.IsOpen())
        return ClipboardOutcome::NotOpened;
    if (!EmptyClipboard())
        return ClipboardOutcome::NotEmptied;

    GlobalBlock block(size);
    if (!block.Get())
        return ClipboardOutcome::NoMemory;
    void* target = GlobalLock(block.Get());
    if (!target)
        return ClipboardOutcome::NoMemory;
    std::memcpy(target, bytes, size);
    GlobalUnlock(block.Get());

    if (!SetClipboardData(format, block.Get()))
        return ClipboardOutcome::NotTaken;
    block.HandedOver();
    return ClipboardOutcome::Done;
}

} // namespace Kavio
