// Creation in the host, properties, rectangles, visibility, enabling, input and
// navigation of the base core, observed through the stand-in host's call log.
#include "tests/core/CoreFixture.h"

#include <functional>
#include "tests/support/Rects.h"

using namespace coretest;
using kvltest::CallSlot;

namespace {

// Raw slot numbers of the core table, written here independently of the headers.
enum CoreSlot {
    kSetLayerHost = 1, kGetLayerHost = 2, kGetUpdateLock = 3, kHitTest = 4, kGetLayerCount = 10,
    kGetFirstLayer = 11, kGetLastLayer = 12, kGetClipRect = 21, kGetEventScriptName = 24,
    kGetWinControl = 27, kHasCapture = 30, kHasFocus = 31, kSetRoot = 44, kIsRoot = 45,
    kDispatchMessageEvent = 54, kFireEvent = 55, kSetEventSink = 59, kGetEventSink = 60,
    kComponentFinalize = 62, kSetProperty = 64, kGetHandle = 67, kGetRect = 68, kIsVisible = 69,
    kMove = 72, kShow = 73, kEnable = 75, kSetFocus = 77, kSetCapture = 78, kReleaseCapture = 79,
    kBringToTop = 82, kGetFirstChild = 83, kGetLastChild = 84, kGetNextSibling = 85,
    kGetPrevSibling = 86, kSetZOrder = 87, kMapPointTo = 89, kGetName = 90, kGetRootHandle = 94,
    kAddLayer = 95, kGetClientRect = 97, kIsMouseOver = 100, kAddLayerOnTop = 112,
};

std::wstring RectText(const wchar_t* prefix, int h, RECT r)
{
    wchar_t text[96];
    // The last argument is fixed at 0, so the text matches only calls logged with 0 there. For
    // L"Tree.SetRect" the longest result is 12 + 5 x 11 + 10 = 77 characters, which fits the
    // buffer with its terminator.
    swprintf(text, 96, L"%ls(%d,{%ld,%ld,%ld,%ld},0)", prefix, h, r.left, r.top, r.right, r.bottom);
    return text;
}

using kvltest::SameRect;

} // namespace

TEST_F(CoreTest, FirstBagWithoutContextCreatesNothingAndKeepsItsKeys)
{
    auto* control = new TestControl;
    made.push_back(control->Control());
    Kavio::CVariableParam2 bag;
    bag.SetDword(0x300063, 7);
    bag.SetString(5, L"early");
    control->SetProperty(&bag);
    EXPECT_TRUE(TakeCallLog().empty());
    EXPECT_TRUE(bag.HasDword(0x300063));
    EXPECT_TRUE(bag.HasString(5));
    // Handle 0 means that the control is not registered with the host.
    EXPECT_EQ(CallSlot<int>(control->Core_(), kGetHandle), 0);

    // The control can still be created by a later bag. It registers as "late", so the name in the
    // first bag was not kept.
    auto second = HostBag(host, 0, L"late");
    control->SetProperty(second.get());
    // Registration comes first because it yields the handle, here 1, that the two tree calls then
    // use.
    EXPECT_EQ((TakeCallLog({L"LayerManager.Register", L"Tree.Add", L"Tree.SetVisible"})),
              (std::vector<std::wstring>{L"LayerManager.RegisterControl(late,0)",
                                         L"Tree.AddRootNode(1,{0,0,0,0})", L"Tree.SetVisible(1,1)"}));
    // Creation takes these keys out of the bag, in contrast to the first bag, which was left as it
    // was.
    EXPECT_FALSE(second->HasDword(0x300009));
    EXPECT_FALSE(second->HasString(5));
}

TEST_F(CoreTest, SecondContextChangesNoRegistrationAndKeepsItsKeys)
{
    TestControl* control = Make(0, L"a");
    TakeCallLog();
    auto again = HostBag(host, 0, L"b");
    control->SetProperty(again.get());
    EXPECT_TRUE(TakeCallLog({L"LayerManager.Register"}).empty());
    // The keys staying in the bag shows that the creation step was skipped, not merely that no
    // second registration was logged.
    EXPECT_TRUE(again->HasDword(0x300009));
    EXPECT_TRUE(again->HasString(5));
}

