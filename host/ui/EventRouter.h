// The host's UI-event listeners and the delivery of UI events to them: the
// events that library controls fire (through ILayerManager::NotifyEvent) and
// those of the host's own controls. The subscription rules are the ones
// kavio/UILib.h states for IUILib. Listeners are not owned.
#pragma once

#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <vector>

namespace KavioHost {

class ControlTree;

class EventRouter {
public:
    // Delivery walks from the source up `tree`'s parents.
    explicit EventRouter(const ControlTree& tree);
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    // Each (handle, sink) or (handle, type, sink) is kept once; a null sink
    // or a handle below 1 is refused. False when nothing was added.
    bool AddUIListener(int handle, Kavio::IUILibEvent* sink);
    void RemoveUIListener(int handle, Kavio::IUILibEvent* sink);
    bool AddTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink);
    void RemoveTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink);
    // The control is gone: its subscriptions go.
    void Forget(int handle);

    // Hands the bag (its key 4 is the type) at once to the event-type
    // listeners of the source, then to the UI-event listeners of the source
    // and of each ancestor, nearest first. A listener removed by an earlier
    // one is skipped; one added meanwhile hears the next event. A null bag
    // reaches nobody.
    void Deliver(int source, Kavio::IVariableParam* bag) noexcept;

private:
    struct UISubscription {
        int handle;
        Kavio::IUILibEvent* sink;
    };
    struct TypeSubscription {
        int handle;
        int eventType;
        Kavio::IUILibEvent2* sink;
    };

    bool HasUI(const UISubscription& s) const;
    bool HasType(const TypeSubscription& s) const;
    // The message-event rule: false while `sink` handles a message event.
    bool EnterMessage(const void* sink);
    void LeaveMessage(const void* sink);

    const ControlTree& m_tree;
    std::vector<UISubscription> m_ui;       // in subscription order
    std::vector<TypeSubscription> m_types;  // in subscription order
    std::vector<const void*> m_inMessage;   // sinks inside a message event
};

} // namespace KavioHost
