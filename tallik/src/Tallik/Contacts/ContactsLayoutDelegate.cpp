#include "Tallik/Contacts/ContactsLayoutDelegate.h"

namespace Tallik::Contacts {

ContactsLayoutDelegate::Placed ContactsLayoutDelegate::layout(int boxWidth, const std::vector<QSize>& chips,
                                                              int inputHeight)
{
    Placed out;
    int x = 0, y = 0, lastHeight = 0;
    for (const QSize& chip : chips) {
        if (x + chip.width() > boxWidth) {
            y += chip.height() + kGap;
            x = 0;
        }
        out.chips.emplace_back(x, y);
        x += chip.width() + kGap;
        lastHeight = chip.height();
    }
    m_freeWidth = boxWidth - x;
    if (x > boxWidth / 2 && x + m_textWidth > boxWidth) {
        y += lastHeight + kGap;
        x = 0;
    }
    if (m_reported != m_contentHeight) {
        m_reported = m_contentHeight;
        if (heightChanged) heightChanged();
    }
    out.input = QPoint(x, y);
    out.inputWidth = boxWidth - x;
    if (y + inputHeight != m_contentHeight) {
        m_contentHeight = y + inputHeight;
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
