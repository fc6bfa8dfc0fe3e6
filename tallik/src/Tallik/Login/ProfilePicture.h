#pragma once
// Tallik::Login::ProfilePicture: the picture a new profile gets: a 111.1 px rounded square (radius
// 8) showing the picture of a source URI, or the default contact picture while there is none, with
// a badge from the caller's builder over it, not clipped (the control grows to hold it); the
// badge's horizontal place follows the reading direction. A "file" URI shows a file picked in this
// window at once; an https URI comes through K's network image view, the default picture showing
// while it loads or when it fails; "meeting", empty and other sources show the default picture.
// Thread: the GUI thread.
#include "Tallik/Login/UriSourceStateDelegate.h"

#include <QImage>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class ProfilePicture : public QWidget {
public:
    static constexpr double kSize = 111.1;
    static constexpr double kRadius = 8;
    // The picture's focus: centred across, 40 % of the way from the centre to the top.
    static constexpr double kAlignX = 0;
    static constexpr double kAlignY = -0.4;
    // The silhouette of the default picture, tinted in the dark text colour.
    static constexpr const char* kDefaultPicture = "assets/img/contact.svg";

    // A badge: its control, where it stands (-1 start/top .. 1 end/bottom, beyond for outside) and
    // its size as a share of the picture's.
    struct Badge {
        QWidget* widget = nullptr;
        QPointF alignment{1, 1};
        double sizeFactor = 0.37;
    };
    using BadgeBuilder = std::function<Badge(QWidget* parent)>;

    using Shown = UriSourceStateDelegate::Shown;

    ProfilePicture(TKD::UiContext& ctx, BadgeBuilder badgeBuilder, std::optional<QUrl> source,
                   QWidget* parent = nullptr);
    ~ProfilePicture() override;

    // The round camera badge at (1 + dx, 1 + dy), 37 % of the picture; onTap makes it clickable.
    static BadgeBuilder getCameraBadgeBuilder(TKD::UiContext& ctx, double dx, double dy,
                                              std::function<void()> onTap = nullptr);

    // Reloads only when the new source differs.
    void setSource(std::optional<QUrl> source);
    const std::optional<QUrl>& source() const { return m_source; }
    Shown shown() const { return m_uriSourceStateDelegate->shown(); }
    int reloads() const { return m_uriSourceStateDelegate->reloads(); }
    QRectF pictureRect() const { return m_pictureRect; }
    QWidget* badge() const { return m_badge; }
    const BadgeBuilder& badgeBuilder() const { return m_badgeBuilder; }
    TKD::UiContext& context() const { return m_ctx; }
    void raiseBadge();

    // The URI delegate for a URI with text, else the unknown-source one.
    BaseStateDelegate& delegate() const;
    UriSourceStateDelegate& uriSourceStateDelegate() const { return *m_uriSourceStateDelegate; }

    // The default picture: light grey, the contact picture in dark text colour at half size.
    static void paintDefault(TKD::UiContext& ctx, QPainter& p, const QRectF& rect);
    // image covering rect at the picture's focus, corners rounded.
    static void paintPicture(QPainter& p, const QImage& image, const QRectF& rect, double opacity = 1.0);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the picture and the badge out for the reading direction.
    void place();

    TKD::UiContext& m_ctx;
    std::optional<QUrl> m_source;
    BadgeBuilder m_badgeBuilder;
    QRectF m_pictureRect;
    Badge m_badgeSpec;
    QWidget* m_badge = nullptr;
    std::unique_ptr<UriSourceStateDelegate> m_uriSourceStateDelegate;
    std::unique_ptr<BaseStateDelegate> m_imageProviderSourceStateDelegate;
    std::unique_ptr<BaseStateDelegate> m_unknownSourceStateDelegate;
};

} // namespace Tallik::Login
