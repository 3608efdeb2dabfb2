// The one exception fence of the library's host-facing entry points: the slots of
// a control's tables, the listener and clock call-backs. Whatever the code inside
// throws is caught here and reported through the host logger, and the entry point
// answers its fallback; nothing crosses into the host, whose compiler could not
// catch it anyway. Code behind a fence needs no fence of its own.
//
// Every slot of a control's own interface is written in one form, its whole
// body inside the fence:
//     int CList::GetItemCount()
//     {
//         return Fenced(ReportSite(), L"GetItemCount", [&] { return Count(); });
//     }
#pragma once

#include "framework/component/Reports.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace Kavio {

// `site` is taken before the body runs (see FenceSite).
template <class Result, class Body>
Result Fenced(const FenceSite& site, const wchar_t* operation, Result fallback, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ReportFencedException(site, operation, error.what());
    } catch (...) {
        ReportFencedException(site, operation, nullptr);
    }
    return fallback;
}

// The common form of a slot: the fallback is the zero of the body's result
// (false, 0, null), or nothing for a body that answers nothing. A slot whose
// refusal is another value (-1, an HRESULT) names it with the form above.
template <class Body>
auto Fenced(const FenceSite& site, const wchar_t* operation, Body&& body) noexcept -> decltype(body())
{
    using Result = decltype(body());
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ReportFencedException(site, operation, error.what());
    } catch (...) {
        ReportFencedException(site, operation, nullptr);
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

} // namespace Kavio
