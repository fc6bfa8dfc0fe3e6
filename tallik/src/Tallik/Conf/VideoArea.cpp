#include "Tallik/Conf/VideoArea.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfTextures.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Conf {

VideoArea::VideoArea(TKD::UiContext& ctx, int64_t textureId, QSizeF videoSize, bool backdrop, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_texture(textureId), m_size(videoSize), m_backdrop(backdrop)
{
    setObjectName("confVideoArea");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_listener = ConfTextures::of(ctx).addListener([this] {
        if (ConfTextures::of(m_ctx).lastFrameId() != m_texture) return;
        ++m_frames;
        update();
    });
}

VideoArea::~VideoArea()
{
    if (auto* t = m_ctx.findSingle<ConfTextures>()) t->removeListener(m_listener);
}

void VideoArea::paintEvent(QPaintEvent*)
{
    const QImage frame = ConfTextures::of(m_ctx).frame(m_texture);
    if (frame.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The tile's rounded frame clips the video.
    QPainterPath frameShape;
    frameShape.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(frameShape);
    if (m_backdrop) {
        // A cheap blur: the frame at an eighth of its size, stretched back, under a grey tint.
        const QImage small = frame.scaled(std::max(1, frame.width() / 8), std::max(1, frame.height() / 8),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QRectF(rect()), small);
        p.fillRect(rect(), QColor(128, 128, 128, 26));
    }
    const QRectF target((width() - m_size.width()) / 2, (height() - m_size.height()) / 2, m_size.width(),
                        m_size.height());
    p.drawImage(target, frame);
}

} // namespace Tallik::Conf
