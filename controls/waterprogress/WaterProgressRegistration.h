// The water progress's ids and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    WaterProgressId = 0x01F0000B,
    PROP_WP_TEXT_COLOR = 0x101A00,       // dword COLORREF: the bag goes to the three texts
    PROP_WP_TEXT_FONT = 0x101A03,        // string, read by the texts along with TextColor
    PROP_WP_BACKGROUND = 0x100010,       // described only
    PROP_WP_IMAGE = 0x100A00,            // string: the wave's picture
    PROP_WP_ALPHA = 0x100007,            // byte in the bag's boolean kind: the water's alpha
    PROP_WP_BACKGROUND_COLOR = 0x20000A, // dword COLORREF: the bag goes to the water
};

// Adds the water progress's records to the self-description registry.
void DescribeWaterProgress();
// Enters the water progress's creator, then its description (one line of the
// module's ordered registration list).
void RegisterWaterProgress();

} // namespace Kavio
