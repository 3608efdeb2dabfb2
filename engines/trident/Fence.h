// Entry points of the stand-in (the COM operations the host calls, the page
// window's procedure, the test-facing exports) run their work through
// Fenced: no exception leaves them. Running out of memory answers
// onFailure; any other exception is a fault of the stand-in, recorded as an
// unexpected call ("exception in <where>", 0), and answers onFailure too.
#pragma once

#include "host/log/CallLog.h"

#include <new>

namespace ZRTrident {

template <class R, class Work>
R Fenced(const wchar_t* where, R onFailure, Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return onFailure;
    } catch (...) {
        KavioHost::LogCall(L"ZRTrident", L"Exception(%ls)", where);
        KavioHost::LogUnexpected(where, 0);
        return onFailure;
    }
}

template <class Work>
void Fenced(const wchar_t* where, Work&& work) noexcept
{
    Fenced(where, 0, [&] {
        work();
        return 0;
    });
}

} // namespace ZRTrident