TEST_F(CoreTest, LongNameRegistersEmpty)
{
    // A name of 64 characters is not cut short: the control registers with an empty one instead,
    // and the registration itself still takes place.
    const std::wstring name(64, L'n');
    auto* control = new TestControl;
    made.push_back(control->Control());
    auto bag = HostBag(host, 0, name.c_str());
    control->SetProperty(bag.get());
    EXPECT_EQ(TakeCallLog({L"LayerManager.Register"}), (std::vector<std::wstring>{L"LayerManager.RegisterControl(,0)"}));
}

TEST_F(CoreTest, NewChildGoesAfterLastOrdinarySibling)
{
    const int parent = Make(0, L"p")->GetHandle();
    const int first = Make(parent, L"c1")->GetHandle();
    TakeCallLog();
    Make(parent, L"c2");
    // Handles count up from 1 in order of creation, so c2 gets 3. It is inserted behind c1 and has
    // the empty rectangle because its bag gave none.
    EXPECT_EQ(TakeCallLog({L"Tree.Add", L"Tree.Insert"}),
              (std::vector<std::wstring>{L"Tree.InsertChildNodeAfter(" + std::to_wstring(parent) + L"," +
                                         std::to_wstring(first) + L",3,{0,0,0,0})"}));
    EXPECT_EQ(host.Tree()->GetLastChild(parent), 3);
}

TEST_F(CoreTest, RectanglePropertiesKeepWhatIsNotGiven)
{
    // Setting left or top moves the control and keeps its size: left 30 with the width of 100
    // gives right 130. Setting the width keeps left: 10 + 40 = 50. With both, right is 30 + 40 =
    // 70. Top 5 and height 6 give bottom 11.
    struct Case {
        std::vector<std::pair<unsigned, int>> values;
        RECT expected;
    };
    // Start: (10, 20, 110, 70).
    const Case cases[] = {
        {{{0x100001, 30}}, {30, 20, 130, 70}},
        {{{0x100003, 40}}, {10, 20, 50, 70}},
        {{{0x100001, 30}, {0x100003, 40}}, {30, 20, 70, 70}},
        {{{0x100002, 5}, {0x100004, 6}}, {10, 5, 110, 11}},
    };
    for (const Case& c : cases) {
        // A new control for each case, so the changes of one case do not become the start of the
        // next.
        TestControl* control = Make(0, L"r", RECT{10, 20, 110, 70});
        TakeCallLog();
        Kavio::CVariableParam2 bag;
        for (const auto& value : c.values)
            bag.SetInt(value.first, value.second);
        control->SetProperty(&bag);
        RECT now = {};
        CallSlot<RECT*>(control->Core_(), kGetRect, &now, 0);
        EXPECT_TRUE(SameRect(now, c.expected)) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        for (const auto& value : c.values)
            EXPECT_TRUE(bag.HasInt(value.first)); // the control's own code reads them after the core
    }
}

TEST_F(CoreTest, UnchangedRectangleDoesNotMove)
{
    TestControl* control = Make(0, L"r", RECT{10, 20, 110, 70});
    TakeCallLog();
    // The same four numbers as at creation, so the tree must not be called at all.
    RECT same = {10, 20, 110, 70};
    CallSlot<int>(control->Core_(), kMove, &same, 0);
    EXPECT_TRUE(TakeCallLog({L"Tree.SetRect"}).empty());
    // Both vertical edges shift by one. The size is unchanged, yet this counts as a move.
    RECT other = {11, 20, 111, 70};
    CallSlot<int>(control->Core_(), kMove, &other, 0);
    EXPECT_EQ(TakeCallLog({L"Tree.SetRect"}),
              (std::vector<std::wstring>{RectText(L"Tree.SetRect", control->GetHandle(), other)}));
}

TEST_F(CoreTest, MoveInScreenCoordinatesWithoutParentControlStartsAtOrigin)
{
    TestControl* control = Make(0, L"r", RECT{10, 20, 110, 70});
    // With the last argument 1 the rectangle is in screen coordinates. Its size, 340-300 by
    // 230-200, is kept as 40 x 30, while the position becomes (0,0).
    RECT screen = {300, 200, 340, 230};
    CallSlot<int>(control->Core_(), kMove, &screen, 1);
    RECT now = {};
    CallSlot<RECT*>(control->Core_(), kGetRect, &now, 0);
    EXPECT_TRUE(SameRect(now, RECT{0, 0, 40, 30}));
}

