// The draggable list's self-description.
#include "controls/draggablelist/DraggableListRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Eleven properties, then five events, in this order; the scroll bar steps
// come after the margin and AutoSize, apart from the other bar settings.
void DescribeDraggableList()
{
    const ControlDescriber describe(DraggableListId);
    describe.DescribeComponent(L"DraggableList", L"自定义控件");
    describe.DescribeProperty(PROP_DL_ITEM_LAYOUT_PATH, 1, L"ItemLayoutPath", L"string", L"");
    describe.DescribeProperty(PROP_DL_ITEM_COUNT, 2, L"ItemCount", L"int", L"0");
    describe.DescribeProperty(PROP_DL_DRAG_MASK_BG, 1, L"DragMaskBG", L"imageset", L"0");
    // The default repeats the initial value of m_byMaskAlpha, so change both together; that member
    // is a BYTE and holds 0 to 255 only.
    describe.DescribeProperty(PROP_DL_DRAG_MASK_ALPHA, 3, L"DragMaskBGAlpha", L"int", L"128");
    describe.DescribeProperty(PROP_DL_SCROLLBAR_IMAGES, 1, L"VScrollBarImgCfg", L"resfile", L"0");
    describe.DescribeProperty(PROP_DL_SCROLLBAR_WIDTH, 2, L"VScrollBarWidth", L"int", L"15");
    describe.DescribeProperty(PROP_DL_SCROLLBAR_STAYS, 2, L"VScrollBarIsStay", L"int", L"0");
    // Four numbers in one string, matching the initial m_rcMargin of {0, 2, 0, 2}.
    describe.DescribeProperty(PROP_DL_SCROLLBAR_MARGIN, 1, L"VScrollBarMargin", L"string", L"0,2,0,2");
    describe.DescribeProperty(PROP_DL_AUTO_SIZE, 1, L"AutoSize", L"string", L"FALSE");
    // Pixels the list scrolls per unit of bar position: OnThumbPosChanged sets the offset to
    // -(position * step), so position 30 gives -30 at step 1 and -150 at step 5.
    describe.DescribeProperty(PROP_DL_THUMB_STEP, 2, L"VScrollBarThumbStep", L"int", L"1");
    describe.DescribeProperty(PROP_DL_WHEEL_STEP, 2, L"VScrollBarWheelStep", L"int", L"50");
    // The codes are the ones the drop handlers pass when firing, so a script handler is matched to
    // the same event that is described here.
    describe.DescribeEvent(OnDLDragEnter, L"OnDLDragEnter");
    describe.DescribeEvent(OnDLDragOver, L"OnDLDragOver");
    describe.DescribeEvent(OnDLDragLeave, L"OnDLDragLeave");
    describe.DescribeEvent(OnDLDragDrop, L"OnDLDragDrop");
    describe.DescribeEvent(OnDLOrderChange, L"OnDLOrderChange");
}

} // namespace Kavio
