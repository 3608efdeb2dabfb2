#include "controls/imagebox/ImageBox.h"

#include "framework/component/Registrars.h"

#include <kavio/VariableParam.h>

namespace Kavio {

ILayer* CImageBox::ImageLayer() const
{
    IVornImageBox* box = m_pImageBox;
    return box ? static_cast<ILayer*>(box) : nullptr;
}

// ---- The picture

int CImageBox::SetImage(const wchar_t* path)
{
    if (!m_pImageBox)
        return 0;
    const int result = m_pImageBox->SetImage(path);
    if (result != 0)
        SizeToImage();
    return result;
}

int CImageBox::SetImageEx(int a, int b)
{
    if (!m_pImageBox)
        return 0;
    const int result = m_pImageBox->SetImageEx(a, b);
    if (result != 0)
        SizeToImage();
    return result;
}

// The picture first, then AutoSize, whose change sizes the control again.
void CImageBox::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (bag->HasString(PROP_IB_IMAGE_PATH)) {
        if (const wchar_t* path = bag->GetStringPtr(PROP_IB_IMAGE_PATH))
            SetImage(path);
    }
    if (!bag->HasInt(PROP_IB_AUTO_SIZE))
        return;
    const int autoSize = bag->GetInt(PROP_IB_AUTO_SIZE, 1) != 0 ? 1 : 0;
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    SizeToImage();
}

// ---- Registration

void RegisterImageBox()
{
    RegisterComponent(ImageBoxId, &CreateInstance<CImageBox>, &DescribeImageBox);
}

} // namespace Kavio
