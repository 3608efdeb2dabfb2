// File drop: the list's drop target registered on its window at WM_CREATE and
// revoked at finalisation, called directly through its IDropTarget slots
// (stdcall) and by a real OLE drag (DoDragDrop with a data object of the
// test's own carrying CF_HDROP, over a window of the test's own class). The
// list only copies: the effect it answers is DROPEFFECT_COPY or
// DROPEFFECT_NONE, never the source's MOVE.
#include "tests/draggablelist/ListFixture.h"

#include <ole2.h>
#include <shlobj.h>

#include <string>

namespace dltest {

namespace {

enum DropSlot : int {
    kQueryInterface = 0,
    kAddRef = 1,
    kDropRelease = 2,
    kDragEnter = 3,
    kDragOver = 4,
    kDragLeave = 5,
    kDrop = 6,
};

const wchar_t kTargetProperty[] = L"OleDropTargetInterface"; // where OLE keeps a window's target
const wchar_t kWindowClass[] = L"KvlDraggableListDropWindow";

// Counts the releases of the media a data object handed out.
class ReleaseProbe final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ++releases;
        return 1;
    }
    int releases = 0;
};

// A data object with a file list (CF_HDROP in global memory), or one that
// answers otherwise. It keeps the memory it hands out and frees it at the
// end; each medium names the probe as the one to release it.
class FileData final : public IDataObject {
public:
    enum class Answer { Files, NoFileList, InvalidArgument, Stream, ListPastItsBlock, UnendedList };