TEST_F(CoreTest, ClipRectOfChildIsCutToParent)
{
    TestControl* parent = Make(0, L"p", RECT{0, 0, 100, 100});
    TestControl* child = Make(parent->GetHandle(), L"c", RECT{80, 90, 130, 140});
    RECT clip = {};
    CallSlot<RECT*>(child->Core_(), kGetClipRect, &clip);
    // The clip is in the child's own coordinates. The parent ends at 100, which leaves 100-80 = 20
    // across and 100-90 = 10 down of the child's 50 x 50.
    EXPECT_TRUE(SameRect(clip, RECT{0, 0, 20, 10})) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
}

TEST_F(CoreTest, VisibleZeroAtCreationNotifiesHidden)
{
    auto* control = new TestControl;
    made.push_back(control->Control());
    auto bag = HostBag(host, 0, L"v");
    bag->SetInt(0x100005, 0);
    control->SetProperty(bag.get());
    // A control that starts hidden sends this one event during creation, and no shown event comes
    // before it.
    EXPECT_EQ(TakeCallLog({L"LayerManager.NotifyEvent"}),
              (std::vector<std::wstring>{L"LayerManager.NotifyEvent(1,0x300013)"}));
    // This key is used up by the core, unlike the rectangle keys, which stay in the bag.
    EXPECT_FALSE(bag->HasInt(0x100005));
}

TEST_F(CoreTest, ShowUnderHiddenParentSetsOwnFlagOnly)
{
    TestControl* parent = Make(0, L"p");
    TestControl* child = Make(parent->GetHandle(), L"c");
    // The child is hidden before its parent, so its own flag is off and not just covered by the
    // parent's.
    CallSlot<void>(child->Core_(), kShow, 0);
    CallSlot<void>(parent->Core_(), kShow, 0);
    TakeCallLog();
    // The child still cannot be seen while its parent is hidden, so nobody is notified; only its
    // own flag changes.
    CallSlot<void>(child->Core_(), kShow, 1);
    EXPECT_TRUE(TakeCallLog({L"LayerManager.NotifyEvent"}).empty());
    EXPECT_TRUE(host.Tree()->IsSelfVisible(child->GetHandle()));
    CallSlot<void>(parent->Core_(), kShow, 1);
    // Both events carry handle 1, the parent's. The child becomes visible as well, but no event
    // with its handle 2 is logged.
    EXPECT_EQ(TakeCallLog({L"LayerManager.NotifyEvent"}),
              (std::vector<std::wstring>{L"LayerManager.NotifyEvent(1,0x30003B)", L"LayerManager.NotifyEvent(1,0x300012)"}));
}

TEST_F(CoreTest, EnableSendsWmEnableOnlyWhenOwnFlagChanges)
{
    TestControl* control = Make(0, L"e");
    const int h = control->GetHandle();
    TakeCallLog();
    struct Step {
        int argument;
        bool sends;
    };
    // 2 on an enabled control is "enabled" too: nothing changes.
    const Step steps[] = {{2, false}, {1, false}, {0, true}, {0, false}, {2, true}};
    // The steps build on each other, since each one starts from the state the last one left: the
    // first 0 disables, the second finds nothing to change. A change logs two entries, the message
    // and the tree call; no change logs neither.
    for (const Step& step : steps) {
        CallSlot<void>(control->Core_(), kEnable, step.argument);
        EXPECT_EQ(TakeCallLog({L"LayerManager.SendMessage", L"Tree.SetDisabled"}).size(), step.sends ? 2u : 0u)
            << "Enable(" << step.argument << ")";
    }
    EXPECT_FALSE(host.Tree()->IsDisabled(h));
}

TEST_F(CoreTest, DisabledPropertyBecomesEnableZero)
{
    TestControl* control = Make(0, L"d");
    TakeCallLog();
    Kavio::CVariableParam2 bag;
    bag.SetInt(0x100006, 1);
    control->SetProperty(&bag);
    // The first 1 is the handle, the second the disabled flag. The property says "disabled", so it
    // goes through Enable with the value turned round.
    EXPECT_EQ(TakeCallLog({L"Tree.SetDisabled"}), (std::vector<std::wstring>{L"Tree.SetDisabled(1,1)"}));
}

