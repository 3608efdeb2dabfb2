#include "host/ui/EventRouter.h"

#include "host/log/CallLog.h"
#include "host/ui/ControlTree.h"

#include <algorithm>

namespace KavioHost {

namespace {

const int kMessageEvent = 0x300010;
const unsigned kTypeKey = 4;

} // namespace

EventRouter::EventRouter(const ControlTree& tree) : m_tree(tree) {}

bool EventRouter::AddUIListener(int handle, Kavio::IUILibEvent* sink)
{
    const UISubscription s{handle, sink};
    if (!sink || handle < 1 || HasUI(s))
        return false;
    m_ui.push_back(s);
    return true;
}

void EventRouter::RemoveUIListener(int handle, Kavio::IUILibEvent* sink)
{
    m_ui.erase(std::remove_if(m_ui.begin(), m_ui.end(),
                              [&](const UISubscription& s) { return s.handle == handle && s.sink == sink; }),
               m_ui.end());
}

bool EventRouter::AddTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink)
{
    const TypeSubscription s{handle, eventType, sink};
    if (!sink || handle < 1 || HasType(s))
        return false;
    m_types.push_back(s);
    return true;
}

void EventRouter::RemoveTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink)
{
    m_types.erase(std::remove_if(m_types.begin(), m_types.end(),
                                 [&](const TypeSubscription& s) {
                                     return s.handle == handle && s.eventType == eventType && s.sink == sink;
                                 }),
                  m_types.end());
}

void EventRouter::Forget(int handle)
{
    m_ui.erase(std::remove_if(m_ui.begin(), m_ui.end(), [&](const UISubscription& s) { return s.handle == handle; }),
               m_ui.end());
    m_types.erase(std::remove_if(m_types.begin(), m_types.end(),
                                 [&](const TypeSubscription& s) { return s.handle == handle; }),
                  m_types.end());
}

void EventRouter::Deliver(int source, Kavio::IVariableParam* bag) noexcept
{
    if (!bag)
        return;
    const int type = bag->GetInt(kTypeKey, 0);
    std::vector<TypeSubscription> types;
    std::vector<UISubscription> ui;
    try {
        for (const TypeSubscription& s : m_types)
            if (s.handle == source && s.eventType == type)
                types.push_back(s);
        std::vector<int> chain;
        for (int h = source; h > 0 && std::find(chain.begin(), chain.end(), h) == chain.end(); h = m_tree.ParentOf(h))
            chain.push_back(h);
        for (int h : chain)
            for (const UISubscription& s : m_ui)
                if (s.handle == h)
                    ui.push_back(s);
        m_inMessage.reserve(m_inMessage.size() + types.size() + ui.size());
    } catch (...) {
        LogCall(L"UILib", L"event 0x%X of %d not delivered: out of memory", static_cast<unsigned>(type), source);
        return;
    }
    const bool message = type == kMessageEvent;
    for (const TypeSubscription& s : types) {
        if (!HasType(s) || (message && !EnterMessage(s.sink)))
            continue;
        s.sink->OnUIEvent(source, type, bag);
        if (message)
            LeaveMessage(s.sink);
    }
    for (const UISubscription& s : ui) {
        if (!HasUI(s) || (message && !EnterMessage(s.sink)))
            continue;
        s.sink->OnUIEvent(source, bag);
        if (message)
            LeaveMessage(s.sink);
    }
}

bool EventRouter::HasUI(const UISubscription& s) const
{
    return std::any_of(m_ui.begin(), m_ui.end(),
                       [&](const UISubscription& o) { return o.handle == s.handle && o.sink == s.sink; });
}

bool EventRouter::HasType(const TypeSubscription& s) const
{
    return std::any_of(m_types.begin(), m_types.end(), [&](const TypeSubscription& o) {
        return o.handle == s.handle && o.eventType == s.eventType && o.sink == s.sink;
    });
}

// Room for the entry was reserved before the walk, so this cannot throw.
bool EventRouter::EnterMessage(const void* sink)
{
    if (std::find(m_inMessage.begin(), m_inMessage.end(), sink) != m_inMessage.end())
        return false;
    m_inMessage.push_back(sink);
    return true;
}

void EventRouter::LeaveMessage(const void* sink)
{
    auto it = std::find(m_inMessage.begin(), m_inMessage.end(), sink);
    if (it != m_inMessage.end())
        m_inMessage.erase(it);
}

} // namespace KavioHost
