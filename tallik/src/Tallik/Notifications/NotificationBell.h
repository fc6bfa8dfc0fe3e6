#pragma once
// Tallik::Notifications::NotificationBell: the bell of the persona header: a round button with the
// assistant chat's unread count as a badge over its top right corner; a click opens the
// notification list under the header, or closes the open one (one popup per window).
#include "TKD/Zaz/ZazChatListenerMixin.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Utils {
class RootViewController;
}
namespace Tallik::Widgets {
class RoundLink;
class UnreadBadge;
}

namespace Tallik::Notifications {

class NotificationBell : public QWidget, public TKD::Zaz::ZazChatListenerMixin {
public:
    NotificationBell(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* anchor, double gap,
                     QWidget* parent = nullptr);
    ~NotificationBell() override;

    // The popup's overlay id while one is open; below 1 otherwise.
    static int64_t& overlayId(TKD::UiContext& ctx);
    int count() const { return m_count; }
    void toggle();
    // The root page stack of the tab whose header shows the bell.
    void setPageStack(Utils::RootViewController* stack);
    // The icon and the badge follow the popup and the count; the button stays, so a press on it
    // or the pointer over it outlasts a message that comes meanwhile.
    void rebuild();
    void onUnreadStateChanged() override { rebuild(); }
    void onUnreadCountChanged() override { rebuild(); }

protected:
    // The badge passes its clicks through: where it stands outside the button, the bell takes them.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    QPointer<QWidget> m_anchor;
    double m_gap;
    int m_count = 0;
    Utils::RootViewController* m_stack = nullptr;
    std::weak_ptr<char> m_stackAlive;
    QPointer<Widgets::RoundLink> m_button;
    QPointer<Widgets::UnreadBadge> m_badge;
    bool m_badgePressed = false;
};

} // namespace Tallik::Notifications
