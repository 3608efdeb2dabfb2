// IUIMessageSink: where a control hands synthetic messages (property bags) to
// the host, for instance the mouse re-check. The bag stays the caller's.
// Binary contract: declaration order is slot order; no virtual destructor.
#pragma once

namespace Kavio {

struct IVariableParam;

struct IUIMessageSink {
    virtual int OnMessage(IVariableParam* bag) = 0; // 0

protected:
    ~IUIMessageSink() = default;
};

} // namespace Kavio
