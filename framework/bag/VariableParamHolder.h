// Scoped owner of one property bag: build event arguments or child property sets,
// hand the bag on, and let the scope end.
#pragma once

#include "framework/bag/VariableParam2.h"

#include <new>

namespace Kavio {

class VariableParamHolder {
public:
    // The bag stays null when the allocation yields nothing; callers that hand it on
    // pass null, which every bag consumer accepts.
    VariableParamHolder() : m_bag(new (std::nothrow) CVariableParam2) {}
    // Destroys the bag directly, not through Release.
    ~VariableParamHolder()
    {
        delete m_bag;
        m_bag = nullptr;
    }
    VariableParamHolder(const VariableParamHolder&) = delete;
    VariableParamHolder& operator=(const VariableParamHolder&) = delete;

    operator IVariableParam*() const { return m_bag; }
    IVariableParam* operator->() const { return m_bag; }

private:
    CVariableParam2* m_bag;
};

} // namespace Kavio
