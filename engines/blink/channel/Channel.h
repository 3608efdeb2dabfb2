// The channel between zrclient.dll (in the host process) and its page process
// zel_browser.exe. Each side owns a message-only window; a message is one
// WM_COPYDATA whose dwData is the message kind and whose data is the sender's
// launch generation followed by the fields of the kind, written in order.
//
// Both window procedures only queue what arrives, so a sender never waits for
// the other side's work: commands run later in the page, events reach the
// sink later from the host's message loop, in the order they were sent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ZelChannel {

// Host to page.
enum Command : DWORD {
    CMD_MAP_URL = 1,        // entry (see UrlEntry)
    CMD_REGISTER_METHOD,    // id, object, method
    CMD_NAVIGATE,           // url, target frame ("" = main frame)
    CMD_EXECUTE_SCRIPT,     // index, text
    CMD_EVALUATE,           // sequence, text (a test's expression)
    CMD_SET_RECT,           // left, top, right, bottom
    CMD_SET_BACKGROUND,     // 0x01RRGGBB
    CMD_GO_BACK,
    CMD_GO_FORWARD,
    CMD_REFRESH,
    CMD_STOP,
    CMD_INPUT,              // message, wParam, lParam
    CMD_PING,               // sequence
    CMD_QUIT,
    CMD_CRASH,              // exit code
    CMD_MALFORMED_FRAME,    // kind (StandInControl.h)
    CMD_CACHE_FAILURE,      // message
};

// Page to host.
enum Event : DWORD {
    EVT_READY = 100,         // process id, page channel window, page window
    EVT_TITLE_CHANGED,       // title
    EVT_BEFORE_NAVIGATE,     // url
    EVT_NAVIGATE_ERROR,      // main frame, frame name, url, error code
    EVT_COMMAND_STATE,       // can go back, can go forward
    EVT_DOCUMENT_COMPLETE,   // url
    EVT_FRAME_BEFORE_NAVIGATE,   // frame name, url
    EVT_FRAME_DOCUMENT_COMPLETE, // frame name, url
    EVT_FRAME,               // mapping (page's handle), width, height
    EVT_FRAME_RECT,          // mapping, x, y, width, height, page width, page height
    EVT_CACHE_FAILED,        // message
    EVT_BEFORE_DOWNLOAD,     // url, suggested name
    EVT_DOWNLOAD_COMPLETE,   // status, url, local file name
    EVT_JS_CALL,             // method id, first, second
    EVT_SCRIPT_ERROR,        // where, message
    EVT_EVALUATED,           // sequence, ok, text
    EVT_PONG,                // sequence
    EVT_NOTE,                // text for the call log
};

// What the URL map serves for one address.
enum UrlKind : DWORD {
    URL_PAGE = 1,     // text: the page's HTML
    URL_FAILURE = 2,  // code: the network error the navigation fails with
    URL_DOWNLOAD = 3, // text: the file's content (written as UTF-8), name, code: the status
    URL_REMOVED = 4,  // back to the default (the pages folder, or not found)
};

class Writer {
public:
    explicit Writer(DWORD generation) { Put(generation); }
    Writer& Put(DWORD value);
    Writer& Put(int value) { return Put(static_cast<DWORD>(value)); }
    Writer& Put(const std::wstring& text);
    Writer& Put(const wchar_t* text, size_t length);
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Reads the fields of one message; every Get fails (and keeps failing) once
// the data runs out, so a malformed message is dropped as a whole.
class Reader {
public:
    Reader(const void* data, size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0) {}
    bool Get(DWORD& value);
    bool Get(int& value);
    bool Get(std::wstring& text);
    bool Ok() const { return m_ok; }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Sends one message and answers whether the other side took it. Waits at
// most timeoutMs (INFINITE for no limit) while the other side queues it.
bool Send(HWND to, HWND from, DWORD kind, const Writer& message, UINT timeoutMs);

// Reads generation and kind of a WM_COPYDATA's lParam; false when it is none.
bool Open(LPARAM lParam, DWORD& kind, DWORD& generation, Reader& fields);

} // namespace ZelChannel
