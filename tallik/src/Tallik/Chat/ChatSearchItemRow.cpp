#include "Tallik/Chat/ChatSearchItemRow.h"

#include "Tallik/Chat/Messages/UIMessage.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Tallik::Chat {

ChatSearchItemRow::ChatSearchItemRow(std::unique_ptr<Messages::UIMessage> item, double spaceBelow,
                                     std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_spaceBelow(spaceBelow), m_onTap(std::move(onTap))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_onTap) setCursor(Qt::PointingHandCursor);
}

ChatSearchItemRow::~ChatSearchItemRow()
{
    if (m_item && m_item->cachedWidget) m_item->cachedWidget->setHost(nullptr);
}

Elements::Element& ChatSearchItemRow::row() const
{
    Elements::Element& r = m_item->getWidget4Render();
    r.setHost(const_cast<ChatSearchItemRow*>(this));
    return r;
}

double ChatSearchItemRow::rowHeight(double width)
{
    Elements::Element& r = row();
    if (width != m_laidOutWidth) {
        r.layout(width);
        m_laidOutWidth = width;
    }
    return r.size().height();
}

int ChatSearchItemRow::heightForWidth(int width) const
{
    return int(std::ceil(const_cast<ChatSearchItemRow*>(this)->rowHeight(width) + m_spaceBelow));
}

QSize ChatSearchItemRow::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void ChatSearchItemRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = heightForWidth(width());
    if (h != height()) setFixedHeight(h);
}

void ChatSearchItemRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    rowHeight(width());
    row().paint(p);
}

void ChatSearchItemRow::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ChatSearchItemRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_onTap) {
        const auto onTap = m_onTap; // the tap may rebuild the list under the row
        onTap();
    }
}

void ChatSearchItemRow::requestRepaint(const Elements::Element&)
{
    update();
}

void ChatSearchItemRow::requestRelayout(const Elements::Element&)
{
    m_laidOutWidth = -1;
    updateGeometry();
    update();
}

QRectF ChatSearchItemRow::globalRect(const Elements::Element& element) const
{
    return {mapToGlobal(element.rootPos()), element.size()};
}

bool ChatSearchItemRow::isInCacheArea(const Elements::Element&) const
{
    return isVisible();
}

} // namespace Tallik::Chat
