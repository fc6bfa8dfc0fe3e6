#pragma once
// Tallik::Login::ProfilePicture: the picture a new profile gets: a 111.1 px rounded square (radius
// 8) showing the picture of a source URI, or the default contact picture while there is none, with
// a badge from the caller's builder over it, not clipped (the control grows to hold it); the
// badge's horizontal place follows the reading direction. A "file" URI shows a file picked in this
// window at once; an https URI comes through K's network image view, the default picture showing
// while it loads or when it fails; "meeting", empty and other sources show the default picture.
// Thread: the GUI thread.
#include <QImage>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
namespace Nic {
class NICView;
}
} // namespace TKD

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

    enum class Shown { defaultPicture, file, network };

    ProfilePicture(TKD::UiContext& ctx, BadgeBuilder badgeBuilder, std::optional<QUrl> source,
                   QWidget* parent = nullptr);

    // The round camera badge at (1 + dx, 1 + dy), 37 % of the picture; onTap makes it clickable.
    static BadgeBuilder getCameraBadgeBuilder(TKD::UiContext& ctx, double dx, double dy,
                                              std::function<void()> onTap = nullptr);

    // Reloads only when the new source differs.
    void setSource(std::optional<QUrl> source);
    const std::optional<QUrl>& source() const { return m_source; }
    Shown shown() const { return m_shown; }
    int reloads() const { return m_reloads; }
    QRectF pictureRect() const { return m_pictureRect; }
    QWidget* badge() const { return m_badge; }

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
    void reload();

    TKD::UiContext& m_ctx;
    std::optional<QUrl> m_source;
    std::optional<QUrl> m_remembered;
    QImage m_fileImage;
    Shown m_shown = Shown::defaultPicture;
    int m_reloads = 0;
    QRectF m_pictureRect;
    Badge m_badgeSpec;
    QWidget* m_badge = nullptr;
    TKD::Nic::NICView* m_network = nullptr;
};

} // namespace Tallik::Login
