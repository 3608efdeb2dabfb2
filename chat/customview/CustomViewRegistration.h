// The custom view's id and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    CustomViewId = 0x01F0000E,
};

// Adds the custom view's record to the self-description registry.
void DescribeCustomView();
// Enters the custom view's creator, then its description (one line of the
// module's ordered registration list).
void RegisterCustomView();

} // namespace Kavio
