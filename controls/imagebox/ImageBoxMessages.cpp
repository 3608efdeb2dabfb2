// The image box's messages: it takes their keys out of the bag and acts on none.
#include "controls/imagebox/ImageBox.h"

#include <kavio/VariableParam.h>

namespace Kavio {

BOOL CImageBox::CoreHandleMessage(IVariableParam* message)
{
    if (!message)
        return 0;
    message->GetInt(MSGKEY_MESSAGE, 1);
    message->GetDword(MSGKEY_WPARAM, 1);
    message->GetDword(MSGKEY_LPARAM, 1);
    return 0;
}

} // namespace Kavio
