#include "Tallik/Chat/ContactsLayoutDelegate.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace Tallik::Chat {

ContactsLayoutDelegate::ContactsLayoutDelegate(QWidget* input) : m_input(new QWidgetItem(input))
{
    setContentsMargins(0, 0, 0, 0);
}

ContactsLayoutDelegate::~ContactsLayoutDelegate()
{
    for (QLayoutItem* item : m_chips) delete item;
    delete m_input;
}

void ContactsLayoutDelegate::setTextWidth(int width)
{
    const bool fitted = m_textWidth <= m_freeWidth;
    m_textWidth = width;
    if (fitted != (width <= m_freeWidth)) invalidate();
}

void ContactsLayoutDelegate::clearChips()
{
    for (QLayoutItem* item : m_chips) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_chips.clear();
    invalidate();
}

void ContactsLayoutDelegate::addItem(QLayoutItem* item)
{
    m_chips.push_back(item);
}

QLayoutItem* ContactsLayoutDelegate::itemAt(int index) const
{
    if (index >= 0 && index < int(m_chips.size())) return m_chips[size_t(index)];
    return index == int(m_chips.size()) ? m_input : nullptr;
}

QLayoutItem* ContactsLayoutDelegate::takeAt(int index)
{
    // The input stays for the layout's life.
    if (index < 0 || index >= int(m_chips.size())) return nullptr;
    QLayoutItem* item = m_chips[size_t(index)];
    m_chips.erase(m_chips.begin() + index);
    return item;
}

int ContactsLayoutDelegate::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).height;
}

QSize ContactsLayoutDelegate::minimumSize() const
{
    return {0, kInputHeight};
}

QSize ContactsLayoutDelegate::sizeHint() const
{
    return {450, heightForWidth(450)};
}

void ContactsLayoutDelegate::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    m_freeWidth = arrange(rect, true).freeWidth;
}

ContactsLayoutDelegate::Placed ContactsLayoutDelegate::arrange(const QRect& rect, bool place) const
{
    const int width = rect.width();
    int x = 0, y = 0, lastHeight = 0;
    for (QLayoutItem* item : m_chips) {
        const QSize size = item->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX));
        if (x > 0 && x + size.width() > width) {
            y += lastHeight + kGap;
            x = 0;
        }
        if (place) item->setGeometry(QRect(rect.topLeft() + QPoint(x, y), size));
        x += size.width() + kGap;
        lastHeight = size.height();
    }
    const int freeWidth = width - x;
    if (x > width / 2 && x + m_textWidth > width) {
        y += lastHeight + kGap;
        x = 0;
    }
    const int inputHeight = std::max(kInputHeight, m_input->sizeHint().height());
    if (place) m_input->setGeometry(QRect(rect.topLeft() + QPoint(x, y), QSize(std::max(0, width - x), inputHeight)));
    return {freeWidth, y + inputHeight};
}

} // namespace Tallik::Chat