TEST_F(CoreTest, FocusCaptureAndHoverFollowTheLayerManager)
{
    TestControl* control = Make(0, L"f");
    void* core = control->Core_();
    EXPECT_FALSE(CallSlot<BOOL>(core, kHasFocus));
    CallSlot<void>(core, kSetFocus);
    EXPECT_TRUE(CallSlot<BOOL>(core, kHasFocus));
    CallSlot<int>(core, kSetCapture);
    EXPECT_TRUE(CallSlot<BOOL>(core, kHasCapture));
    // Hover is set on the host directly; the core merely reports what the layer manager says.
    host.SetHover(control->GetHandle());
    EXPECT_TRUE(CallSlot<BOOL>(core, kIsMouseOver));

    TakeCallLog();
    // The control holds both capture and focus at this point, so hiding it has something to give
    // back; 0 afterwards means that no control holds them.
    CallSlot<void>(core, kShow, 0); // hands everything back
    EXPECT_EQ(host.LayerManager()->GetCapture(), 0);
    EXPECT_EQ(host.LayerManager()->GetFocus(), 0);
    EXPECT_EQ(host.MessageCount(), 0); // no message sink set: no re-check

    TakeCallLog();
    // Hiding has already given the capture back. The core checks that it holds the capture before
    // it calls SetCapture, so nothing is logged.
    CallSlot<int>(core, kReleaseCapture); // holds nothing: nothing happens
    EXPECT_TRUE(TakeCallLog({L"LayerManager.SetCapture"}).empty());
}

TEST_F(CoreTest, NavigationAndZOrder)
{
    TestControl* parent = Make(0, L"p");
    TestControl* a = Make(parent->GetHandle(), L"a");
    TestControl* b = Make(parent->GetHandle(), L"b");
    void* pc = parent->Core_();
    EXPECT_EQ(CallSlot<Kavio::IControl*>(pc, kGetFirstChild), a->Control());
    EXPECT_EQ(CallSlot<Kavio::IControl*>(pc, kGetLastChild), b->Control());
    EXPECT_EQ(CallSlot<Kavio::IControl*>(a->Core_(), kGetNextSibling), b->Control());
    EXPECT_EQ(CallSlot<Kavio::IControl*>(b->Core_(), kGetPrevSibling), a->Control());
    // The last child has no next sibling, which is answered with null.
    EXPECT_EQ(CallSlot<Kavio::IControl*>(b->Core_(), kGetNextSibling), nullptr);

    TakeCallLog();
    CallSlot<void>(b->Core_(), kBringToTop); // already the last ordinary child
    EXPECT_TRUE(TakeCallLog({L"Tree.Move"}).empty());
    CallSlot<void>(a->Core_(), kBringToTop);
    // The parent has handle 1, a has 2 and b has 3, so a is placed behind b, the last child until
    // now.
    EXPECT_EQ(TakeCallLog({L"Tree.Move"}), (std::vector<std::wstring>{L"Tree.MoveAfter(2,3)"}));
    EXPECT_EQ(CallSlot<Kavio::IControl*>(pc, kGetLastChild), a->Control());

    CallSlot<void>(parent->Core_(), kBringToTop); // a root
    EXPECT_TRUE(TakeCallLog({L"Tree.Move"}).empty());
}

TEST_F(CoreTest, RootHandleAndPointMapping)
{
    TestControl* parent = Make(0, L"p", RECT{0, 0, 200, 200});
    TestControl* child = Make(parent->GetHandle(), L"c", RECT{10, 20, 50, 60});
    // No control above the child is marked as a root yet, so there is no handle to answer,
    // although the parent has no parent itself.
    EXPECT_EQ(CallSlot<int>(child->Core_(), kGetRootHandle), 0);
    // Marking the parent is enough: the child is not touched, and its next question finds the
    // parent's handle.
    CallSlot<Kavio::IControlCore*>(parent->Core_(), kSetRoot, 1);
    EXPECT_TRUE(CallSlot<BOOL>(parent->Core_(), kIsRoot));
    EXPECT_EQ(CallSlot<int>(child->Core_(), kGetRootHandle), parent->GetHandle());

    POINT pt = {1, 2};
    // With -1 as the target the point must stay as it is, so the next call starts from (1,2)
    // again.
    CallSlot<int>(child->Core_(), kMapPointTo, -1, &pt);
    EXPECT_EQ(pt.x, 1);
    // Mapping to the parent adds the child's origin: 1+10 = 11 and 2+20 = 22.
    CallSlot<int>(child->Core_(), kMapPointTo, parent->GetHandle(), &pt);
    EXPECT_EQ(pt.x, 11);
    EXPECT_EQ(pt.y, 22);

    wchar_t name[64] = {};
    EXPECT_EQ(CallSlot<int>(child->Core_(), kGetName, name, 64), 1);
    EXPECT_STREQ(name, L"c");
}

