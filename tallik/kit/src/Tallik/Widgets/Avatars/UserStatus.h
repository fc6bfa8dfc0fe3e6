#pragma once
// Tallik::Widgets::UserStatus: the online-status dot of a user. The client's connection state
// overrides the user's code (disconnected: grey "Disconnected"); codes 1 green "Active", 3 and 4
// amber "Away", 5 red "Do not disturb", 0 grey "Appear offline", 2 and every other code grey
// "Disconnected". With a tap action the dot shows the status as a standard tooltip, the hand
// cursor and, while hovered, a white chevron. Follows its user's status changes; without the chat
// client it is an empty box.
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazUser;
}

namespace Tallik::Widgets {

class UserStatus : public QWidget, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    struct Look {
        QRgb color;
        QString tooltip;
    };
    static constexpr double kDiameter = 12;
    static constexpr int kChevron = 10;

    // The table: connected is the client's state other than 0.
    static Look lookOf(bool connected, uint32_t code);
    static QColor statusColor(TKD::UiContext& ctx, const TKD::Zaz::ZazUser& user);
    static QString statusTooltip(TKD::UiContext& ctx, const TKD::Zaz::ZazUser& user);
    // The dot of the user's status colour holding child.
    static QWidget* buildIndicator(TKD::UiContext& ctx, const TKD::Zaz::ZazUser& user, QWidget* child = nullptr,
                                   double diameter = kDiameter, QWidget* parent = nullptr);

    UserStatus(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUser> user, std::function<void()> onTap = nullptr,
               double diameter = kDiameter, QWidget* parent = nullptr);
    ~UserStatus() override;

    bool hovered() const { return m_hovered; }
    const std::shared_ptr<TKD::Zaz::ZazUser>& user() const { return m_user; }

    void onUserChanged(tkd_zaz_user* user) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshTooltip();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazUser> m_user;
    std::function<void()> m_onTap;
    double m_diameter;
    bool m_client;
    bool m_hovered = false;
    TapState m_tap;
};

} // namespace Tallik::Widgets
