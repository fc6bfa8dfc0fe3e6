#include "Tallik/Chat/GroupChatInfoAvatar.h"

#include "Tallik/Chat/ChatAvatar.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat {

namespace {

// A Gaussian blur of image with clamped edges (the border pixels repeat beyond the edge).
QImage blurred(const QImage& image, double sigma)
{
    const int pad = static_cast<int>(sigma * 3);
    QImage padded(image.width() + 2 * pad, image.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&padded);
        p.drawImage(QRect(0, 0, padded.width(), padded.height()), image);
        p.drawImage(pad, pad, image);
    }
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(padded));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(sigma * 2);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    scene.render(&p, QRectF(0, 0, image.width(), image.height()), QRectF(pad, pad, image.width(), image.height()));
    return out;
}

} // namespace

GroupChatInfoAvatar::GroupChatInfoAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, double radius,
                                         bool withBackdrop, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_chat(std::move(chat)),
      m_radius(radius),
      m_backdrop(withBackdrop),
      m_pictures(ctx, this)
{
    setObjectName(withBackdrop ? "chatAvatarBackdrop" : "chatAvatar");
}

QWidget* GroupChatInfoAvatar::build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, double width,
                                    double height, double radius)
{
    auto* w = new GroupChatInfoAvatar(ctx, chat, radius, width < height);
    if (width >= height)
        w->setFixedSize(static_cast<int>(width), static_cast<int>(width));
    else
        w->setFixedSize(static_cast<int>(width), static_cast<int>(height));
    return w;
}

QImage GroupChatInfoAvatar::tile(double side) const
{
    const double dpr = devicePixelRatioF();
    QImage image(QSize(int(side * dpr), int(side * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ChatAvatar::Options options;
    options.borderRadius = 0; // the widget clips to its radius
    options.borderType = Widgets::AvatarBorderType::none;
    ChatAvatar::paint(m_ctx, p, {0, 0}, m_chat, side, side, options,
                      [this](const QString& url, QSizeF size) { return m_pictures.picture(url, size); });
    return image;
}

void GroupChatInfoAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    const double side = std::min(width(), height());
    const QImage square = tile(side);
    if (m_backdrop) {
        const double cover = std::max(width(), height());
        QImage copy = tile(cover);
        p.drawImage(QRectF((width() - cover) / 2, (height() - cover) / 2, cover, cover), blurred(copy, kBlurSigma));
        QPainterPath inner;
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        inner.addRoundedRect(box, m_radius, m_radius);
        p.setClipPath(inner, Qt::IntersectClip);
        p.drawImage(box, square);
        return;
    }
    p.drawImage(QRectF(0, 0, side, side), square);
}

} // namespace Tallik::Chat