    explicit FileData(std::vector<std::wstring> files, Answer answer = Answer::Files)
        : m_files(std::move(files)), m_answer(answer)
    {
    }
    ~FileData()
    {
        for (HGLOBAL block : m_blocks)
            GlobalFree(block);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *out = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (m_answer == Answer::InvalidArgument)
            return E_INVALIDARG;
        if (!format || !medium || format->cfFormat != CF_HDROP || m_answer == Answer::NoFileList)
            return DV_E_FORMATETC;
        medium->pUnkForRelease = &probe;
        if (m_answer == Answer::Stream) {
            medium->tymed = TYMED_ISTREAM;
            medium->pstm = nullptr;
            return S_OK;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = FileList();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        return format && format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override
    {
        *out = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

    ReleaseProbe probe;

private:
    // DROPFILES, then the wide names, each ended by a zero, and one more zero.
    HGLOBAL FileList()
    {
        std::wstring names;
        for (const std::wstring& file : m_files)
            names += file + L'\0';
        if (m_answer != Answer::UnendedList)
            names += L'\0';
        const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* header = static_cast<DROPFILES*>(GlobalLock(block));
        header->pFiles = m_answer == Answer::ListPastItsBlock ? static_cast<DWORD>(size + 64) : sizeof(DROPFILES);
        header->fWide = TRUE;
        memcpy(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
        GlobalUnlock(block);
        m_blocks.push_back(block);
        return block;
    }

    std::vector<std::wstring> m_files;
    Answer m_answer;
    std::vector<HGLOBAL> m_blocks;
};

void SetLeftButton(bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_LBUTTON] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The user's side of an OLE drag: the left button is down for the first
// `dropAt - 1` questions, then it comes up and the source drops.
class ScriptedSource final : public IDropSource {
public:
    explicit ScriptedSource(int dropAt) : m_dropAt(dropAt) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape || ++m_questions > 100)
            return DRAGDROP_S_CANCEL; // never hangs the test
        if (m_questions < m_dropAt)
            return S_OK;
        SetLeftButton(false);
        return DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    int m_dropAt;
    int m_questions = 0;
};

LRESULT CALLBACK DropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<KavioHost::Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    if (host && host->RouteInput(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

class FileDropTest : public ListTest {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override
    {
        lib->DestroyChild(window);
        if (m_window) {
            host.ClearControlWindow(m_container);
            DestroyWindow(m_window);
        }
        OleUninitialize();
    }

    // A window of the test's own class over the screen, kept on top so that
    // the pointer is over it wherever it is, and tied to a container in which
    // the list is made. It is a pixel short of the screen's size: a window
    // that covers the whole screen counts as a full-screen window to the
    // display driver, and its destruction then waits for a window manager.
    void MakeListInOwnWindow(const Props& props = {})
    {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DropWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        RegisterClassExW(&wc);
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        m_window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, L"drop", WS_POPUP, 0, 0, width - 1,
                                   height - 1, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, Kavio::CTYPE_CONTAINER);
        bag->SetInt(0x100003, 400);
        bag->SetInt(0x100004, 300);
        m_container = lib->CreateChild(bag.get(), L"Frame", window);
        ASSERT_GT(m_container, 0);
        host.SetControlWindow(m_container, m_window);
        TakeLog();
        ASSERT_GT(MakeList(props, RECT{10, 10, 210, 130}, m_container), 0);
        target = GetPropW(m_window, kTargetProperty);
        TakeLog();
        TakeScripts();
        listEvents.heard.clear();
    }
    HRESULT Enter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
    {
        return kvltest::CallStdSlot<HRESULT>(target, kDragEnter, data, keys, pt, effect);
    }
    HRESULT Over(DWORD keys, POINTL pt, DWORD* effect)
    {
        return kvltest::CallStdSlot<HRESULT>(target, kDragOver, keys, pt, effect);
    }
    HRESULT Drop(IDataObject* data, DWORD keys, DWORD* effect)
    {
        return kvltest::CallStdSlot<HRESULT>(target, kDrop, data, keys, POINTL{20, 20}, effect);
    }
    std::string Event(const char* function, const std::string& path = "")
    {
        std::string call = std::string(function) + "(o," + std::to_string(handle);
        return call + (std::string(function) == "on_drop" ? ",'" + path + "')" : ")");
    }

    void* target = nullptr;
    HWND m_window = nullptr;
    int m_container = 0;
};

// The whole window takes file drops for its one list; a second list in the
// same window is refused by OLE, logs it, and revokes nothing when it goes.
TEST_F(FileDropTest, TheTargetIsRegisteredOnTheListsWindowOnce)
{
    MakeListInOwnWindow();
    ASSERT_NE(target, nullptr);
    const int first = handle;
    TakeLog();
    ASSERT_GT(MakeList({}, RECT{10, 140, 210, 200}, m_container), 0);
    const std::wstring refused =
        L"0 [CDraggableList] RegisterDrapEvent Failed, ret=" + std::to_wstring(static_cast<int>(DRAGDROP_E_ALREADYREGISTERED));
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{refused}));
    lib->DestroyChild(handle);
    EXPECT_EQ(GetPropW(m_window, kTargetProperty), target) << "the first list keeps its registration";
    lib->DestroyChild(first);
    EXPECT_EQ(GetPropW(m_window, kTargetProperty), nullptr) << "revoked at finalisation";
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"0 [CDraggableList] Release m_ulRefCount==0 !!!"}));
}

TEST_F(FileDropTest, AListWithoutAWindowLogsThatItTakesNoDrops)
{
    ASSERT_GT(MakeList(), 0);
    bool logged = false;
    for (const std::wstring& line : TakeLog())
        logged = logged || line == L"0 [CDraggableList] RegisterDrapEvent Failed, hWnd(0) not window handle";
    EXPECT_TRUE(logged);
}

// The target is part of the list: the count only tells, and it answers for
// IUnknown and IDropTarget alone.
TEST_F(FileDropTest, TheTargetCountsItsReferences)
{
    MakeListInOwnWindow();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(target, kAddRef), 2u) << "OLE holds one";
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(target, kQueryInterface, &IID_IDropTarget, &out), S_OK);
    EXPECT_EQ(out, target);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(target, kQueryInterface, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(target, kQueryInterface, &IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(target, kQueryInterface, &IID_IUnknown, static_cast<void**>(nullptr)),
              E_POINTER);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(target, kDropRelease), 3u);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(target, kDropRelease), 2u);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(target, kDropRelease), 1u);
    EXPECT_TRUE(TakeLog().empty());
}

