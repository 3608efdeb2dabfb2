#include "controls/extendlist/ExtendList.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/WideFormat.h"

#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <climits>
#include <cstdint>

namespace Kavio {

namespace {

const wchar_t kOwnLayout[] = L"ExtendList.kvl/KavioUILayout/UIObject?Container_1";
const wchar_t kChildNodeSuffix[] = L"/KavioUILayout/UIObject?Container_1";
const wchar_t kScrollViewName[] = L"ScrollView_1";
const wchar_t kContainerPath[] = L"ScrollView_1\\Container_2";

// The host's generic position and size keys.
constexpr unsigned PROP_X = 0x100001;
constexpr unsigned PROP_Y = 0x100002;
constexpr unsigned PROP_WIDTH = 0x100003;
constexpr unsigned PROP_HEIGHT = 0x100004;

constexpr int kScrollBarMargin = 15;
constexpr int kDebugLineChars = 128; // the "ok" line: 127 characters at most

bool FitsInt(std::int64_t value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

// Sets one key of a host control: its current properties, that key changed,
// handed back. Nothing when the host knows no such control.
void SetHostControlInt(IUILib* lib, int handle, unsigned key, int value)
{
    IControl* control = lib->GetControl(handle);
    if (!control)
        return;
    VariableParamHolder bag;
    if (!bag)
        return;
    control->GetProperty(bag);
    bag->SetInt(key, value);
    control->SetProperty(bag);
}

} // namespace

// ---- Properties

void CExtendList::ControlSetProperty(IVariableParam* bag)
{
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    IUILib* lib = UILib();
    if (!bag || !lib)
        return;
    if (!m_layoutLoaded && !LoadOwnLayout(lib))
        return; // retried with the next bag
    ReadOwnProperties(lib, bag);
}

bool CExtendList::LoadOwnLayout(IUILib* lib)
{
    const int root = lib->ReloadLayout(m_nHandle, kOwnLayout, 1);
    if (root == 0) {
        OutputDebugStringA("kvl: reload extend xml failed");
        return false;
    }
    m_scrollViewHandle = lib->FindChildByName(kScrollViewName, root);
    m_containerHandle = lib->FindChildByName(kContainerPath, root);
    m_layoutLoaded = 1;
    return true;
}

void CExtendList::ReadOwnProperties(IUILib* lib, IVariableParam* bag)
{
    if (bag->HasString(PROP_EL_CHILD_KVL_FILE)) {
        const wchar_t* file = bag->GetStringPtr(PROP_EL_CHILD_KVL_FILE);
        if (file && m_childNode != file)
            m_childNode = std::wstring(file) + kChildNodeSuffix;
    }
    if (bag->HasInt(PROP_EL_COLUMN_COUNT))
        m_columnCount = bag->GetInt(PROP_EL_COLUMN_COUNT, 1);
    if (bag->HasInt(PROP_EL_CHILD_WIDTH))
        m_childWidth = bag->GetInt(PROP_EL_CHILD_WIDTH, 1);
    if (bag->HasInt(PROP_EL_CHILD_HEIGHT))
        m_childHeight = bag->GetInt(PROP_EL_CHILD_HEIGHT, 1);
    if (bag->HasInt(PROP_EL_LIST_HEIGHT))
        SetHostControlInt(lib, m_scrollViewHandle, PROP_HEIGHT, bag->GetInt(PROP_EL_LIST_HEIGHT, 1));
    if (m_childWidth >= 1 && m_childHeight >= 1) {
        const std::int64_t width = std::int64_t{m_childWidth} * m_columnCount + kScrollBarMargin;
        if (FitsInt(width))
            SetHostControlInt(lib, m_scrollViewHandle, PROP_WIDTH, static_cast<int>(width));
        else
            OutputDebugStringA("kvl: scroll view width out of range, not set");
    }
}

// ---- Operations

int CExtendList::AddChild()
{
    return Fenced(ReportSite(), L"AddChild", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = UILib();
        if (!lib || m_columnCount < 1)
            return 0;
        if (m_childNode.empty()) {
            OutputDebugStringA("kvl: failed:have not set child kvl file ");
            return 0;
        }
        // The cell and the container the new child needs, all of it checked
        // before anything is built.
        const int index = m_nextIndex;
        const int row = index / m_columnCount;
        const int column = index % m_columnCount;
        const std::int64_t gridHeight = (std::int64_t{row} + 1) * m_childHeight;
        const std::int64_t gridWidth = std::int64_t{m_childWidth} * m_columnCount;
        if (index == INT_MAX || !FitsInt(gridHeight) || !FitsInt(gridWidth)) {
            OutputDebugStringA("kvl: failed:the grid does not fit, no child built");
            return 0;
        }
        if (m_containerHandle == 0) {
            OutputDebugStringA("kvl:------------------ failed!!!!!!");
            return 0;
        }
        const int id = lib->RestoreFromXMLNode(m_containerHandle, m_childNode.c_str(), index, 1);
        if (id == 0) {
            OutputDebugStringA("kvl:------------------ failed!!!!!!");
            return 0;
        }
        // |y| < |gridHeight| and |x| < |gridWidth|: both fit.
        const int y = row * m_childHeight;
        const int x = column * m_childWidth;
        SetHostControlInt(lib, id, PROP_Y, y);
        SetHostControlInt(lib, id, PROP_X, x);
        wchar_t line[kDebugLineChars];
        FormatWide(line, kDebugLineChars, L"kvl:------------------ ok!!,width:%d,height:%d,count:%d,rowcount:%d, %d ,%d",
                   m_childWidth, m_childHeight, index, m_columnCount, y, x);
        OutputDebugStringW(line);
        m_children.push_back(id);
        SetHostControlInt(lib, m_containerHandle, PROP_HEIGHT, static_cast<int>(gridHeight));
        SetHostControlInt(lib, m_containerHandle, PROP_WIDTH, static_cast<int>(gridWidth));
        ++m_nextIndex;
        return id;
    });
}

// The list is taken before the first child goes: a destroyed child's
// listeners may call back into the list.
int CExtendList::Clear()
{
    return Fenced(ReportSite(), L"Clear", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = UILib();
        if (!lib)
            return 0;
        OutputDebugStringA("kvl:clear all custom list child!!!!!!");
        std::vector<int> children;
        children.swap(m_children);
        m_nextIndex = 0;
        for (int id : children)
            lib->DestroyChild(id);
        return 1;
    });
}

// ---- Messages

// The message keys are taken out of the bag; the list handles none.
BOOL CExtendList::CoreHandleMessage(IVariableParam* message)
{
    TakeWindowMessage(message, nullptr);
    return 0;
}

// ---- Layers and drawing

// The list has no layers of its own; the host draws the scroll view and what
// it holds.
void CExtendList::ControlDraw(IUICanvas*, int, int) {}

BOOL CExtendList::CoreHitTest(int, int, int)
{
    return 0;
}

void CExtendList::CoreInitLayers(RECT*) {}

void CExtendList::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
}

// The scroll view keeps the size the list's properties gave it.
void CExtendList::CoreOnRectChanged(const RECT*, const RECT*) {}

// ---- Finalisation

// Nothing to give back: the host destroys the list's subtree, its own layout
// and the children with it.
void CExtendList::ControlFinalize() {}

// ---- Registration

void RegisterExtendList()
{
    RegisterComponent(ExtendListId, &CreateInstance<CExtendList>, &DescribeExtendList);
}

} // namespace Kavio
