// The water progress's messages: it takes their keys out of the bag and acts
// on none.
#include "controls/waterprogress/WaterProgress.h"

namespace Kavio {

BOOL CWaterProgress::CoreHandleMessage(IVariableParam* message)
{
    TakeWindowMessage(message, nullptr);
    return 0;
}

BOOL CWaterProgress::CoreHitTest(int, int, int)
{
    return 0;
}

} // namespace Kavio
