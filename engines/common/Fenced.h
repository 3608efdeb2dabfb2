// The entry points of the stand-ins (exports, COM operations) run their work
// through Fenced: no exception leaves them; one answers `failure`.
#pragma once

namespace StandIn {

template <class Body, class Result>
Result Fenced(Body body, Result failure)
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace StandIn
