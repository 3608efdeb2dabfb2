// IComponent: the root interface of every object the library hands to the host.
// Binary contract: declaration order is slot order; no virtual destructor.
#pragma once

namespace Kavio {

struct IComponent {
    virtual int GetComponentID() = 0;        // 0
    virtual int GetVersion() = 0;            // 1
    virtual void Release(int force) = 0;     // 2
    virtual int GetHostFlag() = 0;           // 3
    virtual void SetHostFlag(int value) = 0; // 4
    virtual void Reserved5() = 0;            // 5
    virtual void Reserved6() = 0;            // 6
    virtual void Reserved7() = 0;            // 7

protected:
    ~IComponent() = default; // ends through Release, never through delete on the interface
};

} // namespace Kavio
