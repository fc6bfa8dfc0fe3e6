/*
 * Computes where chips and the input go, and keeps the last height and free width, so that a
 * changed height or fit asks for another pass.
 */
#include "Tallik/Contacts/ContactsLayoutDelegate.h"

namespace Tallik::Contacts {

ContactsLayoutDelegate::Placed ContactsLayoutDelegate::place(int boxWidth, const std::vector<QSize>& chips,
                                                             int inputHeight, int textWidth)
{
    Placed out;
    int x = 0, y = 0, lastHeight = 0;
    for (const QSize& chip : chips) {
        if (x > 0 && x + chip.width() > boxWidth) {
            y += chip.height() + kGap;
            x = 0;
        }
        out.chips.emplace_back(x, y);
        x += chip.width() + kGap;
        lastHeight = chip.height();
    }
    // May be negative: a chip of 300 in a box of 300 leaves 300 - 304 = -4.
    out.freeWidth = boxWidth - x;
    // In a box of 300, a chip of 200 puts x at 204, past 150; a text of 100 would end at 304, so
    // the input wraps.
    if (x > boxWidth / 2 && x + textWidth > boxWidth) {
        y += lastHeight + kGap;
        x = 0;
    }
    out.input = QPoint(x, y);
    out.inputWidth = boxWidth - x;
    out.height = y + inputHeight;
    return out;
}

ContactsLayoutDelegate::Placed ContactsLayoutDelegate::layout(int boxWidth, const std::vector<QSize>& chips,
                                                              int inputHeight)
{
    Placed out = place(boxWidth, chips, inputHeight, m_textWidth);
    m_freeWidth = out.freeWidth;
    // A height found in one pass is reported by the next one.
    if (m_reported != m_contentHeight) {
        m_reported = m_contentHeight;
        if (heightChanged) heightChanged();
    }
    if (out.height != m_contentHeight) {
        m_contentHeight = out.height;
        if (relayout) relayout();
    }
    return out;
}

bool ContactsLayoutDelegate::setTextWidth(int width)
{
    const bool fitted = m_textWidth <= m_freeWidth;
    const bool fits = width <= m_freeWidth;
    m_textWidth = width;
    if (fitted == fits) return false;
    if (relayout) relayout();
    return true;
}

} // namespace Tallik::Contacts
