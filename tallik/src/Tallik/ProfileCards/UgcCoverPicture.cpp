#include "Tallik/ProfileCards/UgcCoverPicture.h"

#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/ProfileCards/UgcFileOpener.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace Tallik::ProfileCards {

UgcCoverPicture::UgcCoverPicture(int radius, QImage image) : m_radius(radius), m_image(std::move(image))
{
    setStyleSheet(QString("background:#EEF0F3;border-radius:%1px;").arg(radius));
}

void UgcCoverPicture::setImage(QImage image)
{
    m_image = std::move(image);
    // What stood in for the picture goes.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->hide();
    updateShadow();
    update();
}

void UgcCoverPicture::setShadowWhenLoaded(bool on)
{
    m_shadow = on;
    updateShadow();
}

void UgcCoverPicture::updateShadow()
{
    if (!m_shadow || m_image.isNull()) {
        // The widget owns its effect, so setting null also deletes the old one.
        if (graphicsEffect()) setGraphicsEffect(nullptr);
        return;
    }
    // An effect already in place is kept, so a second image does not build the shadow anew.
    if (graphicsEffect()) return;
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor::fromRgba(Widgets::KitColors::cardShadow));
    setGraphicsEffect(shadow);
}

void UgcCoverPicture::loadStored(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file)
{
    const auto url = UgcFileOpener::fetchable(file.url);
    if (!url) return;
    // The fetch can end after the widget is gone, so the callback tests this pointer before it
    // touches anything.
    QPointer<UgcCoverPicture> alive(this);
    Chat::Messages::AttachmentFileCache::of(ctx)
        .fetch(*url, file.size > 0 ? static_cast<uint64_t>(file.size) : 0)
        ->then([alive](const QString* path, std::exception_ptr) {
            if (!path || !alive) return;
            // A widget not laid out yet may have an empty size; the picture is then decoded for
            // 240 by 240.
            const QSize side = alive->size().isEmpty() ? QSize(240, 240) : alive->size();
            QImage image = Widgets::PictureSources::decodeFile(*path, QSizeF(side), alive->devicePixelRatioF());
            if (!image.isNull()) alive->setImage(std::move(image));
        });
}

void UgcCoverPicture::paintEvent(QPaintEvent* e)
{
    if (m_image.isNull()) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    // Expanding overfills one side and keeps the proportions: a 400x200 image in a 100x100 widget
    // becomes 200x100 and is drawn from x = -50, so its middle shows.
    const QSize cover = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), m_image);
}

} // namespace Tallik::ProfileCards
