/*
 * Runs a page process from its command line to its exit code. ParsePageOptions fills the options,
 * the constructor wires up channel, resources, scripts and view, and Run announces the page and
 * then loops, taking host commands first and window messages after them. Handle decodes a command
 * and passes it to navigation, scripts or the view. Scripts and view report back through the On...
 * overrides, which turn each report into an event for the host. The documents, frames and history
 * are shared by all these paths.
 */
#include "engines/blink/page/PageApp.h"

#include <engines/blink/WebPageHost.h>

#include <shellapi.h>

#include <cstring>
#include <cwchar>

namespace ZelPage {

namespace {

// The name includes the '=', so the value is whatever follows it, possibly nothing. value is
// untouched when the switch does not match.
bool ReadSwitch(const std::wstring& arg, const wchar_t* name, std::wstring& value)
{
    const size_t length = wcslen(name);
    if (arg.compare(0, length, name) != 0)
        return false;
    value = arg.substr(length);
    return true;
}

// Text without leading digits gives 0; no error is reported.
unsigned long Number(const std::wstring& text, int base)
{
    return wcstoul(text.c_str(), nullptr, base);
}

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A returned length of MAX_PATH means the path was cut off; an empty folder is used then
    // instead of a truncated one.
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

} // namespace

// Only the channel and the process id are required; the other switches keep their defaults when
// absent, and unknown arguments are skipped. options may be partly filled even when the result is
// false.
bool ParsePageOptions(const wchar_t* commandLine, PageOptions& options)
{
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(commandLine, &count);
    if (!args)
        return false;
    bool haveChannel = false, havePid = false;
    // The first argument is the program itself.
    for (int i = 1; i < count; ++i) {
        const std::wstring arg = args[i];
        std::wstring value;
        if (ReadSwitch(arg, L"--zr-host-channel=", value)) {
            // Window handles have 32 significant bits even in a 64-bit process, so they fit the
            // unsigned long that Number returns.
            options.hostChannel = reinterpret_cast<HWND>(static_cast<UINT_PTR>(Number(value, 16)));
            haveChannel = true;
        } else if (ReadSwitch(arg, L"--zr-host-pid=", value)) {
            options.hostProcessId = Number(value, 10);
            havePid = true;
        } else if (ReadSwitch(arg, L"--zr-generation=", value)) {
            options.generation = Number(value, 10);
        } else if (ReadSwitch(arg, L"--zr-parent=", value)) {
            options.parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(Number(value, 16)));
        } else if (ReadSwitch(arg, L"--zr-rect=", value)) {
            long l = 0, t = 0, r = 0, b = 0;
            // All four numbers or none: a partial rectangle leaves the default in place.
            if (swscanf(value.c_str(), L"%ld,%ld,%ld,%ld", &l, &t, &r, &b) == 4)
                options.rect = RECT{l, t, r, b};
        } else if (ReadSwitch(arg, L"--zr-flags=", value)) {
            options.flags = Number(value, 16);
        } else if (ReadSwitch(arg, L"--zr-background=", value)) {
            options.background = Number(value, 16);
        }
    }
    LocalFree(args);
    options.pagesFolder = ExeFolder() + L"\\pages";
    return haveChannel && havePid;
}

// The script host and the view receive *this while the frames, history and document ids below them
// are not yet initialised, so their constructors must not call back.
PageApp::PageApp(const PageOptions& options)
    : m_options(options)
    , m_channel(options.hostChannel, options.generation)
    , m_resources(options.pagesFolder)
    , m_script(*this)
    , m_view(*this)
{
}

