// IZRWebBrowser: the interface the host drives every single-page browser
// control through (the Blink control, the Trident control, the mini-browser
// tab proxy). Binary contract: IControl's slots 0-64, then the operations
// below in slot order; no virtual destructor, no overloaded names (slot 68 is
// named ShowBrowser here so that it cannot be taken for IControl's Show).
// Texts are wide and belong to the caller; a null text is refused where a
// text is needed.
#pragma once

#include <kavio/Control.h>

#include <windows.h>

namespace Kavio {

struct IZRWebBrowser : IControl {
    // Runs on_hostapp_callback(function, jsonText) in the page.
    virtual void ExcecuteJS(const wchar_t* function, const wchar_t* jsonText) = 0;  // 65
    // false for an empty URL or when there is no page to navigate.
    virtual bool Navigate(const wchar_t* url) = 0;                                   // 66
    // The page's own window (it may belong to another process); 0 without a page.
    virtual HWND GetBrowserWindow() = 0;                                             // 67
    virtual void ShowBrowser(bool show) = 0;                                         // 68
    // Ends the page; the control stays and can be released.
    virtual void Close() = 0;                                                        // 69
    virtual void Stop() = 0;                                                         // 70
    virtual void Refresh() = 0;                                                      // 71
    // Answers true and does nothing.
    virtual bool Reserved72(int, int) = 0;                                           // 72
    // The control's rectangle in its parent; the page follows it.
    virtual void SetBrowserRect(const RECT* rect) = 0;                               // 73
    // Ends the page's process (never the host's own).
    virtual void TerminateRender() = 0;                                              // 74
    // Runs function(parameter) in the page, parameter being a JSON text; the
    // page request whose "seq_num" it carries is answered by it.
    virtual void ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter) = 0; // 75
    virtual void GoBack() = 0;                                                       // 76
    virtual void GoForward() = 0;                                                    // 77

protected:
    ~IZRWebBrowser() = default;
};

} // namespace Kavio