// DragEnter takes the left button alone; DragOver tests the key state the
// same way and the point against the list's window, and is told every time.
TEST_F(FileDropTest, EnterAndOverTakeTheLeftButtonAloneInsideTheWindow)
{
    MakeListInOwnWindow();
    FileData data({L"C:\\a.txt"});
    RECT frame = {};
    GetWindowRect(m_window, &frame);
    const POINTL inside = {frame.left + 20, frame.top + 20};
    const POINTL outside = {frame.right + 5, frame.top + 20};
    struct Row {
        bool enter;
        DWORD keys;
        POINTL pt;
        DWORD effect; // offered
        DWORD answer;
        bool told;
    };
    const Row rows[] = {
        {true, MK_LBUTTON, inside, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, true},
        {true, MK_LBUTTON, inside, DROPEFFECT_MOVE, DROPEFFECT_NONE, true},
        {true, MK_RBUTTON, inside, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
        {true, MK_LBUTTON | MK_CONTROL, inside, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
        {false, MK_LBUTTON, inside, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY, true},
        {false, MK_LBUTTON, outside, DROPEFFECT_COPY, DROPEFFECT_NONE, true},
        {false, MK_RBUTTON, inside, DROPEFFECT_COPY, DROPEFFECT_NONE, true},
        {false, MK_LBUTTON | MK_SHIFT, inside, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE, true},
        {false, MK_LBUTTON | MK_ALT, inside, DROPEFFECT_COPY, DROPEFFECT_NONE, true},
    };
    for (const Row& row : rows) {
        DWORD effect = row.effect;
        const HRESULT result = row.enter ? Enter(&data, row.keys, row.pt, &effect) : Over(row.keys, row.pt, &effect);
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(effect, row.answer) << (row.enter ? "enter " : "over ") << row.keys;
        const std::vector<std::string> expected =
            row.told ? std::vector<std::string>{Event(row.enter ? "on_enter" : "on_over")} : std::vector<std::string>{};
        EXPECT_EQ(TakeScripts(), expected) << (row.enter ? "enter " : "over ") << row.keys;
    }
    EXPECT_EQ(Enter(&data, MK_LBUTTON, inside, nullptr), S_OK) << "no effect to write";
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(target, kDragLeave), S_OK);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Event("on_enter"), Event("on_leave")}));
    EXPECT_EQ(listEvents.Types().back(), Kavio::UIEVENT_DL_DRAG_LEAVE);
}

