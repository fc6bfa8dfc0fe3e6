#pragma once
// Tallik::Widgets::Avatar: one picture in a rounded box: a network picture (https), a local file
// the user picked in this window ("file://"), or the default picture (initials or a person icon
// over the contact background), a ring for service users (2 px from 20 px wide, else 1 px) and
// the status dot of a user or contact 4 px beyond the bottom-right corner (the control grows by
// 4 px to hold it). Follows its user or contact while the chat client exists. The static builds
// make variants without state. Sizes: height before width.
#include "TKD/Nic/NICView.h"
#include "Tallik/Widgets/Avatars/ContactChangeListener.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Avatars/AvatarType.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsList;
class ZazUser;
} // namespace TKD::Zaz

namespace Tallik::Widgets {

class StatusDot;

// The named arguments of Avatar.
struct AvatarOptions {
    bool showStatus = false;
    bool noBorder = false;
    double borderRadius = 4;
    std::optional<QString> url;
    std::optional<bool> tallik;
    std::optional<QColor> color;
    std::shared_ptr<TKD::Zaz::ZazUser> userObject;
    std::shared_ptr<TKD::Zaz::ZazContact> contactObject;
    QString initials;
};

class Avatar : public QWidget, public TKD::Zaz::ZazUsersListListenerMixin, public ContactChangeListener {
public:
    static constexpr QRgb kRingColor = KitColors::selectionBlue;
    static constexpr QRgb kBoxColor = KitColors::lightGreyFill;
    static constexpr QRgb kAssistantColor = KitColors::accent;
    static constexpr int kDot = 12;
    static constexpr int kDotOverhang = 4;
    static constexpr double kFileRadius = 16;

    using Options = AvatarOptions;

    Avatar(TKD::UiContext& ctx, double height, double width, Options options = {}, QWidget* parent = nullptr);
    ~Avatar() override;
    // A new configuration: leaves the old listeners, joins the new ones, builds again (the picture
    // stays while what it shows is the same).
    void setOptions(Options options);

    bool isTallik() const;
    QString pictureAddress() const;
    // The ring's width, 0 without a ring.
    double ringWidth() const;
    // The user whose dot shows, null without a dot.
    std::shared_ptr<TKD::Zaz::ZazUser> statusUser() const;
    const Options& options() const { return m_options; }

    static QWidget* file(TKD::UiContext& ctx, const QString& file, double height, double width,
                         QWidget* parent = nullptr);
    static QWidget* fill(TKD::UiContext& ctx, double height, AvatarType type, const QString& url, double width,
                         double borderRadius = 4, const QString& userName = {}, QWidget* parent = nullptr);
    static QWidget* user(TKD::UiContext& ctx, double height, std::shared_ptr<TKD::Zaz::ZazUser> user, double width,
                         bool noBorder = false, bool showStatus = true, QWidget* parent = nullptr);
    static QWidget* contact(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact,
                            QWidget* parent = nullptr);
    // The network picture view of an https address with a placeholder; a view of the placeholder
    // alone for any other address.
    static QWidget* netImage(TKD::UiContext& ctx, double height, TKD::Nic::NICView::PlaceholderBuilder placeholder,
                             const QString& url, double width, QWidget* parent = nullptr);

    // Painter forms: the default picture in rect (contact background, initials or the person
    // icon tinted with color), and a local picture in cover fit.
    static void paintDefault(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& initials,
                             std::optional<QColor> color);

    void onUserChanged(tkd_zaz_user* user) override;
    void onContactChanged(tkd_zaz_cnt* contact) override;

protected:
    bool isMounted() const override { return isVisible(); }
    void rebuild() override { build(); }

private:
    // What the picture shows: it is made again only when one of these changes.
    struct PictureKey {
        QString url;
        double radius = 0;
        QString initials;
        std::optional<QColor> color;
        bool operator==(const PictureKey&) const = default;
    };

    // Brings the picture, ring and dot up to date: the picture is kept while its key is the same,
    // the ring while its width is, the dot takes its colour in place.
    void build();
    void join();
    void leave();
    QWidget* buildPicture();

    TKD::UiContext& m_ctx;
    double m_width;
    double m_height;
    Options m_options;
    std::shared_ptr<TKD::Zaz::ZazContactsList> m_contacts;
    bool m_users = false;
    std::shared_ptr<TKD::Zaz::ZazUser> m_statusUser;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_picture;
    std::optional<PictureKey> m_pictureKey;
    QPointer<QWidget> m_ring;
    double m_ringShown = 0;
    QPointer<StatusDot> m_dot;
};

} // namespace Tallik::Widgets
