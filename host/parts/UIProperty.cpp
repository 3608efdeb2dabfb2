// Property parser: turns a "Background" colour text into the background
// layer's typed entries.
#include "host/ui/ColorText.h"
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

#include <cwchar>

namespace KavioHost {

namespace {

// Keeps no state of its own between calls: a result goes only into the caller's bag.
class CUIProperty final : public TComponentPart<Kavio::IUIProperty> {
public:
    CUIProperty() : TComponentPart(Kavio::CID_UI_PROPERTY, L"UIProperty") {}

    int ParseProperty(const wchar_t* name, const wchar_t* text, Kavio::IVariableParam* bag) override
    {
        LogCall(Name(), L"ParseProperty(%ls,%ls)", name ? name : L"null", text ? text : L"null");
        COLORREF color = 0;
        // The order matters: wcscmp runs only on a non-null name, and the colour is parsed last.
        // The name match is case-sensitive, so "background" returns 0. On any refusal the bag
        // stays untouched.
        if (!name || !bag || wcscmp(name, L"Background") != 0 || !ParseColorText(text, &color))
            return 0;
        bag->SetInt(Kavio::PROP_BACKGROUND_MODE, 1);
        bag->SetDword(Kavio::PROP_BACKGROUND_COLOR, color);
        return 1;
    }
};

} // namespace

Kavio::IComponent* CreateUIProperty()
{
    return new CUIProperty;
}

} // namespace KavioHost
