#include "framework/sample/SampleControl.h"

#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"

#include <kavio/VariableParam.h>

namespace Kavio {

const wchar_t kSampleDefaultText[] = L"SampleControl";
const wchar_t kSampleDefaultImage[] = L"C:\\Program Files\\Kavio UI Editor\\EditorRes\\image\\icos\\exclaim.BMP";

namespace {

ILayer* AsLayer(IVornImageBox* part)
{
    return part ? static_cast<ILayer*>(part) : nullptr;
}

ILayer* AsLayer(IOneLineTextLayer* part)
{
    return part ? static_cast<ILayer*>(part) : nullptr;
}

} // namespace

// ---- Properties

void CSampleControl::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    // The bag's own strings, left in the bag for whoever reads it next.
    if (bag->HasString(PROP_SAMPLE_TEXT))
        SetText(bag->GetStringPtr(PROP_SAMPLE_TEXT));
    if (bag->HasString(PROP_SAMPLE_IMAGE_PATH))
        SetImagePath(bag->GetStringPtr(PROP_SAMPLE_IMAGE_PATH));
}

void CSampleControl::SetText(const wchar_t* text)
{
    Fenced(ReportSite(), L"SetText", [&] {
        if (!text)
            return;
        BeginUpdate();
        if (m_pTextLayer) {
            m_pTextLayer->SetText(text);
            InvalidateLayer(AsLayer(m_pTextLayer));
        }
        EndUpdate();
    });
}

// The attached text layer follows the image's width, as Draw places it, so the
// line never overlaps or drifts away from a new picture.
void CSampleControl::SetImagePath(const wchar_t* path)
{
    Fenced(ReportSite(), L"SetImagePath", [&] {
        if (!path)
            return;
        BeginUpdate();
        if (m_pImageBox) {
            m_pImageBox->SetImage(path);
            InvalidateLayer(AsLayer(m_pImageBox));
        }
        if (ILayer* text = AsLayer(m_pTextLayer)) {
            const int x = ImageWidth();
            for (const LayerEntry& entry : m_lstLayers) {
                if (entry.layer == text && entry.x != x) {
                    MoveLayer(text, x, 0);
                    InvalidateLayer(text);
                    break;
                }
            }
        }
        EndUpdate();
    });
}

void CSampleControl::CoreInitDefaults()
{
    CWinCore::InitDefaults();
    if (m_pTextLayer)
        m_pTextLayer->SetText(kSampleDefaultText);
    if (m_pImageBox)
        m_pImageBox->SetImage(kSampleDefaultImage);
    Redraw();
}

// ---- Layers and drawing

// The window core's background layer stays out of the layer host.
void CSampleControl::CoreInitLayers(RECT*)
{
    if (ILayer* image = AsLayer(m_pImageBox))
        AddLayerOnTop(image, 0, 0);
    if (ILayer* text = AsLayer(m_pTextLayer))
        AddLayerOnTop(text, ImageWidth(), 0);
}

void CSampleControl::ControlDraw(IUICanvas* surface, int x, int y)
{
    if (ILayer* image = AsLayer(m_pImageBox))
        image->Draw(surface, x, y);
    if (ILayer* text = AsLayer(m_pTextLayer))
        text->Draw(surface, x + ImageWidth(), y);
}

// The layer core's showing, whatever a core in between may add.
void CSampleControl::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
}

// The layers keep their offsets, and the unattached background is not resized.
void CSampleControl::CoreOnRectChanged(const RECT*, const RECT*) {}

BOOL CSampleControl::CoreHitTest(int, int, int)
{
    return 0;
}

int CSampleControl::ImageWidth() const
{
    ILayer* image = AsLayer(m_pImageBox);
    return image ? image->GetWidth() : 0;
}

// ---- Messages

// The message keys are read in place: the event core turns the same bag into
// UI events afterwards and needs wParam and lParam (the pointer position).
BOOL CSampleControl::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    if (!ReadWindowMessage(message, &read))
        return 0;
    if (read.message != WM_MOUSEHOVER && read.message != WM_MOUSELEAVE)
        return 0;
    if (m_pTextLayer) {
        m_pTextLayer->SetTextColor(read.message == WM_MOUSEHOVER ? kSampleHoverTextColor : kSampleTextColor);
        InvalidateLayer(AsLayer(m_pTextLayer));
    }
    return 1;
}

// ---- Finalisation

// The event core's finalisation only (the layers leave the layer host); the
// window control goes when the window core is destroyed.
void CSampleControl::ControlFinalize()
{
    CEventCore::ComponentFinalize();
}

// ---- Registration

void RegisterSampleControl()
{
    RegisterComponent(SampleControlId, &CreateInstance<CSampleControl>, &DescribeSampleControl);
}

} // namespace Kavio
