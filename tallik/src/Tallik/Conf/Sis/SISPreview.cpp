/*
 * Paints one monitor's preview frame, scaled and centred in a box of fixed size. setMonitor swaps
 * the size or texture in place, and each paint fetches the current frame anew.
 */
#include "Tallik/Conf/Sis/SISPreview.h"

#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/VideoSlot.h"

#include <QPainter>

namespace Tallik::Conf::Sis {

SISPreview::SISPreview(TKD::UiContext& ctx, QSize box, QSize monitor, int64_t textureId, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_monitor(monitor), m_textureId(textureId)
{
    setFixedSize(box);
    // Mouse events pass through to the panel that holds the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SISPreview::setMonitor(QSize monitor, int64_t textureId)
{
    if (monitor == m_monitor && textureId == m_textureId) return;
    m_monitor = monitor;
    m_textureId = textureId;
    update();
}

QRectF SISPreview::pictureRect() const
{
    const QSizeF s = VideoSlot::calcTextureSize(width(), height(), m_monitor.width(), m_monitor.height());
    // The space left over is halved: a picture 108 wide in a box of 144 starts at x = 18.
    return {QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s};
}

void SISPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = pictureRect();
    const QImage frame = ConfTextures::of(m_ctx).frame(m_textureId);
    if (frame.isNull()) {
        p.fillRect(r, QColor(0x2B, 0x2F, 0x3A));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, frame);
}

} // namespace Tallik::Conf::Sis
