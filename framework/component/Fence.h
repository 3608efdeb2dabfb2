// The one exception fence of the library's host-facing entry points: the slots of
// a control's tables, the listener and clock call-backs. Whatever the code inside
// throws is caught here and reported through the host logger, and the entry point
// answers its fallback; nothing crosses into the host, whose compiler could not
// catch it anyway. Code behind a fence needs no fence of its own.
#pragma once

#include "framework/component/Reports.h"

#include <exception>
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

template <class Body>
void Fenced(const FenceSite& site, const wchar_t* operation, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ReportFencedException(site, operation, error.what());
    } catch (...) {
        ReportFencedException(site, operation, nullptr);
    }
}

} // namespace Kavio
