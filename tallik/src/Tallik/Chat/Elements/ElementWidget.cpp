#include "Tallik/Chat/Elements/ElementWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Tallik::Chat::Elements {

ElementWidget::ElementWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

ElementWidget::~ElementWidget()
{
    m_pointer.setRoot(nullptr);
}

void ElementWidget::setRoot(std::unique_ptr<Element> root)
{
    m_pointer.setRoot(nullptr);
    m_root = std::move(root);
    if (!m_root) return;
    m_root->setHost(this);
    m_root->setPos({0, 0});
    m_pointer.setRoot(m_root.get());
    layoutAt(width() > 0 && testAttribute(Qt::WA_Resized) ? width() : QWIDGETSIZE_MAX);
}

QSizeF ElementWidget::layoutAt(double width)
{
    if (!m_root) return {};
    m_inLayout = true;
    const QSizeF s = m_root->layout(width);
    const QSize px(int(std::ceil(s.width())), int(std::ceil(s.height())));
    if (width >= QWIDGETSIZE_MAX)
        resize(px);
    else
        resize(int(width), px.height());
    m_inLayout = false;
    updateGeometry();
    update();
    return s;
}

QSize ElementWidget::sizeHint() const
{
    if (!m_root) return {0, 0};
    return {int(std::ceil(m_root->size().width())), int(std::ceil(m_root->size().height()))};
}

int ElementWidget::heightForWidth(int width) const
{
    if (!m_root) return 0;
    // Layout is cheap next to painting and cached by the texts; the size it sets is restored.
    auto* self = const_cast<ElementWidget*>(this);
    const QSizeF old = m_root->size();
    const int h = int(std::ceil(self->m_root->layout(width).height()));
    if (old.width() != width) self->m_root->layout(old.width());
    return h;
}

void ElementWidget::requestRepaint(const Element& element)
{
    update(QRectF(element.rootPos(), element.size()).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ElementWidget::requestRelayout(const Element&)
{
    m_pointer.reset();
    if (!m_inLayout && m_root) layoutAt(width());
}

QRectF ElementWidget::globalRect(const Element& element) const
{
    if (!isVisible()) return {};
    return QRectF(mapToGlobal(element.rootPos().toPoint()), element.size());
}

bool ElementWidget::isInCacheArea(const Element&) const
{
    return isVisible();
}

void ElementWidget::paintEvent(QPaintEvent*)
{
    if (!m_root) return;
    QPainter p(this);
    m_root->paint(p);
}

void ElementWidget::resizeEvent(QResizeEvent*)
{
    if (!m_inLayout && m_root) layoutAt(width());
}

void ElementWidget::syncPointer()
{
    setCursor(m_pointer.cursor());
    setToolTip(m_pointer.tooltip());
}

void ElementWidget::mouseMoveEvent(QMouseEvent* e)
{
    m_pointer.move(e->position(), e->buttons() & Qt::LeftButton);
    syncPointer();
}

void ElementWidget::mousePressEvent(QMouseEvent* e)
{
    if (!m_pointer.press(e->position(), e->button(), e->globalPosition())) QWidget::mousePressEvent(e);
    syncPointer();
}

void ElementWidget::mouseReleaseEvent(QMouseEvent* e)
{
    m_pointer.release(e->position(), e->button());
    syncPointer();
}

void ElementWidget::leaveEvent(QEvent*)
{
    m_pointer.leave();
    syncPointer();
}

} // namespace Tallik::Chat::Elements
