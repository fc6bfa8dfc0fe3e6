#include "Tallik/Chat/ContactsLayoutDelegate.h"

#include "Tallik/Contacts/ContactsLayoutDelegate.h"

#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <vector>

namespace Tallik::Chat {

ContactsLayoutDelegate::ContactsLayoutDelegate(QWidget* input) : m_input(new QWidgetItem(input))
{
    setContentsMargins(0, 0, 0, 0);
    // After a zero delay: a layout invalidated while it lays out would not pass again.
    m_flow.relayout = [this] { QTimer::singleShot(0, this, [this] { invalidate(); }); };
}

ContactsLayoutDelegate::~ContactsLayoutDelegate()
{
    for (QLayoutItem* item : m_chips) delete item;
    delete m_input;
}

void ContactsLayoutDelegate::setTextWidth(int width)
{
    m_flow.setTextWidth(width);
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

void ContactsLayoutDelegate::setChips(const std::vector<QWidget*>& chips)
{
    for (QLayoutItem* item : m_chips) delete item;
    m_chips.clear();
    for (QWidget* chip : chips) {
        addChildWidget(chip);
        m_chips.push_back(new QWidgetItem(chip));
    }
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
    return Contacts::ContactsLayoutDelegate::place(width, chipSizes(width), inputHeight(), m_flow.textWidth()).height;
}

QSize ContactsLayoutDelegate::minimumSize() const
{
    return {0, kInputHeight};
}

QSize ContactsLayoutDelegate::sizeHint() const
{
    return {450, heightForWidth(450)};
}

std::vector<QSize> ContactsLayoutDelegate::chipSizes(int width) const
{
    std::vector<QSize> sizes;
    sizes.reserve(m_chips.size());
    for (QLayoutItem* item : m_chips) sizes.push_back(item->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX)));
    return sizes;
}

int ContactsLayoutDelegate::inputHeight() const
{
    return std::max(kInputHeight, m_input->sizeHint().height());
}

void ContactsLayoutDelegate::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The flow's model lays out: it keeps the content height and the free width and reports.
    const std::vector<QSize> sizes = chipSizes(rect.width());
    const int height = inputHeight();
    const auto flow = m_flow.layout(rect.width(), sizes, height);
    for (size_t i = 0; i < m_chips.size(); ++i) m_chips[i]->setGeometry(QRect(rect.topLeft() + flow.chips[i], sizes[i]));
    m_input->setGeometry(QRect(rect.topLeft() + flow.input, QSize(std::max(0, flow.inputWidth), height)));
}

} // namespace Tallik::Chat
