// The fences of the controls' own slots on the stand-in host: a slot whose body
// throws (an allocation made to fail, in the control's code or in the host
// logger it calls) answers its refusal, the host logger gets the report with the
// control's name and the operation, and the control goes on working.
#include "controls/composelist/ComposeListRegistration.h"
#include "controls/draggablelist/DraggableListRegistration.h"
#include "controls/imagelist/ImageListRegistration.h"
#include "controls/marquee/MarqueeRegistration.h"
#include "controls/waterprogress/WaterProgressRegistration.h"
#include "controls/winmenu/WinMenuRegistration.h"
#include "host/log/CallLog.h"
#include "tests/controlfixture/ControlFixture.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

const wchar_t kItem[] = L"slotfence_layouts/Item.kvl";

// The own slots the table calls, by control.
enum ListSlot { kListGetItemCount = 66, kListInsertItem = 69 }; // image list, draggable list
enum ComposeSlot { kComposeAddItem = 65, kComposeGetItemCount = 67 };
enum MenuSlot { kMenuInsertItem = 65, kMenuRemoveAll = 72, kMenuGetItemCount = 73 };
enum MarqueeSlot { kMarqueeSetItemCount = 65, kMarqueeAddItem = 66 };
enum WaterSlot { kWaterPause = 66 };
constexpr RECT kPlace = {10, 10, 310, 210};

void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterComposeList();
        Kavio::RegisterDraggableList();
        Kavio::RegisterImageList();
        Kavio::RegisterAnimationMarquee();
        Kavio::RegisterWaterProgress();
        Kavio::RegisterWinMenu();
        return true;
    }();
    (void)registered;
}

class SlotFenceTest : public kvltest::ControlFixture {
protected:
    SlotFenceTest() { RegisterOnce(); }

    std::vector<std::wstring> LoggedLines()
    {
        std::vector<std::wstring> lines;
        for (const KavioHost::LoggedLine& line : services.Logger().Lines())
            lines.push_back(std::to_wstring(line.level) + L":" + line.text);
        services.Logger().Clear();
        return lines;
    }
};

} // namespace

TEST_F(SlotFenceTest, AThrowingSlotAnswersItsRefusalReportsAndLeavesTheControlWorking)
{
    struct Row {
        const char* what;
        unsigned componentId;
        // The slot call made to fail; its answer (0 for a slot that answers nothing).
        std::function<int(void*)> call;
        int refusal;
        const wchar_t* operation; // the fence that caught it
        // The same work again, without the failure, and what shows it done.
        std::function<void(void*)> worksAfterwards;
    };
    const Row rows[] = {
        {"image list InsertItem", 0x01F00006,
         [](void* c) { return CallSlot<int>(c, kListInsertItem, 0u, kItem); }, 0, L"InsertItem",
         [](void* c) {
             EXPECT_NE(CallSlot<int>(c, kListInsertItem, 0u, kItem), 0);
             EXPECT_EQ(CallSlot<int>(c, kListGetItemCount), 1);
         }},
        {"draggable list InsertItem", 0x01F00003,
         [](void* c) { return CallSlot<int>(c, kListInsertItem, 0u, kItem); }, 0, L"InsertItem",
         [](void* c) {
             EXPECT_NE(CallSlot<int>(c, kListInsertItem, 0u, kItem), 0);
             EXPECT_EQ(CallSlot<int>(c, kListGetItemCount), 1);
         }},
        {"compose list AddItem", 0x01F0000F,
         [](void* c) { return CallSlot<int>(c, kComposeAddItem, kItem, kItem, 1, 0); }, 0, L"AddItem",
         [](void* c) {
             EXPECT_NE(CallSlot<int>(c, kComposeAddItem, kItem, kItem, 1, 0), 0);
             EXPECT_EQ(CallSlot<int>(c, kComposeGetItemCount), 1);
         }},
        {"popup menu InsertItem", 0x01F00007,
         [](void* c) { return CallSlot<int>(c, kMenuInsertItem, kItem); }, 0, L"InsertItem",
         [](void* c) {
             EXPECT_NE(CallSlot<int>(c, kMenuInsertItem, kItem), 0);
             EXPECT_EQ(CallSlot<int>(c, kMenuGetItemCount), 1);
             CallSlot<int>(c, kMenuRemoveAll); // the host takes a menu's items before the menu
         }},
        // The last item of a batch commits it, and the commit's own fence catches
        // what the shown text's copy throws (a text too long for the string's
        // own buffer).
        {"marquee AddItem", 0x01F00004,
         [](void* c) {
             CallSlot<void>(c, kMarqueeSetItemCount, 1, 0);
             CallSlot<void>(c, kMarqueeAddItem, 7, "breaking news", "key");
             return 0;
         },
         0, L"CommitItems",
         [](void* c) {
             TakeCallLog();
             CallSlot<void>(c, kMarqueeSetItemCount, 1, 0);
             CallSlot<void>(c, kMarqueeAddItem, 7, "breaking news", "key");
             EXPECT_EQ(TakeCallLog({L"TextLayer1.SetText("}),
                       (std::vector<std::wstring>{L"TextLayer1.SetText(breaking news)"}));
         }},
        // The first allocation is the host logger's, for the slot's own line.
        {"water progress Pause", 0x01F0000B,
         [](void* c) {
             CallSlot<void>(c, kWaterPause);
             return 0;
         },
         0, L"Pause",
         [](void* c) {
             TakeCallLog();
             CallSlot<void>(c, kWaterPause);
             EXPECT_EQ(TakeCallLog({L"StateImageBox1.SetVisible"}),
                       (std::vector<std::wstring>{L"StateImageBox1.SetVisible(0)"}));
         }},
    };
    // The controls stay until the fixture releases them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        void* control = MakeCreated(row.componentId, kPlace);
        ASSERT_NE(control, nullptr);
        LoggedLines();
        kvltest::FailAllocation(1);
        const int answer = row.call(control);
        kvltest::FailAllocation(0);
        EXPECT_EQ(answer, row.refusal);
        EXPECT_EQ(LoggedLines(), (std::vector<std::wstring>{std::wstring(L"0:Control:(control) Function(") +
                                                            row.operation + L") Exception: std::bad_alloc"}));
        row.worksAfterwards(control);
    }
}
