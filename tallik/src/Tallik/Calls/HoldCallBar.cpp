/*
 * Draws the bar for one held call and updates it from snapshots. showsOf() reads the call and the
 * user session into a Shows value; the constructor builds from it, and follow() compares a newer
 * one with the stored one and replaces only the parts that differ. The button handlers hold their
 * own shared pointer to the call, so it stays alive while they exist. A bar stays with its call
 * for life; follow() refuses a snapshot of another one.
 */
#include "Tallik/Calls/HoldCallBar.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

// A white pill 160 wide with its text and outline in one colour.
QWidget* oval(const QString& name, const QString& text, QColor color, std::function<void()> onTap)
{
    auto* label = Widgets::KitLabel::make(text, Widgets::KitFont::semibold(15), color);
    auto* button = new Widgets::OvalLink(HoldCallBar::kOvalWidth, 40, Qt::white, label, std::move(onTap));
    button->setBorder(color, 1);
    button->setObjectName(name);
    return button;
}

} // namespace

// A transferCallId of 0 means that no transfer is prepared. If the held call names 7, an active
// call with session number 7 gives true, one with 8 or no active call gives false.
bool HoldCallBar::isReadyToTransfer(const TKD::TkdCallSessionImpl& held, const TKD::TkdCallSessionImpl* active)
{
    if (held.isConference() || held.transferCallId() == 0) return false;
    return active && !active->isConference() && active->sessionNumber() == held.transferCallId();
}

// The call must not be null, as it is read without a check. Its address serves as identity for
// follow(). Without a session there is no active call, so transfer is false.
HoldCallBar::Shows HoldCallBar::showsOf(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                                        std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars)
{
    Shows s;
    s.call = call.get();
    s.avatar = Widgets::CallAvatar::sessionOf(call, std::move(chatAvatars));
    s.onHold = call->isOnHold();
    s.name = call->peerInfo().name;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    const auto active = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
    s.transfer = isReadyToTransfer(*call, active.get());
    return s;
}

// call is moved into m_call first, and m_shows is then read from m_call. This relies on m_call
// being declared before m_shows in the class.
HoldCallBar::HoldCallBar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                         std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_call(std::move(call)), m_shows(showsOf(ctx, m_call, std::move(chatAvatars)))
{
    setObjectName("holdCallBar");
    setFixedHeight(72);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    QWidget* picture = buildPicture();
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    m_name = new QLabel(m_shows.name, this);
    m_name->setObjectName("holdCallName");
    m_name->setFont(Widgets::KitFont::semibold(15));
    auto* what = new QLabel("call is on HOLD", this);
    what->setFont(Widgets::KitFont::regular(13));
    texts->addWidget(m_name);
    texts->addWidget(what);
    row->addLayout(texts, 1);
    const std::shared_ptr<TKD::TkdCallSessionImpl> held = m_call;
    TKD::UiContext* c = &ctx;
    auto* controls = new QHBoxLayout;
    m_controls = controls;
    controls->setSpacing(kControlsGap);
    controls->addWidget(oval("holdCallBack", "Back to call", QColor::fromRgba(Widgets::KitColors::accent),
                             [c, held] { Mw::MainWindowIPC::setCallActive(*c, held->sessionId()); }));
    // The button exists only while a transfer is possible; otherwise m_transfer stays null, which
    // follow() relies on.
    if (m_shows.transfer) controls->addWidget(m_transfer = transferButton());
    Widgets::RoundLink* hangup = Widgets::Button::roundAction(
        ctx, "assets/img/leave.svg", [held] { held->hungup(); }, QColor::fromRgba(Widgets::KitColors::red),
        QColor(Qt::white));
    hangup->setObjectName("holdCallHangup");
    controls->addWidget(hangup);
    row->addLayout(controls);
}

QWidget* HoldCallBar::transferButton()
{
    const std::shared_ptr<TKD::TkdCallSessionImpl> held = m_call;
    // The id is read at the tap, not when the button is made, so the handler uses the value the
    // call has then.
    return oval("holdCallTransfer", "Transfer", QColor::fromRgba(Widgets::KitColors::red),
                [held] { held->completeTransfer(held->transferCallId()); });
}

// Builds from m_shows and overwrites m_picture, so a caller replacing a picture must update
// m_shows and save the old pointer first.
QWidget* HoldCallBar::buildPicture()
{
    m_picture = Widgets::CallAvatar::build(m_ctx, m_shows.avatar, 48, 48);
    if (m_shows.onHold) {
        // A held call's picture is covered, with the pause sign over it.
        auto* cover = new QWidget(m_picture);
        cover->setObjectName("holdCallCover");
        cover->setGeometry(0, 0, 48, 48);
        cover->setStyleSheet("#holdCallCover { background: rgba(0, 0, 0, 110); border-radius: 4px; }");
        auto* pause = new Widgets::AssetIcon(m_ctx, "assets/img/pause.svg", {24, 24}, QColor(Qt::white), {}, cover);
        pause->move(12, 12);
    }
    return m_picture;
}

bool HoldCallBar::follow(const Shows& now)
{
    if (now.call != m_shows.call) return false;
    if (now == m_shows) return true;
    // Worked out before m_shows is overwritten below, as the old values are gone after that. The
    // cover is part of the picture, so a change of onHold alone also needs a new one.
    const bool picture = now.avatar != m_shows.avatar || now.onHold != m_shows.onHold;
    if (now.transfer != m_shows.transfer) {
        // "Transfer" comes or goes between the other two buttons, which stay.
        if (now.transfer) {
            m_transfer = transferButton();
            // Index 1 is the place right after "Back to call", which is at 0; the hang-up button
            // moves from 1 to 2. This matches the order the constructor uses.
            m_controls->insertWidget(1, m_transfer);
            m_transfer->show();
        } else if (m_transfer) {
            Widgets::dropWidget(m_transfer);
            // Cleared so that the pointer does not outlast the dropped button and a later follow()
            // can make a new one.
            m_transfer = nullptr;
        }
    }
    // Must come before buildPicture(), which reads the avatar and the hold state from m_shows.
    m_shows = now;
    m_name->setText(m_shows.name);
    if (picture) {
        // Kept aside because buildPicture() points m_picture at the new widget, while the layout
        // still has to find the old one to swap it.
        QWidget* old = m_picture;
        Widgets::replaceInLayout(layout(), old, buildPicture());
    }
    return true;
}

void HoldCallBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF2, 0xF4, 0xF7));
}

} // namespace Tallik::Calls
