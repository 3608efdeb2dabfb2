// What the system clipboard holds, for the tests of the controls that put
// text on it.
#pragma once

#include <string>

namespace kvltest {

// Its Unicode text; "<none>" when it holds none, "<not opened>" when it
// cannot be opened.
std::wstring ClipboardText();

} // namespace kvltest
