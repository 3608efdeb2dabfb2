// TKavioPtr: the owning holder of one host part that the framework's component
// factory creates by component id. All holders share g_pComponentFactory, which
// the first holder that needs it loads through the factory module lookup.
#pragma once

#include <kavio/ComponentFactory.h>
#include <kavio/HostParts.h>

#include "framework/registry/ModuleRegistry.h"

namespace Kavio {

// Null until a load succeeds; then kept, never released, until the process ends.
extern IKavioComponentFactory* g_pComponentFactory;

// Loads the factory module (FactoryLocation.h) and stores its factory in
// g_pComponentFactory; every failure is reported on the debugger output.
void LoadComponentFactory(const wchar_t* settingsPath);

// The component id of each part interface, and whether its holder hands the
// settings path to the factory (the cursor factory's holder hands over null).
template <class I> struct HostPartTraits;
template <> struct HostPartTraits<IWinControl> {
    static constexpr int componentId = CID_WIN_CONTROL;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<IMultiStateBGLayer> {
    static constexpr int componentId = CID_MULTISTATE_BG_LAYER;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<IOneLineTextLayer> {
    static constexpr int componentId = CID_ONE_LINE_TEXT_LAYER;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<ICursorFactory> {
    static constexpr int componentId = CID_CURSOR_FACTORY;
    static constexpr bool passesSettingsPath = false;
};
template <> struct HostPartTraits<ICustomDrawLayer> {
    static constexpr int componentId = CID_CUSTOM_DRAW_LAYER;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<IUIProperty> {
    static constexpr int componentId = CID_UI_PROPERTY;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<IVornImageBox> {
    static constexpr int componentId = CID_VORN_IMAGE_BOX;
    static constexpr bool passesSettingsPath = true;
};
template <> struct HostPartTraits<IMultiStateImageBox> {
    static constexpr int componentId = CID_MULTISTATE_IMAGE_BOX;
    static constexpr bool passesSettingsPath = true;
};

// Creation never fails outward: without a factory or a part the holder is empty
// (null) and stays so. The accessors do not test for null.
template <class I, int Reserved>
class TKavioPtr {
public:
    TKavioPtr()
    {
        const wchar_t* settingsPath = SettingsPath();
        if (!g_pComponentFactory)
            LoadFactory(settingsPath);
        if (!g_pComponentFactory)
            return;
        IComponent* part = g_pComponentFactory->CreateComponent(TargetComponentID(), settingsPath);
        if (!part)
            return;
        m_p = static_cast<I*>(part);
        part->SetHostFlag(0);
    }

    // Gives the part back unless the factory keeps it. A held part implies a
    // factory, which is never cleared.
    virtual ~TKavioPtr()
    {
        if (!m_p)
            return;
        IComponent* part = static_cast<IComponent*>(m_p);
        if (g_pComponentFactory->IsManagedComponent(part) == 0) {
            part->Release(0);
            m_p = nullptr;
        }
    }

    TKavioPtr(const TKavioPtr&) = delete;
    TKavioPtr& operator=(const TKavioPtr&) = delete;

    operator I*() const { return m_p; }
    I* operator->() const { return m_p; }

    // The caller owns the part from now on; the destructor does nothing.
    I* Detach()
    {
        I* part = m_p;
        m_p = nullptr;
        return part;
    }

    static int TargetComponentID() { return HostPartTraits<I>::componentId; }
    static void LoadFactory(const wchar_t* settingsPath) { LoadComponentFactory(settingsPath); }

private:
    static const wchar_t* SettingsPath()
    {
        return HostPartTraits<I>::passesSettingsPath ? GetSettingsPath() : nullptr;
    }

    I* m_p = nullptr;
};

} // namespace Kavio
