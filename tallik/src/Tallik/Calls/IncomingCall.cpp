#include "Tallik/Calls/IncomingCall.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/KitColors.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/Calls/QuickReplies.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/ContextMenu.h"
#include "Tallik/Widgets/CallAvatar.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/LinesLabel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

using namespace Tallik::Widgets;

constexpr int kAvatarSize = 120;

CallAvatar::Session avatarSession(const TKD::TkdCallSessionPtr& call,
                                  std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars)
{
    CallAvatar::Session s;
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(call);
    if (!impl) return s;
    const TKD::TkdCallPeerInfo peer = impl->peerInfo();
    s.peer = {peer.avatar, TallikUtils::TextUtils::extractInitials(peer.name), peer.uid != 0,
              static_cast<int>(peer.uid), 0};
    s.chatCall = peer.isChatCall;
    s.conference = impl->isConference();
    for (int32_t i = 0, n = impl->participantsCount(); i < n; ++i) {
        const TKD::TkdParticipantInfo p = impl->participant(i);
        s.participants.push_back({p.callId, p.uid, p.avatarURL, p.displayName});
    }
    s.chatAvatars = std::move(chatAvatars);
    return s;
}

} // namespace

IncomingCall::Hooks& IncomingCall::hooks(TKD::UiContext& ctx)
{
    return ctx.single<Hooks>();
}

QString IncomingCall::callerOf(const TKD::TkdCallSessionPtr& call)
{
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(call);
    if (!impl) return {};
    const TKD::TkdCallPeerInfo peer = impl->peerInfo();
    if (!peer.name.isEmpty()) return peer.name;
    return peer.numberDisplay.isEmpty() ? peer.numberValue : peer.numberDisplay;
}

IncomingCall::IncomingCall(TKD::UiContext& ctx, TKD::TkdCallSessionPtr ringing, TKD::TkdCallSessionPtr active,
                           std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_ringing(std::move(ringing)), m_active(std::move(active))
{
    setObjectName("incomingCall");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(40, 80, 40, 60);
    v->setSpacing(0);
    const auto ringingImpl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    m_spam = ringingImpl && ringingImpl->isSpam();
    if (m_spam) {
        // A suspected-spam caller shows a warning in place of its picture.
        auto* warning = new QWidget(this);
        warning->setObjectName("incomingCallSpam");
        warning->setFixedSize(kAvatarSize, kAvatarSize);
        warning->setStyleSheet("#incomingCallSpam { background: rgba(0, 0, 0, 90); border-radius: 8px; }");
        auto* w = new QVBoxLayout(warning);
        w->addStretch(1);
        w->addWidget(new AssetIcon(ctx, "assets/img/alert-circle.svg", {36, 36}, QColor(Qt::white)), 0,
                     Qt::AlignHCenter);
        auto* text = KitLabel::make("Suspected spam", KitFont::semibold(14), Qt::white);
        text->setAlignment(Qt::AlignHCenter);
        w->addWidget(text);
        w->addStretch(1);
        v->addWidget(warning, 0, Qt::AlignHCenter);
    } else {
        QWidget* avatar = CallAvatar::build(ctx, avatarSession(m_ringing, std::move(chatAvatars)), kAvatarSize,
                                            kAvatarSize, kAvatarSize / 2.0);
        avatar->setObjectName("incomingCallAvatar");
        v->addWidget(avatar, 0, Qt::AlignHCenter);
    }
    v->addSpacing(24);
    auto* caller = new LinesLabel(callerOf(m_ringing), KitFont::semibold(24), Qt::white, 2, Qt::AlignHCenter);
    caller->setObjectName("incomingCallCaller");
    v->addWidget(caller);
    v->addSpacing(8);
    auto* what = KitLabel::make(m_active ? "Incoming call, your call will be put on hold" : "Incoming call",
                                KitFont::regular(16), Qt::white);
    what->setObjectName("incomingCallText");
    what->setAlignment(Qt::AlignHCenter);
    v->addWidget(what);
    v->addStretch(1);
    m_holdAndAccept = Button::withText(
        [this] {
            if (const HoldAndAccept& h = hooks(m_ctx).holdAndAccept) h(m_ringing, m_active);
        },
        m_active ? "Hold & Accept" : "Accept", {2, QColor(Qt::white), QColor(Widgets::KitColors::green), 45, 260, {}});
    m_holdAndAccept->setObjectName("incomingCallHoldAndAccept");
    v->addWidget(m_holdAndAccept, 0, Qt::AlignHCenter);
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    v->addSpacing(12);
    QWidget* decline = Button::withText(
        [impl] {
            if (impl) impl->hungup();
        },
        "Decline", {2, QColor(Qt::white), QColor(0xE5, 0x48, 0x4D), 45, 260, {}});
    decline->setObjectName("incomingCallDecline");
    v->addWidget(decline, 0, Qt::AlignHCenter);
    const auto other = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_active);
    if (impl && other && other != impl) {
        v->addSpacing(12);
        QWidget* endAccept = Button::withText(
            [impl, other] {
                other->hungup();
                impl->accept();
            },
            "End & Accept", {2, QColor(Qt::white), QColor(Widgets::KitColors::green), 45, 260, {}});
        endAccept->setObjectName("incomingCallEndAndAccept");
        v->addWidget(endAccept, 0, Qt::AlignHCenter);
        if (other->isCanMerge(impl.get())) {
            v->addSpacing(20);
            QWidget* merge =
                Button::withText([impl, other] { impl->merge(other->sessionNumber()); }, "Merge call",
                                 {2, QColor(Qt::white), QColor(Widgets::KitColors::darkText), 45, 260, {}});
            merge->setObjectName("incomingCallMerge");
            v->addWidget(merge, 0, Qt::AlignHCenter);
        }
    }
    if (impl && !impl->isConference()) {
        v->addSpacing(20);
        m_sendMessage = Button::text(
            [this, impl] {
                std::vector<CMItem> items;
                for (const QuickReplies::Entry& e : QuickReplies::entries()) {
                    TKD::UiContext* c = &m_ctx;
                    items.emplace_back(e.text, [c, impl, e] {
                        QuickReplies::sendMessageAndHangUp(*c, impl, e.text, e.custom);
                    });
                    if (e.separator) items.emplace_back(QString());
                }
                ContextMenu::showUnder(m_ctx, std::move(items), OverlayAnchor(m_sendMessage));
            },
            "Send message");
        m_sendMessage->setObjectName("incomingCallSendMessage");
        v->addWidget(m_sendMessage, 0, Qt::AlignHCenter);
    }
}

void IncomingCall::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor::fromRgba(m_spam ? kSpamTop : kTop));
    g.setColorAt(1, QColor::fromRgba(m_spam ? kSpamBottom : kBottom));
    p.fillRect(rect(), g);
}

} // namespace Tallik::Calls
