// What every host control does as an IControl: its type and interface, its
// properties in and out, its drawing in the layer host (with the library's
// controls inside it), moves, visibility, order and enabling.
#include "HostLib.h"

#include "tests/host_ui/Fakes.h"
#include "tests/support/ControlStub.h"

#include <memory>
#include <string>
#include <vector>

using hostlib::Heard;
using hostlib::HostLibTest;
using hostlib::SameRect;
using hostlib::TypeRecorder;

namespace {

const DWORD kWhite = 0xFFFFFF;
const DWORD kRed = 0xFF0000;
const DWORD kGreen = 0x00FF00;
const DWORD kBlue = 0x0000FF;
const int kMessage = 0x300010;

// A control of the library as its core places itself inside a host
// control: in the parent's layer host, above the parent's last layer.
class LibraryChild final : public kvltest::ControlStub {
public:
    class Core final : public FakeCore {
    public:
        Kavio::ILayerHost* host = nullptr;
        Kavio::IUpdateLock* lock = nullptr;
        SolidLayer layer{20, 20, 0xFF00FF00};

        Kavio::ILayerHost* GetLayerHost() override { return host; }
        Kavio::IUpdateLock* GetUpdateLock() override { return lock; }
        void MoveLayers(const POINT* origin) override { host->MoveLayer(&layer, origin->x, origin->y, 1, 1); }
        void ShowLayers(BOOL show, int) override { layer.SetVisible(show); }
        int GetLayerCount() override { return 1; }
        Kavio::ILayer* GetFirstLayer() override { return &layer; }
        Kavio::ILayer* GetLastLayer() override { return &layer; }
    };

    LibraryChild(Kavio::UILibInfo* info, int parent, RECT rect)
    {
        handle = info->LayerManager->RegisterControl(L"library", parent, this, &core);
        info->Tree->AddChildNode(parent, handle, rect);
        Kavio::IControlCore* parentCore = info->LayerManager->GetCore(parent);
        core.host = parentCore->GetLayerHost();
        core.lock = parentCore->GetUpdateLock();
        POINT origin = {};
        info->LayerManager->GetLayerOrigin(&origin, handle, &rect);
        core.host->InsertLayerAfter(parentCore->GetLastLayer(), &core.layer, origin.x, origin.y);
    }
    int GetHandle() override { return handle; }

    int handle = 0;
    Core core;
};

class NativeControlTest : public HostLibTest {
protected:
    int Box(const wchar_t* name, int parent, RECT rect, const wchar_t* background)
    {
        KavioHost::UniqueBag bag = hostlib::TypeBag(Kavio::CTYPE_CONTAINER, rect);
        bag->SetString(0x100010, background);
        return lib->CreateChild(bag.get(), name, parent);
    }
    void Set(int handle, unsigned id, int value)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(id, value);
        lib->GetControl(handle)->SetProperty(bag.get());
    }
};

} // namespace

TEST_F(NativeControlTest, EachHostControlAnswersItsTypeAndInterface)
{
    const struct {
        unsigned type;
        const wchar_t* interfaceName;
    } kinds[] = {
        {Kavio::CTYPE_CONTAINER, L"IControl"},   {Kavio::CTYPE_DRAG_SCOPE, L"IControl"},
        {Kavio::CTYPE_BUTTON, L"IControl"},      {Kavio::CTYPE_TEXT_ROW, L"ITextRow"},
        {Kavio::CTYPE_TAB_ITEM, L"IControl"},    {Kavio::CTYPE_TAB_CAPTION, L"IControl"},
        {Kavio::CTYPE_SCROLL_VIEW, L"IControl"}, {Kavio::CTYPE_VSCROLLBAR, L"IVScrollBar"},
        {Kavio::CTYPE_DIALOG, L"ITDialog"},
    };
    for (const auto& kind : kinds) {
        const int handle = Make(kind.type, L"k", 0);
        ASSERT_GT(handle, 0) << kind.type;
        Kavio::IControl* control = lib->GetControl(handle);
        EXPECT_EQ(control->GetTypeID(), kind.type);
        EXPECT_EQ(control->GetComponentID(), static_cast<int>(kind.type));
        EXPECT_STREQ(control->GetInterfaceName(), kind.interfaceName);
        EXPECT_EQ(control->GetHandle(), handle);
        EXPECT_EQ(host.LayerManager()->GetControl(handle), control);
        EXPECT_NE(host.LayerManager()->GetCore(handle), nullptr);
    }
}

