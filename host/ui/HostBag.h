// The host's own property bag: the bags that the host builds (delivered
// messages, test fixtures). Released with Release(any), which deletes it.
#pragma once

#include <kavio/VariableParam.h>

#include "host/log/HostExport.h"

#include <cstring>
#include <memory>

namespace KavioHost {

// A new empty bag; the caller releases it with Release(0).
KAVIOHOST_API Kavio::IVariableParam* NewBag();

// The bag's boolean is one byte that may carry any value (an alpha of 0-255):
// these move it through a bool unchanged, where a conversion would make it 0/1.
inline bool ByteAsBool(unsigned char byte)
{
    bool value;
    std::memcpy(&value, &byte, 1);
    return value;
}
inline unsigned char BoolAsByte(bool value)
{
    unsigned char byte;
    std::memcpy(&byte, &value, 1);
    return byte;
}

struct BagReleaser {
    void operator()(Kavio::IVariableParam* bag) const { bag->Release(0); }
};
// Owns a bag for one scope: UniqueBag bag(NewBag());
using UniqueBag = std::unique_ptr<Kavio::IVariableParam, BagReleaser>;

} // namespace KavioHost
