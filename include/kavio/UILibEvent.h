// Native listener interfaces through which the host and the cores call back into
// the library, and the templates a listening class derives from.
// Binary contract: declaration order is slot order; no virtual destructors.
// IEvent and IUIClockEvent live with the clock (kavio/UIClock.h).
#pragma once

#include <kavio/UIClock.h>

namespace Kavio {

struct IVariableParam;

// Every UI event of a control the listener subscribed to; the type is in bag key 4.
struct IUILibEvent : IEvent {
    virtual void OnUIEvent(int handle, IVariableParam* bag) = 0; // 1

protected:
    ~IUILibEvent() = default;
};

// One event type of one control.
struct IUILibEvent2 : IEvent {
    virtual void OnUIEvent(int handle, int eventType, IVariableParam* bag) = 0; // 1

protected:
    ~IUILibEvent2() = default;
};

// The owner of compose items (the compose list): told by an item after it
// folded or unfolded its panel, with the item's index and title handle.
struct IComposeItemEvt {
    virtual int OnItemExpandChanged(int index, int titleId) = 0; // 0

protected:
    ~IComposeItemEvt() = default;
};

namespace PartialTemplateSpecializationForEvent {

template <class I>
struct IDefaultEventImpl : I {
protected:
    ~IDefaultEventImpl() = default;
};

} // namespace PartialTemplateSpecializationForEvent

// Answers GetVersion with `version`; the listening class implements the rest.
template <class I, int version>
struct IEventImpl : PartialTemplateSpecializationForEvent::IDefaultEventImpl<I> {
    int GetVersion() override { return version; }

protected:
    ~IEventImpl() = default;
};

} // namespace Kavio