TEST_F(NativeControlTest, GetPropertyFillsTheCurrentPropertiesThatSetPropertyTakesBack)
{
    KavioHost::UniqueBag bag = hostlib::TypeBag(Kavio::CTYPE_CONTAINER, RECT{10, 20, 110, 70});
    bag->SetString(0x100010, L"COLOR:0x102030;");
    bag->SetInt(0x100008, 1);
    bag->SetBool(0x100007, 90);
    const int box = lib->CreateChild(bag.get(), L"box", 0);
    Kavio::IControl* control = lib->GetControl(box);

    KavioHost::UniqueBag now(KavioHost::NewBag());
    EXPECT_EQ(control->GetProperty(nullptr), 0);
    ASSERT_EQ(control->GetProperty(now.get()), 1);
    EXPECT_EQ(now->GetDword(0x100000, 0), static_cast<unsigned>(Kavio::CTYPE_CONTAINER));
    EXPECT_EQ(now->GetInt(0x100001, 0), 10);
    EXPECT_EQ(now->GetInt(0x100002, 0), 20);
    EXPECT_EQ(now->GetInt(0x100003, 0), 100);
    EXPECT_EQ(now->GetInt(0x100004, 0), 50);
    EXPECT_EQ(now->GetInt(0x100005, 0), 1);
    EXPECT_EQ(now->GetInt(0x100006, 9), 0);
    EXPECT_EQ(now->GetBool(0x100007, 0), 90);
    EXPECT_EQ(now->GetInt(0x100008, 0), 1);
    EXPECT_STREQ(now->GetStringPtr(0x100010), L"COLOR:0x102030;");
    EXPECT_STREQ(now->GetStringPtr(5), L"box");

    now->SetInt(0x100003, 40); // as the grid list resizes a host control
    control->SetProperty(now.get());
    EXPECT_TRUE(SameRect(RectOf(box), RECT{10, 20, 50, 70}));
}

TEST_F(NativeControlTest, ContainersDrawTheirBackgroundAtTheirPlaceClippedToTheirParent)
{
    const int outer = Box(L"outer", 0, RECT{10, 10, 60, 40}, L"COLOR:RGB:255,0,0;");
    const int inner = Box(L"inner", outer, RECT{30, 5, 80, 15}, L"COLOR:RGB:0,0,255;");
    EXPECT_EQ(PixelAt(5, 5), kWhite);
    EXPECT_EQ(PixelAt(12, 30), kRed);
    EXPECT_EQ(PixelAt(45, 20), kBlue) << "the child at its place in the parent";
    EXPECT_EQ(PixelAt(65, 20), kWhite) << "cut at the parent's edge";

    KavioHost::UniqueBag half(KavioHost::NewBag());
    half->SetBool(0x100007, 128);
    lib->GetControl(inner)->SetProperty(half.get());
    EXPECT_EQ(PixelAt(45, 20), 0x7F0080u) << "blue at 128 over red";

    RECT moved = {100, 50, 150, 80};
    lib->GetControl(outer)->Move(&moved);
    EXPECT_EQ(PixelAt(12, 30), kWhite);
    EXPECT_EQ(PixelAt(102, 52), kRed);
    EXPECT_EQ(PixelAt(135, 60), 0x7F0080u) << "the child's layer followed";
}

TEST_F(NativeControlTest, ALibraryControlInsideDrawsAboveAndMovesAndHidesWithTheHostControl)
{
    const int box = Box(L"box", 0, RECT{10, 10, 110, 60}, L"COLOR:RGB:255,0,0;");
    LibraryChild child(host.Context(), box, RECT{5, 5, 25, 25});
    EXPECT_EQ(child.core.host, host.LayerManager()->GetCore(box)->GetLayerHost());
    EXPECT_EQ(PixelAt(20, 20), kGreen);
    EXPECT_EQ(PixelAt(50, 50), kRed);

    RECT moved = {50, 50, 150, 100};
    lib->GetControl(box)->Move(&moved);
    EXPECT_EQ(PixelAt(60, 60), kGreen);
    EXPECT_EQ(PixelAt(20, 20), kWhite);

    lib->GetControl(box)->Show(FALSE);
    EXPECT_FALSE(lib->GetControl(box)->IsVisible());
    EXPECT_EQ(PixelAt(60, 60), kWhite) << "the library control's layer is hidden too";
    lib->GetControl(box)->Show(TRUE);
    EXPECT_EQ(PixelAt(60, 60), kGreen);
    host.RemoveControl(child.handle);
}

