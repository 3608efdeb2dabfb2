// IZRWebBrowser: the interface every browser control of the library offers
// the host (the Trident and the Blink browser controls, the mini-browser's
// tab proxy): navigation, scripts into the page, the page window and its
// place. Binary contract: IControl's slots 0-64, then the thirteen below;
// the controls' own interfaces continue after slot 77.
//
// Slot 68 shows or hides the page window; it is named ShowBrowser here
// because IControl's Show (21) is another operation and interfaces carry no
// overloaded virtuals.
#pragma once

#include <kavio/Control.h>

#include <windows.h>

namespace Kavio {

struct IZRWebBrowser : IControl {
    // Runs on_hostapp_callback(function, json) in the page; both texts reach
    // it as strings.
    virtual void ExcecuteJS(const wchar_t* function, const wchar_t* json) = 0; // 65
    // Loads url (an address without a scheme the library knows is taken as
    // a file); true when the engine took it.
    virtual bool Navigate(const wchar_t* url) = 0;                              // 66
    // The page window; 0 without a page.
    virtual HWND GetBrowserWindow() = 0;                                        // 67
    virtual void ShowBrowser(bool show) = 0;                                    // 68
    // Ends the page; every later operation does nothing.
    virtual void Close() = 0;                                                   // 69
    virtual void Stop() = 0;                                                    // 70
    virtual void Refresh() = 0;                                                 // 71
    // Takes two arguments and answers true; it does nothing.
    virtual bool Reserved72(int, int) = 0;                                      // 72
    // Places the page window over rect, in the coordinates of the control's
    // parent.
    virtual void SetBrowserRect(const RECT* rect) = 0;                          // 73
    // Ends the page's render process.
    virtual void TerminateRender() = 0;                                         // 74
    // Runs function(parameter) in the page: parameter is a JSON text, used
    // as the argument's expression.
    virtual void ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter) = 0; // 75
    virtual void GoBack() = 0;                                                  // 76
    virtual void GoForward() = 0;                                               // 77

protected:
    ~IZRWebBrowser() = default;
};

} // namespace Kavio