// Drop: the first file's path at its full length reaches the script, the
// effect is COPY for a file taken and NONE otherwise, and only the modifier
// keys are tested (the button is up by then).
TEST_F(FileDropTest, ADropHandsTheFirstPathToTheScriptAndOnlyCopies)
{
    MakeListInOwnWindow();
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\file.txt";
    const std::string longUtf8 = "C:\\" + std::string(300, 'd') + "\\file.txt";
    struct Row {
        const char* what;
        FileData::Answer answer;
        std::vector<std::wstring> files;
        DWORD keys;
        HRESULT result;
        DWORD effect;
        std::string path;
        std::wstring log; // the line of the drop, after the DragDrop prefix
        int released;     // media released
    };
    const Row rows[] = {
        {"two files", FileData::Answer::Files, {L"C:\\first.txt", L"C:\\second.txt"}, 0, S_OK, DROPEFFECT_COPY,
         "C:\\first.txt", L"3 [CDraggableList] DragDrop, file=C:\\first.txt", 1},
        {"button bit", FileData::Answer::Files, {L"C:\\x.txt"}, MK_LBUTTON, S_OK, DROPEFFECT_COPY, "C:\\x.txt",
         L"3 [CDraggableList] DragDrop, file=C:\\x.txt", 1},
        {"long path", FileData::Answer::Files, {longPath}, 0, S_OK, DROPEFFECT_COPY, longUtf8,
         (L"3 [CDraggableList] DragDrop, file=" + longPath).substr(0, 511), 1},
        {"not ASCII", FileData::Answer::Files, {L"D:\\数据\\файл.txt"}, 0, S_OK, DROPEFFECT_COPY,
         "D:\\\xE6\x95\xB0\xE6\x8D\xAE\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt",
         L"3 [CDraggableList] DragDrop, file=D:\\数据\\файл.txt", 1},
        {"control key", FileData::Answer::Files, {L"C:\\x.txt"}, MK_CONTROL, S_OK, DROPEFFECT_NONE, "",
         L"2 [CDraggableList] DragDrop refused, keyState=8", 0},
        {"no file list", FileData::Answer::NoFileList, {}, 0, DV_E_FORMATETC, DROPEFFECT_NONE, "",
         L"0 [CDraggableList] DragDrop, DragQueryFileW return nFiles=0", 0},
        {"invalid argument", FileData::Answer::InvalidArgument, {}, 0, E_INVALIDARG, DROPEFFECT_NONE, "",
         L"0 [CDraggableList] DragDrop, pDataObj->GetData() return E_INVALIDARG.", 0},
        {"a stream", FileData::Answer::Stream, {}, 0, S_OK, DROPEFFECT_NONE, "",
         L"0 [CDraggableList] DragDrop, DragQueryFileW return nFiles=0", 1},
        {"list past its block", FileData::Answer::ListPastItsBlock, {L"C:\\x.txt"}, 0, S_OK, DROPEFFECT_NONE, "",
         L"0 [CDraggableList] DragDrop, DragQueryFileW return nFiles=0", 1},
        {"unended list", FileData::Answer::UnendedList, {L"C:\\x.txt"}, 0, S_OK, DROPEFFECT_NONE, "",
         L"0 [CDraggableList] DragDrop, DragQueryFileW return nFiles=0", 1},
    };
    for (const Row& row : rows) {
        FileData data(row.files, row.answer);
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(Drop(&data, row.keys, &effect), row.result) << row.what;
        EXPECT_EQ(effect, row.effect) << row.what;
        EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Event("on_drop", row.path)})) << row.what;
        const std::vector<std::wstring> log = TakeLog();
        EXPECT_EQ(log, (std::vector<std::wstring>{row.log})) << row.what;
        EXPECT_EQ(data.probe.releases, row.released) << row.what;
    }
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(Drop(nullptr, 0, &effect), E_INVALIDARG);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Event("on_drop")}));
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"0 [CDraggableList] DragDrop, pDataObj=NULL"}));
    EXPECT_EQ(listEvents.Types().back(), Kavio::UIEVENT_DL_DRAG_DROP);
}

// A real drag of two files from a source that allows copying and moving:
// OLE calls the list's target as the pointer enters and moves, then drops;
// the source learns that the files were copied, not moved.
TEST_F(FileDropTest, ARealDragDropsTheFirstFileAsACopy)
{
    MakeListInOwnWindow();
    ASSERT_NE(target, nullptr);
    const std::wstring first = L"C:\\dropped\\" + std::wstring(280, L'f') + L".txt";
    FileData data({first, L"C:\\dropped\\second.txt"});
    ScriptedSource source(4);
    SetLeftButton(true);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    SetLeftButton(false);
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "the source must not delete the files";
    const std::vector<std::string> scripts = TakeScripts();
    ASSERT_GE(scripts.size(), 3u);
    EXPECT_EQ(scripts.front(), Event("on_enter"));
    for (size_t i = 1; i + 1 < scripts.size(); ++i)
        EXPECT_EQ(scripts[i], Event("on_over")) << i;
    EXPECT_EQ(scripts.back(), Event("on_drop", "C:\\dropped\\" + std::string(280, 'f') + ".txt"));
    EXPECT_EQ(data.probe.releases, 1);
}

} // namespace dltest
