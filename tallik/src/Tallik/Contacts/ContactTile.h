#pragma once
// Tallik::Contacts::ContactTile: the picture tile of one contact: the avatar filling a rounded
// rectangle, the white name at the bottom over a dark gradient, the favourite star, a blue frame
// for a service user, the online dot, and with showActions a panel that slides up while the
// pointer is over the tile, with the bio and round Call, Message and Meeting buttons as acl1
// allows. Sizes scale by s when the tile is taller than the height it was designed for. An
// infinite width or height is the one the parent's layout gives.
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}
namespace Tallik::Widgets {
class FadeText;
class KitAnimation;
}

namespace Tallik::Contacts {

class ContactTile : public QWidget {
public:
    static constexpr int kAnimationMs = 125;
    static constexpr int kRadius = 12;
    using OnTap = std::function<void(const std::shared_ptr<TKD::Zaz::ZazContact>&)>;
    struct Options {
        std::optional<double> baseHeight;
        bool showActions = false;
        bool showGradient = true;
    };

    ContactTile(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact, double height, OnTap onTap,
                bool showBio, bool showStatus, double width, Options options, QWidget* parent = nullptr);
    ~ContactTile() override;

    // 1 without a base height or at or below it; else 1 + (height - base) / base / 3.
    static double scaleFactor(double height, std::optional<double> baseHeight);
    // The button row's side margin: 15 s above 120 px of width, else (width - 90) / 4, at least 1.
    static double buttonMargin(double width, double s);
    // The bio whole with fewer than 4 lines, else its first line (and the second unless blank).
    static QString shortBio(const QString& bio);
    // The round buttons shown: "call", "message", "meeting".
    static std::vector<QString> buttons(const TKD::Zaz::ZazContact& contact);

    double scale() const { return m_scale; }
    // The panel's position, 0 (hidden) to 1 (open).
    double panel() const;
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_contact; }
    // Shows another contact (or the same one changed) in this tile; the panel stays where it is.
    void setContact(std::shared_ptr<TKD::Zaz::ZazContact> contact);
    // Gives the tile another size (and with it another scale); the panel stays where it is.
    void setSize(double width, double height);
    // Both at once: the parts are made once.
    void setContactAndSize(std::shared_ptr<TKD::Zaz::ZazContact> contact, double width, double height);

    void paintGradients(QPainter& p);

protected:
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The contact's parts of the tile (avatar, star, name line, panel, status dot): kept and brought
    // up to date, made only where the contact now has a part it lacked (or the scale changed).
    void build();
    // The panel: the bio and the round buttons shown, made once and brought up to date in place.
    void updatePanel(const std::vector<QString>& shownButtons);
    void place();
    // Fixes the finite sides; an infinite one follows the parent.
    void applySize();
    // The avatar at that size, under everything else; at the same size it takes the contact in place.
    void makeAvatar(double width, double height);
    void startCall(bool meeting);
    void startChat();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    OnTap m_onTap;
    bool m_showBio;
    bool m_showStatus;
    double m_width, m_height;
    Options m_options;
    double m_scale;
    std::unique_ptr<Widgets::KitAnimation> m_animation;
    bool m_followsParent = false;
    QWidget* m_avatar = nullptr;
    QSizeF m_avatarSize;
    QWidget* m_star = nullptr;
    QWidget* m_overlay = nullptr;
    QWidget* m_name = nullptr;
    Widgets::FadeText* m_nameText = nullptr;
    QWidget* m_verify = nullptr;
    double m_nameScale = 0;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_panelColumn = nullptr;
    QLabel* m_bio = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    // The round buttons by kind ("call", "message", "meeting"), while shown.
    std::map<QString, QWidget*> m_buttons;
    QWidget* m_status = nullptr;
    double m_statusScale = 0;
};

} // namespace Tallik::Contacts
