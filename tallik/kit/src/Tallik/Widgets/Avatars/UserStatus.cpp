/*
 * Maps a user's online status and the client's connection to a colour and a tooltip, and shows
 * them either as a plain StatusDot from buildIndicator or as a live UserStatus control. The
 * control listens for changes of its user, reloads the status and repaints; the colour is worked
 * out at each paint. With a tap callback it also has a hand cursor, a tooltip and, under the
 * pointer, a chevron.
 */
#include "Tallik/Widgets/Avatars/UserStatus.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Badges/StatusDot.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazUser;
using TKD::Zaz::ZazUsersList;

UserStatus::Look UserStatus::lookOf(bool connected, uint32_t code)
{
    // A lost connection outranks the code: code 1 without a connection is grey, not green.
    if (!connected) return {KitColors::grey, "Disconnected"};
    switch (code) {
    case 0: return {KitColors::grey, "Appear offline"};
    case 1: return {KitColors::green, "Active"};
    case 3:
    case 4: return {KitColors::amber, "Away"};
    case 5: return {KitColors::red, "Do not disturb"};
    // Codes not listed, such as 2, look the same as no connection.
    default: return {KitColors::grey, "Disconnected"};
    }
}

namespace {

UserStatus::Look lookOfUser(TKD::UiContext& ctx, const ZazUser& user)
{
    // No client counts as not connected.
    const ZazClient* client = ZazClient::single(ctx);
    const bool connected = client && client->state() != ZazClient::kStateDisconnected;
    return UserStatus::lookOf(connected, user.onlineStatus());
}

} // namespace

QColor UserStatus::statusColor(TKD::UiContext& ctx, const ZazUser& user)
{
    return QColor::fromRgba(lookOfUser(ctx, user).color);
}

QString UserStatus::statusTooltip(TKD::UiContext& ctx, const ZazUser& user)
{
    return lookOfUser(ctx, user).tooltip;
}

QWidget* UserStatus::buildIndicator(TKD::UiContext& ctx, const ZazUser& user, QWidget* child, double diameter,
                                    QWidget* parent)
{
    auto* dot = new StatusDot(statusColor(ctx, user), diameter, child, -1, parent);
    dot->setObjectName("statusDot");
    return dot;
}

UserStatus::UserStatus(TKD::UiContext& ctx, std::shared_ptr<ZazUser> user, std::function<void()> onTap, double diameter,
                       QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_user(std::move(user)),
      m_onTap(std::move(onTap)),
      m_diameter(diameter),
      m_client(ZazClient::single(ctx) != nullptr)
{
    setObjectName("userStatus");
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a client or a user the control takes no space and does not register. The destructor
    // tests the same pair, so delListener runs only after a matching addListener; m_client keeps
    // the answer from construction, even if the client goes later.
    if (!m_client || !m_user) {
        setFixedSize(0, 0);
        return;
    }
    // Rounded up so the whole dot fits: a diameter of 8.5 gives a side of 9, while painting still
    // uses 8.5.
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        refreshTooltip();
    }
    ZazUsersList::addListener(m_ctx, this);
}

UserStatus::~UserStatus()
{
    if (m_client && m_user) ZazUsersList::delListener(m_ctx, this);
}

void UserStatus::refreshTooltip()
{
    if (m_onTap) setToolTip(statusTooltip(m_ctx, *m_user));
}

void UserStatus::onUserChanged(tkd_zaz_user* user)
{
    if (!m_user || !user || user != m_user->handle()) return;
    m_user->loadStatus();
    refreshTooltip();
    // A hidden control needs no update, as it reads the status again when it is shown and painted.
    if (isVisible()) update();
}

void UserStatus::paintEvent(QPaintEvent*)
{
    if (!m_client || !m_user) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, m_diameter, m_diameter);
    StatusDot::paint(p, area, statusColor(m_ctx, *m_user));
    if (m_onTap && m_hovered) {
        const QRectF chevron(area.center() - QPointF(kChevron / 2.0, kChevron / 2.0), QSizeF(kChevron, kChevron));
        Style::AssetStore::of(m_ctx).paint(p, chevron, "assets/img/chevron-down.svg", QColor(Qt::white));
    }
}

void UserStatus::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_onTap || m_hovered) return;
    m_hovered = true;
    refreshTooltip(); // the client may have gone since the last change of the user
    update();
}

void UserStatus::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_hovered) return;
    m_hovered = false;
    refreshTooltip();
    update();
}

void UserStatus::mousePressEvent(QMouseEvent* event)
{
    // The base handler ignores the event, so without a callback a press passes on to the parent.
    if (!m_onTap) return QWidget::mousePressEvent(event);
    m_tap.press(event);
    event->accept();
}

void UserStatus::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_onTap) return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (!m_tap.release(event, rect())) return;
    // A copy is called, since the callback may delete this control and m_onTap with it; nothing
    // after the call touches a member.
    auto onTap = m_onTap;
    onTap();
}

} // namespace Tallik::Widgets
