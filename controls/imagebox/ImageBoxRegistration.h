// The image box's ids and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    ImageBoxId = 0x01F00008,
    PROP_IB_IMAGE_PATH = 0x1100700, // string
    PROP_IB_AUTO_SIZE = 0x1100701,  // int, 0 or 1
};

// Adds the image box's records to the self-description registry.
void DescribeImageBox();
// Enters the image box's creator, then its description (one line of the
// module's ordered registration list).
void RegisterImageBox();

} // namespace Kavio
