#include "Tallik/Login/ProfilePicture.h"

#include "TKD/Nic/NICView.h"
#include "Tallik/Login/ImageProviderSourceStateDelegate.h"
#include "Tallik/Login/UnknownSourceStateDelegate.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tallik::Login {

namespace {

// The camera badge: a white disc, and inset by 4 px an accent disc with the white camera at 60 %.
class CameraBadge : public QWidget {
public:
    CameraBadge(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) { setObjectName("cameraBadge"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF outer = QRectF(rect());
        p.setBrush(Qt::white);
        p.drawEllipse(outer);
        const QRectF inner = outer.adjusted(4, 4, -4, -4);
        p.setBrush(QColor::fromRgba(Widgets::KitColors::accent));
        p.drawEllipse(inner);
        const QSizeF icon = inner.size() * 0.6;
        Style::AssetStore::of(m_ctx).paint(p,
                                           QRectF(inner.center() - QPointF(icon.width() / 2, icon.height() / 2), icon),
                                           "assets/img/camera.svg", QColor(Qt::white));
    }

private:
    TKD::UiContext& m_ctx;
};

QRectF aligned(const QRectF& box, QSizeF size, QPointF alignment)
{
    return {box.x() + (alignment.x() + 1) / 2 * (box.width() - size.width()),
            box.y() + (alignment.y() + 1) / 2 * (box.height() - size.height()), size.width(), size.height()};
}

} // namespace

ProfilePicture::ProfilePicture(TKD::UiContext& ctx, BadgeBuilder badgeBuilder, std::optional<QUrl> source,
                               QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_source(std::move(source)), m_badgeBuilder(std::move(badgeBuilder))
{
    setObjectName("profilePicture");
    if (m_badgeBuilder) m_badgeSpec = m_badgeBuilder(this);
    if (m_badgeSpec.widget) {
        m_badge = m_badgeSpec.widget;
        m_badge->setParent(this);
    }
    place();
    m_uriSourceStateDelegate = std::make_unique<UriSourceStateDelegate>(*this);
    m_imageProviderSourceStateDelegate = std::make_unique<ImageProviderSourceStateDelegate>(*this);
    m_unknownSourceStateDelegate = std::make_unique<UnknownSourceStateDelegate>(*this);
    m_uriSourceStateDelegate->onStateInit();
}

ProfilePicture::~ProfilePicture()
{
    m_uriSourceStateDelegate->onStateDispose();
}

BaseStateDelegate& ProfilePicture::delegate() const
{
    if (m_source && !m_source->toString().isEmpty()) return *m_uriSourceStateDelegate;
    return *m_unknownSourceStateDelegate;
}

void ProfilePicture::raiseBadge()
{
    if (m_badge) m_badge->raise();
}

void ProfilePicture::place()
{
    QRectF picture(0, 0, kSize, kSize);
    QRectF badgeRect;
    if (m_badge) {
        // The horizontal value runs from the start edge to the end edge of the reading direction.
        QPointF alignment = m_badgeSpec.alignment;
        if (layoutDirection() == Qt::RightToLeft) alignment.setX(-alignment.x());
        badgeRect = aligned(picture, picture.size() * m_badgeSpec.sizeFactor, alignment);
        // A badge beyond the picture's edges enlarges the control on both sides alike, so the
        // picture stays in its middle where a layout centres it.
        const double dx = std::max({0.0, -badgeRect.left(), badgeRect.right() - kSize});
        const double dy = std::max({0.0, -badgeRect.top(), badgeRect.bottom() - kSize});
        picture.translate(dx, dy);
        badgeRect.translate(dx, dy);
    }
    m_pictureRect = picture;
    setFixedSize(int(std::ceil(picture.right() + picture.left())), int(std::ceil(picture.bottom() + picture.top())));
    if (m_badge) m_badge->setGeometry(badgeRect.toRect());
    if (m_uriSourceStateDelegate)
        if (auto* network = m_uriSourceStateDelegate->networkView()) network->setGeometry(m_pictureRect.toAlignedRect());
    update();
}

void ProfilePicture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}

ProfilePicture::BadgeBuilder ProfilePicture::getCameraBadgeBuilder(TKD::UiContext& ctx, double dx, double dy,
                                                                   std::function<void()> onTap)
{
    return [&ctx, dx, dy, onTap](QWidget* parent) {
        auto* w = new CameraBadge(ctx, parent);
        if (onTap) Widgets::Button::withChild(w, onTap);
        return Badge{w, QPointF(1 + dx, 1 + dy), 0.37};
    };
}

void ProfilePicture::setSource(std::optional<QUrl> source)
{
    std::optional<QUrl> old = std::exchange(m_source, std::move(source));
    m_uriSourceStateDelegate->onStateWidgetUpdate(old);
}

void ProfilePicture::paintDefault(TKD::UiContext& ctx, QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Widgets::KitColors::lightGreyFill));
    p.drawRoundedRect(rect, kRadius, kRadius);
    const QSizeF icon = rect.size() / 2;
    Style::AssetStore::of(ctx).paint(p, QRectF(rect.center() - QPointF(icon.width() / 2, icon.height() / 2), icon),
                                     kDefaultPicture, QColor::fromRgba(Widgets::KitColors::darkText));
    p.restore();
}

void ProfilePicture::paintPicture(QPainter& p, const QImage& image, const QRectF& rect, double opacity)
{
    if (image.isNull() || rect.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(p.opacity() * opacity);
    const double scale = std::max(rect.width() / image.width(), rect.height() / image.height());
    const QRectF drawn =
        aligned(rect, QSizeF(image.width() * scale, image.height() * scale), QPointF(kAlignX, kAlignY));
    // The picture as the brush of the rounded square, so its corners stay anti-aliased.
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(drawn.x(), drawn.y()).scale(scale, scale));
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawRoundedRect(rect, kRadius, kRadius);
    p.restore();
}

void ProfilePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    BaseStateDelegate& chosen = delegate();
    if (&chosen != m_uriSourceStateDelegate.get()) m_uriSourceStateDelegate->resetCache();
    chosen.build(p);
}

} // namespace Tallik::Login
