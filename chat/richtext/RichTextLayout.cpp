#include "chat/richtext/RichText.h"

// Every change of the cells ends here. Under the update lock the layout is
// only marked pending (EndUpdate runs it). Breaking the cells into lines for
// the layout width, with the placed pictures' positions, is the layout pass
// that drawing and hit testing come with; until it is in, a document keeps no
// line records.
void CRichText::Layout()
{
    if (m_updateLock) {
        m_layoutPending = TRUE;
        return;
    }
    m_layoutPending = FALSE;
}
