// The sample control's self-description.
#include "framework/sample/SampleRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

namespace {

constexpr unsigned kOnTestEventCode = 42; // the first control-defined event code; never fired

} // namespace

// Six records in this order. "SampleCaption" and "Test_LID" share one id.
void DescribeSampleControl()
{
    const ControlDescriber describe(SampleControlId);
    describe.DescribeComponent(L"SampleControl", L"自定义控件");
    describe.DescribeProperty(PROP_SAMPLE_CAPTION, 1, L"SampleCaption", L"string", nullptr);
    describe.DescribeEvent(kOnTestEventCode, L"OnTest");
    describe.DescribeLocalizationItem(PROP_SAMPLE_CAPTION, L"Test_LID");
    describe.DescribeProperty(PROP_SAMPLE_TEXT, 1, L"Text", L"string", kSampleDefaultText);
    describe.DescribeProperty(PROP_SAMPLE_IMAGE_PATH, 1, L"ImagePath", L"resfile", kSampleDefaultImage);
}

} // namespace Kavio
