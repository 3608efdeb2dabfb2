#include "web/pagecommands/WindowCommands.h"

#include <kavio/HostControlTypes.h>

#include <cwchar>

namespace Kavio {
namespace {

// A tree deeper than this is taken as one without a windowed control: a host
// tree that loops must not hang the page's call.
constexpr int MaxWalk = 4096;

} // namespace

int FindWindowedAncestor(const UILibInfo* host, int handle)
{
    if (!host || !host->Tree || !host->LayerManager)
        return 0;
    for (int step = 0; step < MaxWalk && handle != 0 && handle != -1; ++step) {
        if (IsWindow(host->LayerManager->GetHWND(handle)))
            return handle;
        handle = host->Tree->GetParent(handle);
    }
    return 0;
}

bool HideWindowedAncestor(const UILibInfo* host, int handle)
{
    const int windowed = FindWindowedAncestor(host, handle);
    if (windowed == 0 || !host->UILib)
        return false;
    IControl* control = host->UILib->GetControl(windowed);
    if (!control)
        return false;
    control->Show(FALSE);
    return true;
}

ITDialog* AsDialog(IControl* control)
{
    if (!control)
        return nullptr;
    static const wchar_t DialogInterface[] = L"ITDialog";
    const wchar_t* name = control->GetInterfaceName();
    // Compared with its terminator, so no more of the host's text is read.
    const bool named = name && std::wcsncmp(name, DialogInterface, sizeof DialogInterface / sizeof *DialogInterface) == 0;
    if (!named && control->GetTypeID() != CTYPE_DIALOG)
        return nullptr;
    return static_cast<ITDialog*>(control);
}

} // namespace Kavio
