// IMultiWebV2: the interface of the mini-browser window (component
// 0x01F00011), the host's handle on a top-level browser window with tabs that
// the mini-browser server runs. Binary contract: IControl's slots 0-64, then
// the three below; ComponentFinalize, GetDLLRegistry and MoveEx follow at
// 68-70. Tab ids are the server's. Texts are wide and belong to the caller.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IMultiWebV2 : IControl {
    // Opens the server's window; `second` reaches the server as its first
    // text (the URL of the first tab), `first` as its second (the title).
    // Always 1.
    virtual int CreateBrowser(const wchar_t* first, const wchar_t* second) = 0;                 // 65
    // Runs functionName(parameter) in the page of the tab, the request named by
    // the parameter's "seq_num" being answered by it; with an empty function
    // name the parameter is the whole script.
    virtual void ExcecuteJSEx(int tabId, const wchar_t* functionName, const wchar_t* parameter) = 0; // 66
    // Shows the window maximised once it exists.
    virtual void ShowWindow() = 0;                                                               // 67

protected:
    ~IMultiWebV2() = default;
};

} // namespace Kavio
