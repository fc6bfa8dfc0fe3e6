#include "Tallik/Conf/Sis/SISPreview.h"

#include "Tallik/Conf/ConfTextures.h"

#include <QPainter>

namespace Tallik::Conf::Sis {

SISPreview::SISPreview(TKD::UiContext& ctx, QSize box, QSize monitor, int64_t textureId, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_monitor(monitor), m_textureId(textureId)
{
    setFixedSize(box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SISPreview::fitted(QSize box, QSize monitor)
{
    if (monitor.width() <= 0 || monitor.height() <= 0) return box;
    return monitor.scaled(box, Qt::KeepAspectRatio);
}

void SISPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize s = pictureSize();
    const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    const QImage frame = ConfTextures::of(m_ctx).frame(m_textureId);
    if (frame.isNull()) {
        p.fillRect(r, QColor(0x2B, 0x2F, 0x3A));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(r), frame);
}

} // namespace Tallik::Conf::Sis
