// The fence of the engine glue's entry points (the delegate, its main parts
// and the page's external object), which belong to no control: a caught
// exception is reported under the operation's name alone and the call
// answers its fallback.
#pragma once

#include "framework/component/Fence.h"

#include <utility>

namespace Kavio {

template <class Result, class Body>
Result GlueFenced(const wchar_t* operation, Result fallback, Body&& body) noexcept
{
    return Fenced(FenceSite{nullptr, 0}, operation, fallback, std::forward<Body>(body));
}

} // namespace Kavio
