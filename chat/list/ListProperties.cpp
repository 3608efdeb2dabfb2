/*
 * Takes a number out of a property bag from whichever numeric map holds it; the preferred map
 * matters only when both hold the id.
 */
#include "chat/list/ListProperties.h"

#include <kavio/VariableParam.h>

namespace Kavio {

bool TakeNumber(IVariableParam* bag, unsigned id, BagMap first, int* out)
{
    const bool hasInt = bag->HasInt(id) != 0;
    const bool hasDword = bag->HasDword(id) != 0;
    if (hasInt && (first == BagMap::Int || !hasDword)) {
        *out = bag->GetInt(id, 1);
        return true;
    }
    if (hasDword) {
        *out = static_cast<int>(bag->GetDword(id, 1));
        return true;
    }
    return false;
}

} // namespace Kavio