// Returns 2 when the channel or the script engine did not start, 3 when the host process cannot be
// opened, 4 when the window cannot be made, and otherwise 0 or the code of WM_QUIT.
int PageApp::Run()
{
    if (!m_channel.Start() || !m_script.Ok())
        return 2;
    // The handle serves only to be waited on: it becomes signalled when the host process ends, so
    // the page also exits when no quit command ever comes.
    HANDLE host = OpenProcess(SYNCHRONIZE, FALSE, m_options.hostProcessId);
    if (!host)
        return 3;
    const bool offscreen = (m_options.flags & Blink::HOST_FLAG_OFFSCREEN) != 0;
    if (!m_view.Create(m_options.parent, m_options.rect, offscreen)) {
        CloseHandle(host);
        return 4;
    }
    // The first picture, the empty page, follows the ready message.
    m_view.Hold();
    m_view.SetBackground(m_options.background);
    // Gives scripts a document to run in before the first navigation.
    m_mainScript = m_script.NewDocument(true, std::wstring());
    ZelChannel::Writer ready = Message();
    ready.Put(GetCurrentProcessId())
        .Put(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_channel.Window())))
        .Put(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_view.Window())));
    Send(ZelChannel::EVT_READY, ready);
    m_view.Release();

    int exitCode = 0;
    for (bool running = true; running;) {
        HANDLE waits[2] = {m_channel.Pending(), host};
        // A result beyond the two handles means window messages. Which source woke the loop does
        // not matter, as both queues are emptied each round. The message queue has to be: this
        // wait reacts to newly arrived input, so messages already seen but left behind could sit
        // there unnoticed.
        const DWORD woken = MsgWaitForMultipleObjects(2, waits, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 + 1 || woken == WAIT_FAILED)
            break; // the host process is gone
        Command command;
        // A quit command clears running, which leaves later commands unhandled and skips the
        // message loop below.
        while (running && m_channel.Pop(command))
            running = Handle(command);
        MSG msg;
        while (running && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                running = false;
                exitCode = static_cast<int>(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    CloseHandle(host);
    return exitCode;
}

// Returns false only for the quit command. Fields are read in the order they were written, and a
// case acts only when its reads succeed; after a failed read it breaks out to the shared check at
// the end, which reports the command as malformed.
bool PageApp::Handle(const Command& command)
{
    ZelChannel::Reader in(command.fields.data(), command.fields.size());
    switch (command.kind) {
    case ZelChannel::CMD_MAP_URL: {
        std::wstring url;
        Resource r;
        if (in.Get(url) && in.Get(r.kind) && in.Get(r.text) && in.Get(r.name) && in.Get(r.code)) {
            // The same command adds and removes an address; all fields must be present even for a
            // removal.
            if (r.kind == ZelChannel::URL_REMOVED)
                m_resources.Unmap(url);
            else
                m_resources.Map(url, r);
        }
        break;
    }
    case ZelChannel::CMD_REGISTER_METHOD: {
        DWORD id = 0;
        std::wstring object, method;
        if (in.Get(id) && in.Get(object) && in.Get(method))
            m_script.RegisterMethod(id, object, method);
        break;
    }
    case ZelChannel::CMD_NAVIGATE: {
        std::wstring url, target;
        if (!in.Get(url) || !in.Get(target))
            break;
        if (target.empty()) {
            Navigate(url, true);
            break;
        }
        for (size_t i = 0; i < m_frames.size(); ++i) {
            if (m_frames[i].name == target) {
                // The first frame of that name wins. Returning here, where a break would leave
                // only the search loop, avoids the note about a missing frame.
                NavigateFrame(m_frames[i], url);
                return true;
            }
        }
        Note(L"Navigate: no frame named " + target);
        break;
    }
    case ZelChannel::CMD_EXECUTE_SCRIPT: {
        DWORD index = 0;
        std::wstring text;
        // The index only labels the script, so that an error can be traced to its command.
        if (in.Get(index) && in.Get(text))
            m_script.Run(m_mainScript, text, L"ExecuteScript #" + std::to_wstring(index));
        break;
    }
    case ZelChannel::CMD_EVALUATE: {
        DWORD sequence = 0;
        std::wstring text, result;
        if (!in.Get(sequence) || !in.Get(text))
            break;
        // The answer goes out even when the evaluation fails, with a 0 flag; the sequence number
        // lets the host match it to its request.
        const bool ok = m_script.Evaluate(m_mainScript, text, result);
        ZelChannel::Writer out = Message();
        out.Put(sequence).Put(ok ? 1 : 0).Put(result);
        Send(ZelChannel::EVT_EVALUATED, out);
        break;
    }
    case ZelChannel::CMD_SET_RECT: {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (in.Get(left) && in.Get(top) && in.Get(right) && in.Get(bottom))
            m_view.SetRect(RECT{left, top, right, bottom});
        break;
    }
    case ZelChannel::CMD_SET_BACKGROUND: {
        DWORD color = 0;
        if (in.Get(color))
            m_view.SetBackground(color);
        break;
    }
    // The index is -1 while the history is empty, so back, forward and refresh all end in a note
    // until a page has been committed.
    case ZelChannel::CMD_GO_BACK:
        if (m_historyIndex > 0)
            GoTo(m_historyIndex - 1);
        else
            Note(L"GoBack: no earlier page");
        break;
    case ZelChannel::CMD_GO_FORWARD:
        if (m_historyIndex + 1 < static_cast<int>(m_history.size()))
            GoTo(m_historyIndex + 1);
        else
            Note(L"GoForward: no later page");
        break;
    case ZelChannel::CMD_REFRESH:
        if (m_historyIndex >= 0)
            GoTo(m_historyIndex);
        else
            Note(L"Refresh: no page");
        break;
    case ZelChannel::CMD_STOP:
        Note(L"Stop: nothing is loading");
        break;
    case ZelChannel::CMD_INPUT: {
        DWORD message = 0, wParam = 0, lParam = 0;
        if (in.Get(message) && in.Get(wParam) && in.Get(lParam))
            Input(message, wParam, static_cast<LPARAM>(lParam));
        break;
    }
    case ZelChannel::CMD_PING: {
        DWORD sequence = 0;
        if (in.Get(sequence)) {
            ZelChannel::Writer out = Message();
            out.Put(sequence);
            Send(ZelChannel::EVT_PONG, out);
        }
        break;
    }
    case ZelChannel::CMD_QUIT:
        return false;
    case ZelChannel::CMD_CRASH: {
        DWORD code = 0;
        // Ends the process at once with the host's exit code; no destructor runs and no event is
        // sent.
        if (in.Get(code))
            TerminateProcess(GetCurrentProcess(), code);
        break;
    }
    case ZelChannel::CMD_MALFORMED_FRAME: {
        int kind = 0;
        if (in.Get(kind) && !m_view.SendMalformedFrame(kind))
            Note(L"no malformed frame of kind " + std::to_wstring(kind) + L" (no page size or unknown kind)");
        break;
    }
    case ZelChannel::CMD_CACHE_FAILURE: {
        std::wstring message;
        if (in.Get(message)) {
            ZelChannel::Writer out = Message();
            out.Put(message);
            Send(ZelChannel::EVT_CACHE_FAILED, out);
        }
        break;
    }
    default:
        Note(L"unknown command " + std::to_wstring(command.kind));
        break;
    }
    if (!in.Ok())
        Note(L"malformed command " + std::to_wstring(command.kind));
    return true;
}

// A script id of 0 means no document. The list is emptied here, so no reference to a Frame may be
// used after this call.
void PageApp::DropDocuments()
{
    for (Frame& frame : m_frames) {
        if (frame.script)
            m_script.DropDocument(frame.script);
    }
    m_frames.clear();
    if (m_mainScript)
        m_script.DropDocument(m_mainScript);
    m_mainScript = 0;
}

// A failure or a download returns before the commit, so the documents on show keep running. From
// Hold to Release there must be no early return, or the view would stay held.
void PageApp::Navigate(const std::wstring& url, bool addToHistory)
{
    ZelChannel::Writer before = Message();
    before.Put(url);
    Send(ZelChannel::EVT_BEFORE_NAVIGATE, before);

    const Resource resource = m_resources.Resolve(url);
    if (resource.kind == ZelChannel::URL_FAILURE) {
        ZelChannel::Writer error = Message();
        // The leading 1 and the empty name mark the main document; NavigateFrame sends 0 and the
        // frame's name in the same layout.
        error.Put(1).Put(std::wstring()).Put(url).Put(resource.code);
        Send(ZelChannel::EVT_NAVIGATE_ERROR, error);
        return;
    }
    if (resource.kind == ZelChannel::URL_DOWNLOAD) {
        Download(url, resource);
        return;
    }

    if (addToHistory) {
        // Going somewhere new discards the forward entries: with A, B, C and index 0, opening D
        // leaves A, D and index 1. At index -1 the list is resized to nothing first.
        m_history.resize(static_cast<size_t>(m_historyIndex + 1));
        m_history.push_back(url);
        ++m_historyIndex;
    }
    const Document doc = ParseHtml(resource.text);
    m_view.Hold();
    // Must come before NewDocument, because it drops whatever m_mainScript holds and sets it to 0.
    DropDocuments();
    m_url = url;
    m_title = doc.title;
    m_mainScript = m_script.NewDocument(true, doc.title);

    ZelChannel::Writer state = Message();
    // Whether back and forward are possible: index 1 of three entries sends 1 and 1, the last
    // entry sends 1 and 0.
    state.Put(m_historyIndex > 0 ? 1 : 0).Put(m_historyIndex + 1 < static_cast<int>(m_history.size()) ? 1 : 0);
    Send(ZelChannel::EVT_COMMAND_STATE, state);
    if (!m_title.empty()) {
        ZelChannel::Writer title = Message();
        title.Put(m_title);
        Send(ZelChannel::EVT_TITLE_CHANGED, title);
    }
    // Set before the scripts run, so that a title assigned by a script is not overwritten by the
    // one from the HTML.
    m_view.SetContent(m_title, doc.lines);

    int n = 0;
    for (const std::wstring& script : doc.scripts)
        m_script.Run(m_mainScript, script, url + L" script " + std::to_wstring(++n));
    // All frames are added before any is navigated: NavigateFrame holds a reference into m_frames,
    // which a later push_back could invalidate. It also keeps m_frames[i] in step with
    // doc.frames[i].
    for (const FrameTag& tag : doc.frames)
        m_frames.push_back({tag.name, std::wstring(), 0});
    for (size_t i = 0; i < doc.frames.size(); ++i) {
        // A frame without an address stays without a document, but can still be navigated by name
        // later.
        if (!doc.frames[i].src.empty())
            NavigateFrame(m_frames[i], doc.frames[i].src);
    }
    m_view.Release();

    ZelChannel::Writer complete = Message();
    complete.Put(url);
    Send(ZelChannel::EVT_DOCUMENT_COMPLETE, complete);
}

// Frame navigations never enter the history, so going back reloads the whole page with the frames'
// addresses from its HTML.
void PageApp::NavigateFrame(Frame& frame, const std::wstring& url)
{
    frame.url = url;
    ZelChannel::Writer before = Message();
    before.Put(frame.name).Put(url);
    Send(ZelChannel::EVT_FRAME_BEFORE_NAVIGATE, before);

    const Resource resource = m_resources.Resolve(url);
    if (resource.kind == ZelChannel::URL_FAILURE) {
        // Unlike the main document, a frame loses its old document when the address fails. The id
        // is zeroed so that DropDocuments does not drop it a second time.
        if (frame.script)
            m_script.DropDocument(frame.script);
        frame.script = 0;
        ZelChannel::Writer error = Message();
        error.Put(0).Put(frame.name).Put(url).Put(resource.code);
        Send(ZelChannel::EVT_NAVIGATE_ERROR, error);
        return;
    }
    if (resource.kind == ZelChannel::URL_DOWNLOAD) {
        // The frame keeps its current document during a download.
        Download(url, resource);
        return;
    }
    if (frame.script)
        m_script.DropDocument(frame.script);
    const Document doc = ParseHtml(resource.text);
    frame.script = m_script.NewDocument(false, doc.title);
    int n = 0;
    for (const std::wstring& script : doc.scripts)
        m_script.Run(frame.script, script, url + L" script " + std::to_wstring(++n));

    ZelChannel::Writer complete = Message();
    complete.Put(frame.name).Put(url);
    Send(ZelChannel::EVT_FRAME_DOCUMENT_COMPLETE, complete);
}

// A non-zero resource code is passed on as the status and nothing is saved. With code 0 the text
// is saved, and an empty path from SaveDownload turns the status into -2. The complete event is
// sent in every case.
void PageApp::Download(const std::wstring& url, const Resource& resource)
{
    ZelChannel::Writer before = Message();
    before.Put(url).Put(resource.name);
    Send(ZelChannel::EVT_BEFORE_DOWNLOAD, before);
    int status = resource.code;
    std::wstring file;
    if (status == 0) {
        file = Resources::SaveDownload(resource.name, resource.text);
        if (file.empty())
            status = -2;
    }
    ZelChannel::Writer complete = Message();
    complete.Put(status).Put(url).Put(file);
    Send(ZelChannel::EVT_DOWNLOAD_COMPLETE, complete);
}

void PageApp::GoTo(int historyIndex)
{
    // The index moves first because Navigate derives the back and forward state from it. The
    // caller has checked the range; passing false keeps the entries on both sides.
    m_historyIndex = historyIndex;
    Navigate(m_history[static_cast<size_t>(historyIndex)], false);
}

// Serves input from the host's command and from the page's own window alike. Messages not listed
// are ignored.
void PageApp::Input(UINT message, WPARAM wParam, LPARAM lParam)
{
    InputEvent e = {};
    // The coordinates are signed 16-bit values: 0xFFFF means -1, a point left of the origin, and
    // would read as 65535 without the cast.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_MOUSEMOVE:
        e = {"onmousemove", "mousemove", x, y};
        break;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Buttons are numbered 0 for left, 1 for middle and 2 for right.
        e = {"onmousedown", "mousedown", x, y, message == WM_LBUTTONDOWN ? 0 : message == WM_MBUTTONDOWN ? 1 : 2};
        break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        e = {"onmouseup", "mouseup", x, y, message == WM_LBUTTONUP ? 0 : message == WM_MBUTTONUP ? 1 : 2};
        break;
    case WM_LBUTTONDBLCLK:
        e = {"ondblclick", "dblclick", x, y};
        break;
    case WM_MOUSEWHEEL:
        e = {"onmousewheel", "mousewheel", x, y};
        // The high word is signed as well: 0xFF88 is -120, one notch towards the user.
        e.wheelDelta = static_cast<short>(HIWORD(wParam));
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        e = {"onkeydown", "keydown"};
        e.keyCode = static_cast<int>(wParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        e = {"onkeyup", "keyup"};
        e.keyCode = static_cast<int>(wParam);
        break;
    case WM_CHAR:
        e = {"onkeypress", "keypress"};
        e.keyCode = e.charCode = static_cast<int>(wParam);
        break;
    default:
        return;
    }
    // Input goes to the main document only, never to a frame's. The handler name is widened
    // character by character, which is enough for its plain ASCII.
    m_script.DispatchInput(m_mainScript, e, m_url + L" " + std::wstring(e.handler, e.handler + strlen(e.handler)));
}

// Tells the host in free text about a command that could not be carried out or had nothing to do.
void PageApp::Note(const std::wstring& text)
{
    ZelChannel::Writer out = Message();
    out.Put(text);
    Send(ZelChannel::EVT_NOTE, out);
}

void PageApp::OnScriptTitle(const std::wstring& title)
{
    m_title = title;
    ZelChannel::Writer out = Message();
    out.Put(title);
    Send(ZelChannel::EVT_TITLE_CHANGED, out);
    m_view.SetTitle(title);
}

// One-way: the script gets no result from the host through this call.
void PageApp::OnMethodCall(DWORD methodId, const std::wstring& first, const std::wstring& second)
{
    ZelChannel::Writer out = Message();
    out.Put(methodId).Put(first).Put(second);
    Send(ZelChannel::EVT_JS_CALL, out);
}

void PageApp::OnScriptError(const std::wstring& where, const std::wstring& message)
{
    ZelChannel::Writer out = Message();
    out.Put(where).Put(message);
    Send(ZelChannel::EVT_SCRIPT_ERROR, out);
}

void PageApp::OnWindowInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    Input(message, wParam, lParam);
}

// The event kind decides the layout: a whole frame carries width and height, a partial one its
// position, its size and then the page size. The malformed flag comes last in both. If sending
// fails, the mapping still belongs to this process and is closed here, or it would leak.
void PageApp::OnFrame(const FrameMessage& frame)
{
    ZelChannel::Writer out = Message();
    out.Put(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(frame.mapping)));
    if (frame.whole)
        out.Put(frame.width).Put(frame.height);
    else
        out.Put(frame.x).Put(frame.y).Put(frame.width).Put(frame.height).Put(frame.pageWidth).Put(frame.pageHeight);
    out.Put(frame.malformed ? 1 : 0);
    // The host takes the mapping over (it closes this process's handle).
    if (!m_channel.Send(frame.whole ? ZelChannel::EVT_FRAME : ZelChannel::EVT_FRAME_RECT, out) && frame.mapping)
        CloseHandle(frame.mapping);
}

} // namespace ZelPage