TEST_F(NativeControlTest, BringToTopPaintsOverTheSiblingsButBelowTheOnesKeptOnTop)
{
    const int parent = Box(L"parent", 0, RECT{0, 0, 100, 100}, L"COLOR:RGB:255,255,255;");
    KavioHost::UniqueBag topBag = hostlib::TypeBag(Kavio::CTYPE_CONTAINER, RECT{0, 0, 20, 20});
    topBag->SetString(0x100010, L"COLOR:RGB:0,255,0;");
    topBag->SetInt(0x100101, 1);
    const int onTop = lib->CreateChild(topBag.get(), L"onTop", parent);
    const int red = Box(L"red", parent, RECT{0, 0, 40, 40}, L"COLOR:RGB:255,0,0;");
    const int blue = Box(L"blue", parent, RECT{10, 10, 50, 50}, L"COLOR:RGB:0,0,255;");
    EXPECT_EQ(PixelAt(15, 15), kGreen) << "a later sibling goes below the one kept on top";
    EXPECT_EQ(PixelAt(30, 30), kBlue);
    lib->GetControl(red)->BringToTop();
    EXPECT_EQ(PixelAt(30, 30), kRed);
    EXPECT_EQ(PixelAt(15, 15), kGreen);
    EXPECT_EQ(host.Tree()->GetLastChild(parent), onTop);
    EXPECT_EQ(host.Tree()->GetPrevSibling(onTop), red);
    (void)blue;
}

TEST_F(NativeControlTest, ASizeChangeIsAWmSizeMessageEvent)
{
    const int view = Box(L"HostView", 0, RECT{0, 0, 100, 50}, L"COLOR:RGB:100,0,0;");
    TypeRecorder messages;
    std::vector<std::pair<unsigned, unsigned>> sizes;
    messages.onEvent = [&](int, int, Kavio::IVariableParam* bag) {
        if (bag->GetInt(0, 0) == WM_SIZE)
            sizes.emplace_back(bag->GetDword(1, 9), bag->GetDword(2, 0));
    };
    lib->AddEventTypeListener(view, kMessage, &messages);
    RECT moved = {10, 10, 110, 60};
    lib->GetControl(view)->Move(&moved);
    EXPECT_TRUE(sizes.empty()) << "a move alone";
    RECT grown = {10, 10, 130, 90};
    EXPECT_EQ(lib->GetControl(view)->Move(&grown), 1);
    EXPECT_EQ(lib->GetControl(view)->Move(&grown), 0) << "nothing changed";
    EXPECT_EQ(sizes, (std::vector<std::pair<unsigned, unsigned>>{{SIZE_RESTORED, MAKELPARAM(120, 80)}}));
}

TEST_F(NativeControlTest, DisablingIsAWmEnableMessageEvent)
{
    const int scope = Make(Kavio::CTYPE_DRAG_SCOPE, L"scope", 0);
    TypeRecorder messages;
    std::vector<unsigned> enables;
    messages.onEvent = [&](int, int, Kavio::IVariableParam* bag) {
        if (bag->GetInt(0, 0) == WM_ENABLE)
            enables.push_back(bag->GetDword(1, 9));
    };
    lib->AddEventTypeListener(scope, kMessage, &messages);
    Kavio::IControl* control = lib->GetControl(scope);
    control->Enable(FALSE);
    control->Enable(FALSE);
    EXPECT_TRUE(control->IsDisabled());
    control->Enable(TRUE);
    Set(scope, 0x100006, 1);
    EXPECT_EQ(enables, (std::vector<unsigned>{0, 1, 0}));
}

TEST_F(NativeControlTest, NavigationFocusCaptureAndWindow)
{
    HWND window = host.CreateRootWindow(L"native controls");
    ASSERT_NE(window, nullptr);
    const int parent = Box(L"parent", 0, RECT{0, 0, 100, 100}, L"COLOR:0xffffff;");
    const int a = Box(L"a", parent, RECT{0, 0, 10, 10}, L"COLOR:0xffffff;");
    const int b = Box(L"b", parent, RECT{20, 0, 30, 10}, L"COLOR:0xffffff;");
    Kavio::IControl* p = lib->GetControl(parent);
    Kavio::IControl* ca = lib->GetControl(a);
    Kavio::IControl* cb = lib->GetControl(b);
    EXPECT_EQ(p->GetFirstChild(), ca);
    EXPECT_EQ(p->GetLastChild(), cb);
    EXPECT_EQ(ca->GetNextSibling(), cb);
    EXPECT_EQ(cb->GetPrevSibling(), ca);
    EXPECT_EQ(cb->GetNextSibling(), nullptr);
    EXPECT_EQ(ca->GetParent(), p);
    EXPECT_EQ(p->GetParent(), nullptr);
    EXPECT_TRUE(p->IsAncestorOf(b));
    EXPECT_FALSE(ca->IsAncestorOf(b));
    EXPECT_EQ(cb->GetHWND(), window) << "the window that shows it";
    POINT pt = {1, 2};
    EXPECT_EQ(cb->MapPointTo(parent, &pt), 1);
    EXPECT_EQ(pt.x, 21);

    cb->SetFocus();
    EXPECT_EQ(lib->GetFocusedHandle(), b);
    cb->SetCapture();
    EXPECT_EQ(host.LayerManager()->GetCapture(), b);
    p->Show(FALSE);
    EXPECT_EQ(lib->GetFocusedHandle(), 0) << "hiding gives focus and capture back";
    EXPECT_EQ(host.LayerManager()->GetCapture(), 0);
}
