// The sample control's self-description.
#include "framework/sample/SampleRegistration.h"

#include "framework/core/EventCodes.h"
#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Six records in this order. "SampleCaption" and "Test_LID" share one id.
void DescribeSampleControl()
{
    const ControlDescriber describe(SampleControlId);
    describe.DescribeComponent(L"SampleControl", L"自定义控件");
    describe.DescribeProperty(PROP_SAMPLE_CAPTION, 1, L"SampleCaption", L"string", nullptr);
    describe.DescribeEvent(FirstControlEventCode, L"OnTest"); // never fired
    describe.DescribeLocalizationItem(PROP_SAMPLE_CAPTION, L"Test_LID");
    describe.DescribeProperty(PROP_SAMPLE_TEXT, 1, L"Text", L"string", kSampleDefaultText);
    describe.DescribeProperty(PROP_SAMPLE_IMAGE_PATH, 1, L"ImagePath", L"resfile", kSampleDefaultImage);
}

} // namespace Kavio
