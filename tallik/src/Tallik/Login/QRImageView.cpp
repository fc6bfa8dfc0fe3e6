#include "Tallik/Login/QRImageView.h"

#include <QPainter>

namespace Tallik::Login {

namespace {

void paintContained(QPainter& p, const QImage& image, bool needScale, const QRectF& rect, double opacity)
{
    if (image.isNull() || rect.isEmpty()) return;
    const double scale = std::min(rect.width() / image.width(), rect.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    p.save();
    p.setOpacity(p.opacity() * opacity);
    // A code's modules stay sharp: no smoothing unless the picture must shrink.
    p.setRenderHint(QPainter::SmoothPixmapTransform, needScale && scale < 1);
    p.drawImage(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
    p.restore();
}

} // namespace

QRImageView::QRImageView(TKD::UiContext& ctx, const QString& url, int width, int height,
                         std::function<void()> onArrived, std::function<void()> onFailed, QWidget* parent)
    : NICView(
          ctx, url, width, height, [](QPainter&, const QRectF&, const QString&) {}, paintContained, parent),
      m_onArrived(std::move(onArrived)),
      m_onFailed(std::move(onFailed))
{
    setObjectName("qrImage");
    setAttribute(Qt::WA_TranslucentBackground);
}

void QRImageView::paintEvent(QPaintEvent* e)
{
    NICView::paintEvent(e);
    if (m_arrived || state().ownImage().isNull()) return;
    m_arrived = true;
    if (m_onArrived) m_onArrived();
}

void QRImageView::loadFailed()
{
    if (!m_arrived && m_onFailed) m_onFailed();
}

} // namespace Tallik::Login
