// The image box's messages: it takes their keys out of the bag and acts on none.
#include "controls/imagebox/ImageBox.h"

namespace Kavio {

BOOL CImageBox::CoreHandleMessage(IVariableParam* message)
{
    TakeWindowMessage(message, nullptr);
    return 0;
}

} // namespace Kavio
