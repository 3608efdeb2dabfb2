// The sample control's ids, fixed values and registration, apart from the
// class so that the description can be built without the core headers.
#pragma once

#include <windows.h>

namespace Kavio {

enum : unsigned {
    SampleControlId = 0x01F00000,
    PROP_SAMPLE_TEXT = 0x1100000,       // string
    PROP_SAMPLE_IMAGE_PATH = 0x1100001, // string
    PROP_SAMPLE_CAPTION = 0x101A02,     // described only; the control never reads it
};

constexpr COLORREF kSampleHoverTextColor = 0x0000FF;
constexpr COLORREF kSampleTextColor = 0;
extern const wchar_t kSampleDefaultText[];
extern const wchar_t kSampleDefaultImage[];

// Adds the sample control's records to the self-description registry.
void DescribeSampleControl();
// Enters the sample control's creator, then its description (one line of the
// module's ordered registration list).
void RegisterSampleControl();

} // namespace Kavio
