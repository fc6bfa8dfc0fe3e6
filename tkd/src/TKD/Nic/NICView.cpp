#include "TKD/Nic/NICView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TKD::Nic {

NICView::NICView(UiContext& ctx, const QString& url, double width, double height, PlaceholderBuilder placeholderBuilder,
                 ImageBuilder imageBuilder, QWidget* parent)
    : QWidget(parent),
      m_url(url),
      m_width(width),
      m_height(height),
      m_placeholderBuilder(std::move(placeholderBuilder)),
      m_imageBuilder(std::move(imageBuilder)),
      m_state(ctx, *this)
{
    applySize();
}

NICView::~NICView() = default;

void NICView::applySize()
{
    setFixedSize(int(std::ceil(m_width)), int(std::ceil(m_height)));
}

void NICView::createImageWidget(QPainter& painter, const QImage& image, bool needScale, const QRectF& rect,
                                double opacity)
{
    if (image.isNull() || rect.isEmpty()) return;
    const double scale = std::max(rect.width() / image.width(), rect.height() / image.height());
    const QSizeF drawn(image.width() * scale, image.height() * scale);
    // Alignment (0.0, -0.5): free space split evenly across, a quarter of it above.
    const QPointF origin(rect.left() + (rect.width() - drawn.width()) / 2,
                         rect.top() + (rect.height() - drawn.height()) / 4);
    painter.save();
    painter.setClipRect(rect);
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, needScale);
    painter.drawImage(QRectF(origin, drawn), image);
    painter.restore();
}

void NICView::setConfig(const QString& url, double width, double height, PlaceholderBuilder placeholderBuilder,
                        ImageBuilder imageBuilder)
{
    const bool same = url == m_url && width == m_width && height == m_height;
    m_placeholderBuilder = std::move(placeholderBuilder);
    m_imageBuilder = std::move(imageBuilder);
    if (!same) {
        const bool attached = m_state.isAttached();
        if (attached) m_state.detach();
        m_url = url;
        m_width = width;
        m_height = height;
        applySize();
        if (attached) m_state.attach();
    }
    // New builders draw at once, re-attached or not.
    update();
}

void NICView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_state.isAttached()) m_state.attach();
}

void NICView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_state.draw(painter);
}

} // namespace TKD::Nic
