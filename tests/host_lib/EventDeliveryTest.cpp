// UI events reaching the listeners registered through IUILib: the events a
// control fires (ILayerManager::NotifyEvent) and those of the host's own
// controls, at once and with the firing control's bag.
#include "HostLib.h"

#include <vector>

using hostlib::Heard;
using hostlib::HostLibTest;
using hostlib::kRegisters;
using hostlib::TypeRecorder;
using hostlib::UIRecorder;

namespace {

const int kMessage = 0x300010;
const int kChatHeight = 0x1300A03;
const unsigned kChatEventHeight = 0x1300A04;

class EventDeliveryTest : public HostLibTest {
protected:
    void SetUp() override
    {
        HostLibTest::SetUp();
        list = Make(kRegisters, L"list", 0);
        item = Make(Kavio::CTYPE_CONTAINER, L"item", list);
        title = Make(kRegisters, L"title", item);
        other = Make(kRegisters, L"other", 0);
    }

    int list = 0, item = 0, title = 0, other = 0;
};

} // namespace

TEST_F(EventDeliveryTest, AListenerWritesIntoTheBagThatTheFiringControlReadsBack)
{
    UIRecorder sink;
    sink.onEvent = [](int, Kavio::IVariableParam* bag) { bag->SetDword(kChatEventHeight, 42); };
    lib->AddUIEventListener(title, &sink);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    Fire(title, kChatHeight, bag.get());
    EXPECT_EQ(sink.heard, (std::vector<Heard>{{title, kChatHeight}}));
    EXPECT_EQ(bag->GetDword(kChatEventHeight, 0), 42u);
}

TEST_F(EventDeliveryTest, TypeListenersOfTheSourceFirstThenUIListenersFromTheSourceUp)
{
    std::vector<const char*> order;
    UIRecorder onList, onItem, onTitle, onOther;
    TypeRecorder typed, wrongType, onParent;
    onList.onEvent = [&](int, Kavio::IVariableParam*) { order.push_back("list"); };
    onItem.onEvent = [&](int, Kavio::IVariableParam*) { order.push_back("item"); };
    onTitle.onEvent = [&](int, Kavio::IVariableParam*) { order.push_back("title"); };
    typed.onEvent = [&](int, int, Kavio::IVariableParam*) { order.push_back("typed"); };
    lib->AddUIEventListener(list, &onList);
    lib->AddUIEventListener(item, &onItem);
    lib->AddUIEventListener(title, &onTitle);
    lib->AddUIEventListener(other, &onOther);
    lib->AddEventTypeListener(title, 0x1300305, &typed);
    lib->AddEventTypeListener(title, 0x1300306, &wrongType);
    lib->AddEventTypeListener(item, 0x1300305, &onParent);

    Fire(title, 0x1300305);
    EXPECT_EQ(order, (std::vector<const char*>{"typed", "title", "item", "list"}));
    EXPECT_EQ(onList.heard, (std::vector<Heard>{{title, 0x1300305}})) << "with the handle of the source";
    EXPECT_TRUE(wrongType.heard.empty());
    EXPECT_TRUE(onParent.heard.empty()) << "a type listener hears its own control only";
    EXPECT_TRUE(onOther.heard.empty());

    Fire(list, 0x1300306);
    EXPECT_EQ(onList.heard.size(), 2u);
    EXPECT_EQ(onTitle.heard.size(), 1u) << "events do not go down the tree";
}

TEST_F(EventDeliveryTest, SubscriptionsAreKeptOnceAndRefusedWithoutSinkOrHandle)
{
    UIRecorder sink;
    TypeRecorder typed;
    lib->AddUIEventListener(title, &sink);
    lib->AddUIEventListener(title, &sink);
    lib->AddUIEventListener(0, &sink);
    lib->AddUIEventListener(title, nullptr);
    lib->AddEventTypeListener(title, 7, &typed);
    lib->AddEventTypeListener(title, 7, &typed);
    Fire(title, 7);
    EXPECT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(typed.heard.size(), 1u);

    lib->RemoveUIEventListener(title, &sink);
    lib->RemoveEventTypeListener(title, 7, &typed);
    lib->RemoveUIEventListener(title, &sink); // not there: nothing
    Fire(title, 7);
    EXPECT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(typed.heard.size(), 1u);

    host.LayerManager()->NotifyEvent(title, nullptr);
    lib->AddUIEventListener(999, &sink);
    Fire(999, 7); // no such control
    EXPECT_EQ(sink.heard.size(), 1u);
}

TEST_F(EventDeliveryTest, ListenersThatChangeTheListMeanwhile)
{
    UIRecorder first, second, late;
    first.onEvent = [&](int, Kavio::IVariableParam*) {
        lib->RemoveUIEventListener(item, &second);
        lib->AddUIEventListener(list, &late);
    };
    lib->AddUIEventListener(title, &first);
    lib->AddUIEventListener(item, &second);
    Fire(title, 9);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty()) << "removed before its turn";
    EXPECT_TRUE(late.heard.empty()) << "added meanwhile: hears the next event";
    Fire(title, 9);
    EXPECT_EQ(late.heard.size(), 1u);
}

TEST_F(EventDeliveryTest, AListenerThatDestroysTheSourceStopsTheDelivery)
{
    UIRecorder killer, after;
    killer.onEvent = [&](int, Kavio::IVariableParam*) { lib->DestroyChild(item); };
    lib->AddUIEventListener(item, &killer);
    lib->AddUIEventListener(item, &after);
    // The container's own message event, fired from inside it.
    ASSERT_NE(lib->GetControl(item), nullptr);
    lib->GetControl(item)->Enable(FALSE);
    EXPECT_EQ(killer.heard, (std::vector<Heard>{{item, kMessage}}));
    EXPECT_TRUE(after.heard.empty()) << "its subscriptions went with it";
    EXPECT_EQ(lib->GetControl(item), nullptr);
    EXPECT_EQ(lib->GetControl(title), nullptr);
}

TEST_F(EventDeliveryTest, AMessageListenerDoesNotHearTheMessageItPassesOnToItsOwnControl)
{
    // As a list forwards its items' mouse messages to itself: the list's own
    // message event must not come back to the same sink.
    const int box = Make(Kavio::CTYPE_CONTAINER, L"box", 0);
    const int cell = Make(Kavio::CTYPE_CONTAINER, L"cell", box);
    UIRecorder forwarder, observer;
    forwarder.onEvent = [&](int handle, Kavio::IVariableParam* bag) {
        if (bag->GetInt(4, 0) != kMessage)
            return;
        LRESULT result = 0;
        host.LayerManager()->SendMessage(static_cast<UINT>(bag->GetInt(0, 0)), 0, 0, &result, box);
        if (handle == cell)
            Fire(box, 0x1300601); // another type reaches the busy sink at once
    };
    lib->AddUIEventListener(box, &forwarder);
    lib->AddUIEventListener(box, &observer);
    LRESULT result = 0;
    host.LayerManager()->SendMessage(WM_MOUSEMOVE, 0, 0, &result, cell);
    EXPECT_EQ(forwarder.heard, (std::vector<Heard>{{cell, kMessage}, {box, 0x1300601}}));
    EXPECT_EQ(observer.heard, (std::vector<Heard>{{box, kMessage}, {box, 0x1300601}, {cell, kMessage}}))
        << "other sinks hear everything";
}
