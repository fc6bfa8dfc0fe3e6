#include "Tallik/Chat/ContactsLayoutDelegate.h"

#include "Tallik/Contacts/ContactsLayoutDelegate.h"

#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <vector>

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
    std::vector<QSize> sizes;
    sizes.reserve(m_chips.size());
    for (QLayoutItem* item : m_chips) sizes.push_back(item->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX)));
    const int inputHeight = std::max(kInputHeight, m_input->sizeHint().height());
    const auto flow = Contacts::ContactsLayoutDelegate::place(width, sizes, inputHeight, m_textWidth);
    if (place) {
        for (size_t i = 0; i < m_chips.size(); ++i)
            m_chips[i]->setGeometry(QRect(rect.topLeft() + flow.chips[i], sizes[i]));
        m_input->setGeometry(QRect(rect.topLeft() + flow.input, QSize(std::max(0, flow.inputWidth), inputHeight)));
    }
    return {flow.freeWidth, flow.height};
}

} // namespace Tallik::Chat
