// Watches the keys opened from a handed-out policy key: the executable's imports
// of RegOpenKeyExW and RegCloseKey are pointed at recorders here, which record
// every open relative to a watched key (and watch the key it opens) and forget a
// watched key when it is closed.
#pragma once

#include "tests/policy/GpoStandIn.h"

#include <vector>

namespace gpostandin {

// Installs the recorders on first use and watches key.
void WatchKey(HKEY key);
// Forgets the watched keys and the records.
void ClearWatch();
int WatchedKeyCount();
const std::vector<GpoKeyOpen>& KeyOpens();

} // namespace gpostandin
