#include "Tallik/Calls/HoldCallBar.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

bool HoldCallBar::isReadyToTransfer(const TKD::TkdCallSessionImpl& held, const TKD::TkdCallSessionImpl* active)
{
    if (held.isConference() || held.transferCallId() == 0) return false;
    return active && !active->isConference() && active->sessionNumber() == held.transferCallId();
}

HoldCallBar::HoldCallBar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                         std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars, QWidget* parent)
    : QWidget(parent), m_call(std::move(call))
{
    setObjectName("holdCallBar");
    setFixedHeight(72);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    const Widgets::CallAvatar::Session avatar = Widgets::CallAvatar::sessionOf(m_call, std::move(chatAvatars));
    QWidget* picture = Widgets::CallAvatar::build(ctx, avatar, 48, 48);
    if (m_call->isOnHold()) {
        // A held call's picture is covered, with the pause sign over it.
        auto* cover = new QWidget(picture);
        cover->setObjectName("holdCallCover");
        cover->setGeometry(0, 0, 48, 48);
        cover->setStyleSheet("#holdCallCover { background: rgba(0, 0, 0, 110); border-radius: 4px; }");
        auto* pause = new Widgets::AssetIcon(ctx, "assets/img/pause.svg", {24, 24}, QColor(Qt::white), {}, cover);
        pause->move(12, 12);
    }
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(m_call->peerInfo().name, this);
    name->setObjectName("holdCallName");
    name->setFont(Widgets::KitFont::semibold(15));
    auto* what = new QLabel("call is on HOLD", this);
    what->setFont(Widgets::KitFont::regular(13));
    texts->addWidget(name);
    texts->addWidget(what);
    row->addLayout(texts, 1);
    const std::shared_ptr<TKD::TkdCallSessionImpl> held = m_call;
    TKD::UiContext* c = &ctx;
    QWidget* back =
        Widgets::Button::outlinedWithText([c, held] { Mw::MainWindowIPC::setCallActive(*c, held->sessionId()); },
                                          "Back to call");
    back->setObjectName("holdCallBack");
    back->setFixedWidth(160);
    row->addWidget(back);
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    const auto active = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
    if (isReadyToTransfer(*m_call, active.get())) {
        QWidget* transfer =
            Widgets::Button::outlinedWithText([held] { held->completeTransfer(held->transferCallId()); }, "Transfer");
        transfer->setObjectName("holdCallTransfer");
        transfer->setFixedWidth(160);
        row->addWidget(transfer);
    }
    auto* hangup = new Widgets::AssetIcon(
        ctx, "assets/img/phone.svg", {36, 36}, QColor(0xE5, 0x48, 0x4D), [held] { held->hungup(); }, this);
    hangup->setObjectName("holdCallHangup");
    row->addWidget(hangup);
}

void HoldCallBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF2, 0xF4, 0xF7));
}

} // namespace Tallik::Calls
