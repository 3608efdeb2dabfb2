// CMainParts: the UI main parts that the engine asks the delegate for
// (QueryService), one object per process. Its message loop runs the UI
// thread's messages for the engine.
#pragma once

#include "web/trident/glue/ComBase.h"

#include <engines/trident/ZRTrident3UIMainParts.h>

namespace Kavio {

class CMainParts final : public CSimpleComObject<Trident::IZRTrident3UIMainParts> {
public:
    CMainParts() = default;

    int STDMETHODCALLTYPE Operation3() override { return 0; } // 3
    // GetMessageW, TranslateMessage and DispatchMessageW until GetMessageW
    // answers 0 (WM_QUIT) or -1; answers 0. The loop is nested in whatever
    // loop the thread runs outside it, so a WM_QUIT that ends it is posted
    // again with its exit code, for the outer loop to end as well.
    int STDMETHODCALLTYPE RunMessageLoop() override; // 4

    void OnFinalRelease() override { delete this; } // 5

private:
    ~CMainParts() = default;
};

} // namespace Kavio
