// The one place that registers the module's components. The order of this list is
// the order of GetComponentIDs' answer, which the host relies on:
//   0x01F00004 marquee, 0x01F0000D chat view, 0x01F0000E custom view,
//   0x01F0000F compose list, 0x01F00003 draggable list, 0x01F00002 grid list,
//   0x01F00008 image box, 0x01F00005 image combo box, 0x01F00006 image list,
//   0x01F00009 tabbed web, 0x01F00012 web tab proxy, 0x01F00011 mini-browser window,
//   0x01F0000A Blink browser, 0x01F00001 Trident browser, 0x01F00000 sample control,
//   0x01F0000C user list, 0x01F0000B water progress, 0x01F00007 popup menu.
// Each component contributes one registration function (its ComponentRegistrar,
// then its DescriptionRegistrar; see framework/component/Registrars.h) at its place.
#include "chat/chatview/ChatViewRegistration.h"
#include "chat/customview/CustomViewRegistration.h"
#include "chat/userlist/UserListRegistration.h"
#include "controls/composelist/ComposeListRegistration.h"
#include "controls/draggablelist/DraggableListRegistration.h"
#include "controls/extendlist/ExtendListRegistration.h"
#include "controls/imagebox/ImageBoxRegistration.h"
#include "controls/imagecombobox/ImageComboBoxRegistration.h"
#include "controls/imagelist/ImageListRegistration.h"
#include "controls/marquee/MarqueeRegistration.h"
#include "controls/waterprogress/WaterProgressRegistration.h"
#include "controls/winmenu/WinMenuRegistration.h"
#include "framework/registry/ModuleRegistry.h"
#include "framework/sample/SampleRegistration.h"
#include "web/blink/ZRlinkRegistration.h"
#include "web/multiweb/MultiWebRegistration.h"
#include "web/multiwebv2/MultiWebV2Registration.h"
#include "web/webtabproxy/MultiWebBrowserRegistration.h"
#include "web/trident/ZRWebBrowserRegistration.h"

#include <initializer_list>

namespace {

using ComponentRegistration = void (*)();

constexpr std::initializer_list<ComponentRegistration> kComponentRegistrations = {
    &Kavio::RegisterAnimationMarquee,
    &Kavio::RegisterChatView,
    &Kavio::RegisterCustomView,
    &Kavio::RegisterComposeList,
    &Kavio::RegisterDraggableList,
    &Kavio::RegisterExtendList,
    &Kavio::RegisterImageBox,
    &Kavio::RegisterImageComboBox,
    &Kavio::RegisterImageList,
    &Kavio::RegisterMultiWeb,
    &Kavio::RegisterMultiWebBrowser,
    &Kavio::RegisterMultiWebV2,
    &Kavio::RegisterZRlinkWebBrowser,
    &Kavio::RegisterZRWebBrowser,
    &Kavio::RegisterSampleControl,
    &Kavio::RegisterUserListView,
    &Kavio::RegisterWaterProgress,
    &Kavio::RegisterWinMenu,
};

struct RegisterComponentsAtLoad {
    RegisterComponentsAtLoad()
    {
        // The runtime calls this initialiser: nothing may escape it. A registration
        // that fails leaves its component out and the others go on.
        Kavio::InitModuleLock();
        for (ComponentRegistration registration : kComponentRegistrations) {
            try {
                registration();
            } catch (...) {
            }
        }
    }
} g_registerComponentsAtLoad;

} // namespace
