/*
 * Shows the bell with its unread badge and opens or closes the window's one notification popup.
 * The popup's overlay id lives in a per-window state, not in the bell, so a bell made later sees a
 * popup opened by an earlier one. toggle changes that id and then calls rebuild, which derives
 * icon and badge from the id and the chat's count; chat events and the list's destruction lead to
 * the same rebuild.
 */
#include "Tallik/Notifications/NotificationBell.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Utils/RootViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Overlay/NotificationsOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include <algorithm>
#include <memory>

namespace Tallik::Notifications {

namespace {

// Shared so that a list outliving every bell, and the window's context, finds it gone or not.
struct BellState {
    explicit BellState(TKD::UiContext&) {}
    // 0 means that no popup has been opened; 1 and above is an open one. The list's destroyed
    // handler holds it weakly.
    std::shared_ptr<int64_t> overlayId = std::make_shared<int64_t>(0);
};

} // namespace

int64_t& NotificationBell::overlayId(TKD::UiContext& ctx)
{
    return *ctx.single<BellState>().overlayId;
}

NotificationBell::NotificationBell(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* anchor,
                                   double gap, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_chat(std::move(chat)), m_anchor(anchor), m_gap(gap)
{
    setObjectName("notificationBell");
    setFixedSize(Widgets::Button::kRoundSize + 8, Widgets::Button::kRoundSize + 4);
    if (m_chat) m_chat->addListener(this);
    rebuild();
}

NotificationBell::~NotificationBell()
{
    if (m_chat) m_chat->delListener(this);
}

void NotificationBell::rebuild()
{
    const bool open = overlayId(m_ctx) >= 1;
    const QString icon = open ? "assets/img/close.svg" : "assets/img/notifications.svg";
    if (!m_button) {
        QPointer<NotificationBell> self(this);
        m_button = Widgets::Button::roundAction(m_ctx, icon, [self] {
            if (self) self->toggle();
        });
        m_button->setParent(this);
        m_button->setObjectName("notificationBellButton");
        m_button->move(0, 4);
        m_button->show();
    } else {
        m_button->setIcon(Widgets::Button::roundActionIcon(m_ctx, icon));
    }
    m_count = m_chat ? std::max(0, m_chat->unreadCount()) : 0;
    Widgets::UnreadBadge* badge = m_badge;
    // A badge is made for one count and is replaced when the count changes: from 3 to 4 the old
    // one goes and a new one is made, while an unchanged count keeps it.
    if (badge && (m_count < 1 || badge->alerts() != m_count)) {
        badge->hide();
        badge->deleteLater();
        badge = nullptr;
    }
    m_badge = badge;
    if (m_count >= 1 && !badge) {
        badge = new Widgets::UnreadBadge(m_count, this);
        badge->setObjectName("notificationBellBadge");
        badge->adjustSize();
        // Placed from its right edge, so more digits grow to the left: a badge 20 wide starts at
        // kRoundSize - 18 and ends at kRoundSize + 2.
        badge->move(Widgets::Button::kRoundSize + 2 - badge->width(), 2);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->show();
        m_badge = badge;
    }
}

void NotificationBell::mousePressEvent(QMouseEvent* e)
{
    m_badgePressed = e->button() == Qt::LeftButton && m_badge && m_badge->geometry().contains(e->position().toPoint());
    if (!m_badgePressed) QWidget::mousePressEvent(e);
}

void NotificationBell::mouseReleaseEvent(QMouseEvent* e)
{
    // Press and release must both fall on the badge. It may have been replaced or removed in
    // between, so the current one is tested, and none means no click.
    const bool click = m_badgePressed && e->button() == Qt::LeftButton && m_badge &&
                       m_badge->geometry().contains(e->position().toPoint());
    m_badgePressed = false;
    if (click)
        toggle();
    else
        QWidget::mouseReleaseEvent(e);
}

void NotificationBell::setPageStack(Utils::RootViewController* stack)
{
    m_stack = stack;
    // m_stack is a raw pointer; toggle passes it on only while this token has not expired.
    m_stackAlive = stack ? stack->aliveToken() : std::weak_ptr<char>();
}

void NotificationBell::toggle()
{
    int64_t& id = overlayId(m_ctx);
    if (id >= 1) {
        Widgets::OverlayLayer::removeItem(m_ctx, id);
        // Any value below 1 counts as closed, so -1 and 0 are equal to the readers of the id.
        id = -1;
    } else {
        TKD::UiContext& ctx = m_ctx;
        auto* list = NotificationList::createForAssistant(ctx, m_stackAlive.expired() ? nullptr : m_stack, [&ctx] {
            // Captures the context and not the bell, which the list may outlive. The id is read
            // when the popup closes, and nothing happens if it is already below 1.
            if (overlayId(ctx) >= 1) Widgets::OverlayLayer::removeItem(ctx, overlayId(ctx));
        });
        QPointer<NotificationBell> self(this);
        // The list may outlive this bell (another tab's header replaced it): no list is open
        // then either, whichever bell is shown next.
        QObject::connect(list, &QObject::destroyed,
                         [open = std::weak_ptr<int64_t>(ctx.single<BellState>().overlayId), self] {
                             auto id = open.lock();
                             // The state went with its window, so there is nothing left to update.
                             if (!id) return;
                             // Covers a popup that ended by another way than the bell; after a
                             // closing click the id is already below 1 and is left alone.
                             if (*id >= 1) *id = 0;
                             if (self) self->rebuild();
                         });
        // As wide as the anchor, under its left edge; at most three quarters of the height below it.
        QWidget* anchor = m_anchor ? m_anchor.data() : this;
        id = Widgets::OverlayLayer::nextId(ctx);
        Widgets::OverlayLayer::pushItem(ctx, std::make_unique<Widgets::NotificationsOverlay>(
                                                 id, Widgets::OverlayAnchor(anchor), nullptr, list, m_gap));
    }
    rebuild();
}

} // namespace Tallik::Notifications