TEST_F(CoreTest, UnregisteredCoreAnswersEmptyAndNeverHandsHandleZeroToTheHost)
{
    // The host turns the registration down, so the control has a context but its handle stays 0.
    // Each operation below has to notice that by itself.
    host.SetRefuseRegistration(true);
    auto* control = new TestControl;
    made.push_back(control->Control());
    auto bag = HostBag(host, 0, L"refused");
    control->SetProperty(bag.get());
    EXPECT_EQ(control->Create(0, nullptr), 0);
    // Drops the entries of the refused creation, so the loop at the end sees only what the calls
    // below cause.
    TakeCallLog();

    void* core = control->Core_();
    RECT r;
    // Filled with a pattern other than zero, so the comparison fails if the slot returns without
    // writing the rectangle.
    memset(&r, 0x55, sizeof r);
    CallSlot<RECT*>(core, kGetRect, &r, 0);
    EXPECT_TRUE(SameRect(r, RECT{}));
    memset(&r, 0x55, sizeof r);
    CallSlot<RECT*>(core, kGetRect, &r, 1);
    EXPECT_TRUE(SameRect(r, RECT{}));
    memset(&r, 0x55, sizeof r);
    CallSlot<RECT*>(core, kGetClientRect, &r);
    EXPECT_TRUE(SameRect(r, RECT{}));
    // These calls have no answer to compare. They are made for the log, where a missing check for
    // handle 0 would leave an entry.
    CallSlot<void>(core, kShow, 0);
    CallSlot<void>(core, kEnable, 0);
    CallSlot<void>(core, kSetFocus);
    CallSlot<int>(core, kSetCapture);
    CallSlot<void>(core, kSetZOrder, 0);
    POINT pt = {};
    CallSlot<int>(core, kMapPointTo, 1, &pt);
    CallSlot<int>(core, kGetName, static_cast<wchar_t*>(nullptr), 0);
    // Looks for an opening bracket followed by 0, the form of an entry whose first argument is
    // handle 0. Entries without it are allowed.
    for (const std::wstring& entry : TakeCallLog())
        EXPECT_EQ(entry.find(L"(0"), std::wstring::npos) << "handle 0 reached the host: " << std::string(entry.begin(), entry.end());
}

TEST_F(CoreTest, ReservedPositionsKeepTheirPlacesAndArgumentCounts)
{
    TestControl* control = Make(0, L"z");
    void* core = control->Core_();
    struct Reserved {
        int slot;
        int arguments;
    };
    // Each answers 0 (or nothing) and pops exactly its own words.
    const Reserved reserved[] = {{15, 0}, {16, 0}, {17, 0}, {23, 0}, {26, 0}, {28, 0}, {29, 0}, {34, 0},
                                 {35, 0}, {36, 0}, {37, 0}, {38, 0}, {39, 1}, {40, 0}, {42, 0}, {43, 1},
                                 {46, 0}, {47, 4}, {49, 1}, {58, 3}};
    for (const Reserved& r : reserved) {
        // An argument count without a case below would leave -1 here and fail the comparison with
        // 0.
        int answer = -1;
        switch (r.arguments) {
        case 0: answer = CallSlot<int>(core, r.slot); break;
        case 1: answer = CallSlot<int>(core, r.slot, 1); break;
        case 3: answer = CallSlot<int>(core, r.slot, 1, 2, 3); break;
        case 4: answer = CallSlot<int>(core, r.slot, 1, 2, 3, 4); break;
        }
        // For these four slots the answer is ignored. The call itself is the test, because a slot
        // that pops a different number of words unbalances the stack.
        if (r.slot != 15 && r.slot != 39 && r.slot != 43 && r.slot != 47) {
            EXPECT_EQ(answer, 0) << r.slot;
        }
    }
    // Defaults of the base core's questions.
    EXPECT_EQ(CallSlot<BOOL>(core, 41), 0); // IsTopMost
    EXPECT_EQ(CallSlot<BOOL>(core, 48), 0); // IsDragEnabled
    EXPECT_EQ(CallSlot<BOOL>(core, 50), 0); // IsPinnedOnTop
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(core, 13), nullptr);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(core, 14), nullptr);
    // Slot 5 is the message handler; without a bag it answers 0, meaning not handled.
    EXPECT_EQ(CallSlot<BOOL>(core, 5, static_cast<Kavio::IVariableParam*>(nullptr)), 0);
}

