// The host's own property bag: the bags that the host builds (delivered
// messages, test fixtures). Released with Release(any), which deletes it.
#pragma once

#include <kavio/VariableParam.h>

#include "host/log/HostExport.h"

#include <memory>

namespace KavioHost {

// A new empty bag; the caller releases it with Release(0).
KAVIOHOST_API Kavio::IVariableParam* NewBag();

struct BagReleaser {
    void operator()(Kavio::IVariableParam* bag) const { bag->Release(0); }
};
// Owns a bag for one scope: UniqueBag bag(NewBag());
using UniqueBag = std::unique_ptr<Kavio::IVariableParam, BagReleaser>;

} // namespace KavioHost