TEST_F(CoreTest, NamedPositionsReachTheirHostOperations)
{
    TestControl* parent = Make(0, L"p");
    TestControl* child = Make(parent->GetHandle(), L"c");
    void* core = child->Core_();
    TakeCallLog();
    struct Step {
        const char* what;
        std::function<void()> call;
        const wchar_t* entry; // a host call it makes, by prefix; null: none
    };
    // This layer is never added to the control, and InvalidateLayer is still expected to reach the
    // lock.
    TestLayer& layer = Layer(L"L");
    wchar_t buffer[260] = {};
    // The child has handle 2, which is why the expected entries start with it. InvalidateLayer is
    // given without its argument, since the layer's address differs from run to run.
    const Step steps[] = {
        {"70 IsDisabled", [&] { CallSlot<BOOL>(core, 70); }, L"Tree.IsDisabled(2)"},
        {"74 IsAncestorOf", [&] { CallSlot<BOOL>(core, 74, 9); }, L"Tree.IsAncestorOf(2,9)"},
        {"80 BeginUpdate", [&] { CallSlot<void>(core, 80); }, L"LayerHostLock.Lock()"},
        {"81 EndUpdate", [&] { CallSlot<void>(core, 81); }, L"LayerHostLock.Unlock()"},
        {"91 GetFullName", [&] { CallSlot<void>(core, 91, buffer, 260); }, L"LayerManager.GetFullName(2,260)"},
        {"92 GetLayerValue", [&] { CallSlot<DWORD>(core, 92); }, L"LayerManager.GetLayerValue(2)"},
        {"93 GetHWND", [&] { CallSlot<HWND>(core, 93); }, L"LayerManager.GetHWND(2)"},
        {"98 InvalidateLayer", [&] { CallSlot<void>(core, 98, static_cast<Kavio::ILayer*>(&layer)); },
         L"LayerHostLock.InvalidateLayer"},
        {"99 SetCursor", [&] { CallSlot<void>(core, 99, 7); }, L"CursorManager.SetCursor(7)"},
        {"109 InitDefaults", [&] { CallSlot<void>(core, 109); }, L"Tree.SetVisible(2,1)"},
        {"66 GetParent", [&] { EXPECT_EQ(CallSlot<Kavio::IControl*>(core, 66), parent->Control()); },
         L"Tree.GetParent(2)"},
        {"65 SetParent", [&] { CallSlot<void>(core, 65, static_cast<Kavio::IControl*>(nullptr)); }, nullptr},
        {"51 RefreshLayersVisibility", [&] { CallSlot<void>(core, 51, 0); }, L"Tree.IsVisible(2)"},
        {"20 UpdateClipRect", [&] { CallSlot<void>(core, 20); }, L"Tree.GetParent(2)"},
        {"0 SetOwnerControl", [&] { EXPECT_EQ(CallSlot<Kavio::IControlCore*>(core, 0, child->Control(), 0, 0), core); },
         nullptr},
    };
    for (const Step& step : steps) {
        step.call();
        // Taken after each step, so an entry counts only for the call that caused it.
        const std::vector<std::wstring> calls = TakeCallLog();
        // Without an expected entry the step must not call the host at all, which is stricter than
        // the check for the others.
        if (!step.entry) {
            EXPECT_TRUE(calls.empty()) << step.what;
            continue;
        }
        bool found = false;
        // rfind with position 0 compares the start of the entry only. One match is enough, so a
        // step may make further host calls.
        for (const std::wstring& call : calls)
            found = found || call.rfind(step.entry, 0) == 0;
        EXPECT_TRUE(found) << step.what;
    }
}
