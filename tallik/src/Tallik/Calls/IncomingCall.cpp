#include "Tallik/Calls/IncomingCall.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/Calls/AnswerButton.h"
#include "Tallik/Calls/QuickReplies.h"
#include "Tallik/Calls/QuickReplyMenu.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Calls {

using namespace Tallik::Widgets;

IncomingCall::Hooks& IncomingCall::hooks(TKD::UiContext& ctx)
{
    return ctx.single<Hooks>();
}

QString IncomingCall::callerOf(const TKD::TkdCallSessionPtr& call)
{
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(call);
    if (!impl) return {};
    // The number, when there is one to show, stands on its own line under the name.
    return impl->peerInfo().name;
}

IncomingCall::IncomingCall(TKD::UiContext& ctx, TKD::TkdCallSessionPtr ringing, TKD::TkdCallSessionPtr active,
                           std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_ringing(std::move(ringing)),
      m_active(std::move(active)),
      m_chatAvatars(std::move(chatAvatars))
{
    setObjectName("incomingCall");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_listened = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    if (m_listened) m_listened->addListener(this);
    build();
}

IncomingCall::~IncomingCall()
{
    if (m_listened) m_listened->delListener(this);
}

void IncomingCall::setCalls(TKD::TkdCallSessionPtr ringing, TKD::TkdCallSessionPtr active)
{
    if (ringing != m_ringing) {
        if (m_listened) m_listened->delListener(this);
        m_ringing = std::move(ringing);
        m_listened = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
        if (m_listened) m_listened->addListener(this);
    }
    m_active = std::move(active);
    build();
}

namespace {

bool samePeer(const TKD::TkdCallPeerInfo& a, const TKD::TkdCallPeerInfo& b)
{
    return a.isChatCall == b.isChatCall && a.uid == b.uid && a.numberDisplay == b.numberDisplay &&
           a.numberValue == b.numberValue && a.name == b.name && a.avatar == b.avatar;
}

} // namespace

bool IncomingCall::Shown::sameParties(const Shown& o) const
{
    return spam == o.spam && samePeer(peer, o.peer) && avatar == o.avatar && two == o.two &&
           samePeer(local, o.local) && cost == o.cost;
}

bool IncomingCall::Shown::sameActions(const Shown& o) const
{
    return withOther == o.withOther && canMerge == o.canMerge && conference == o.conference;
}

IncomingCall::Shown IncomingCall::shownNow() const
{
    Shown s;
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    const auto other = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_active);
    s.spam = impl && impl->isSpam();
    if (impl) {
        s.peer = impl->peerInfo();
        s.local = impl->localInfo();
        s.conference = impl->isConference();
        s.cost = impl->cost();
    }
    s.avatar = CallAvatar::sessionOf(impl, m_chatAvatars);
    s.two = m_ctx.us.isHavePersonas() != 0;
    s.withOther = impl && other && other != impl;
    s.canMerge = s.withOther && other->isCanMerge(impl.get());
    return s;
}

void IncomingCall::build()
{
    // The parties and the buttons are made anew only when what they show changed: a press on
    // Accept outlasts a caller's name or picture coming in, and the parties a merge becoming possible.
    Shown shown = shownNow();
    const bool keepParties = m_parties && m_shown && m_shown->sameParties(shown);
    const bool keepActions = m_actions && m_shown && m_shown->sameActions(shown);
    if (keepParties && keepActions) return;
    m_shown = std::move(shown);
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    m_spam = impl && impl->isSpam();
    if (!m_body) {
        m_body = new QWidget(this);
        m_body->setObjectName("incomingCallBody");
        layout()->addWidget(m_body);
        auto* v = new QVBoxLayout(m_body);
        v->setContentsMargins(30, 40, 30, 30);
        v->setSpacing(0);
        v->addStretch(1);
    }
    auto* v = static_cast<QVBoxLayout*>(m_body->layout());
    // A button of the old part may be the one whose press changed the call: it goes afterwards.
    if (!keepParties) Widgets::replaceInLayout(v, m_parties, buildParties(), 0);
    if (!keepActions) Widgets::replaceInLayout(v, m_actions, buildActions(), v->count());
    if (m_badge) m_badge->raise();
    m_body->show();
    update();
}

QWidget* IncomingCall::buildParties()
{
    TKD::UiContext& ctx = m_ctx;
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    const TKD::TkdCallPeerInfo peer = impl ? impl->peerInfo() : TKD::TkdCallPeerInfo{};
    const bool two = ctx.us.isHavePersonas() != 0;
    auto* partiesBox = new QWidget;
    partiesBox->setObjectName("incomingCallParties");
    auto* parties = new QHBoxLayout(partiesBox);
    parties->setContentsMargins(0, 0, 0, 0);
    // Who calls, and with personas whom.
    parties->setSpacing(20);
    parties->addStretch(1);
    QWidget* picture = nullptr;
    if (m_spam) {
        picture = new QWidget;
        picture->setObjectName("incomingCallSpam");
        picture->setFixedSize(kBlock, kBlock);
        picture->setStyleSheet("#incomingCallSpam { background: rgba(0, 0, 0, 90); border-radius: 8px; }");
        auto* w = new QVBoxLayout(picture);
        w->addStretch(1);
        auto* circle = new QWidget;
        circle->setObjectName("incomingCallSpamCircle");
        circle->setFixedSize(72, 72);
        circle->setStyleSheet("#incomingCallSpamCircle { background: rgba(0, 0, 0, 90); border-radius: 36px; }");
        auto* c = new QVBoxLayout(circle);
        c->addWidget(new AssetIcon(ctx, "assets/img/alert-circle.svg", {36, 36}, QColor(Qt::white)), 0,
                     Qt::AlignCenter);
        w->addWidget(circle, 0, Qt::AlignHCenter);
        w->addSpacing(8);
        auto* text = KitLabel::make("Suspected spam", KitFont::semibold(16), Qt::white);
        text->setAlignment(Qt::AlignHCenter);
        w->addWidget(text);
        w->addStretch(1);
    } else {
        picture = CallAvatar::build(ctx, CallAvatar::sessionOf(std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing), m_chatAvatars), kBlock, kBlock, 8,
                                    AvatarBorderType::single);
        picture->setObjectName("incomingCallAvatar");
    }
    auto* caller = new LinesLabel(callerOf(m_ringing), KitFont::semibold(18), Qt::white, 1, Qt::AlignLeft);
    caller->setFade(true);
    caller->setObjectName("incomingCallCaller");
    // A phone party shows its number; a chat call has none to show.
    const QString callerNumber = peer.uid == 0 && !peer.isChatCall ? peer.numberDisplay : QString();
    parties->addWidget(partyBlock("Call from", caller, callerNumber, picture,
                                  two ? 3 : 15));
    if (two) {
        const TKD::TkdCallPeerInfo local = impl ? impl->localInfo() : TKD::TkdCallPeerInfo{};
        Avatar2::Style style;
        style.border = AvatarBorderType::single;
        style.borderRadius = 8;
        QWidget* mine = Avatar2::buildWidget(ctx, local.avatarInfo(), kBlock, kBlock, style);
        mine->setObjectName("incomingCallLocalAvatar");
        auto* name = new LinesLabel(local.name, KitFont::semibold(18), Qt::white, 1, Qt::AlignLeft);
        name->setFade(true);
        name->setObjectName("incomingCallLocal");
        parties->addWidget(partyBlock("to", name, local.uid == 0 ? local.numberDisplay : QString(), mine, 3));
    }
    parties->addStretch(1);

    // What the user earns on a paid call.
    Widgets::dropWidget(m_badge);
    if (impl && impl->cost() >= 1) {
        auto* badge = new QLabel("You earn " + TKD::Zaz::ZazNLCEntry::strPriceNew(impl->cost()) + "/min", m_body);
        m_badge = badge;
        badge->setObjectName("incomingCallEarn");
        badge->setAlignment(Qt::AlignCenter);
        badge->setWordWrap(true);
        badge->setFont(KitFont::semibold(16));
        badge->setStyleSheet(QString("#incomingCallEarn { background: %1; color: white; border-radius: 12px; }")
                                 .arg(QColor::fromRgba(Widgets::KitColors::green).name()));
        badge->setGeometry(16, 16, 165, 60);
        badge->raise();
    }
    return partiesBox;
}

QWidget* IncomingCall::buildActions()
{
    TKD::UiContext& ctx = m_ctx;
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_ringing);
    m_accept = m_holdAndAccept = m_sendMessage = nullptr;
    auto* actions = new QWidget;
    actions->setObjectName("incomingCallActions");
    auto* v = new QVBoxLayout(actions);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The answer buttons.
    const auto other = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_active);
    const bool withOther = impl && other && other != impl;
    constexpr QRgb kGreen = Widgets::KitColors::green;
    constexpr QRgb kRed = 0xFFE5484D;
    const AnswerButton::Disc phone{kGreen, "assets/img/phone.svg", 0xFFFFFFFF};
    const AnswerButton::Disc close{kRed, "assets/img/close.svg", 0xFFFFFFFF};
    auto* answers = new QHBoxLayout;
    answers->setSpacing(withOther ? 70 : 90);
    answers->addStretch(1);
    // The buttons stay while the screen is handed other calls that look the same: they act on
    // the calls shown when they are pressed.
    auto ringing = [this] { return m_listened; };
    auto active = [this] { return std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(m_active); };
    auto holdAndAccept = [this] {
        if (const HoldAndAccept& h = hooks(m_ctx).holdAndAccept) h(m_ringing, m_active);
    };
    auto decline = [ringing] {
        if (const auto call = ringing()) call->hungup();
    };
    if (withOther) {
        auto* endAccept = new AnswerButton(
            ctx, "End & Accept",
            [ringing, active] {
                const auto call = ringing();
                const auto shown = active();
                if (!call || !shown) return;
                shown->hungup();
                call->accept();
            },
            close, phone);
        endAccept->setObjectName("incomingCallEndAndAccept");
        answers->addWidget(endAccept);
        auto* no = new AnswerButton(ctx, "Decline", decline, close);
        no->setObjectName("incomingCallDecline");
        answers->addWidget(no);
        m_holdAndAccept =
            new AnswerButton(ctx, "Hold & Accept", holdAndAccept, {0xFFFFFFFF, "assets/img/pause.svg", kGreen}, phone);
        m_holdAndAccept->setObjectName("incomingCallHoldAndAccept");
        answers->addWidget(m_holdAndAccept);
    } else {
        m_accept = new AnswerButton(
            ctx, "Accept",
            [ringing] {
                if (const auto call = ringing()) call->accept();
            },
            phone);
        m_accept->setObjectName("incomingCallAccept");
        answers->addWidget(m_accept);
        auto* no = new AnswerButton(ctx, "Decline", decline, close);
        no->setObjectName("incomingCallDecline");
        answers->addWidget(no);
    }
    answers->addStretch(1);
    v->addLayout(answers);
    if (withOther && other->isCanMerge(impl.get())) {
        v->addSpacing(20);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(new AssetIcon(m_ctx, "assets/img/merge.svg", {20, 20}, QColor::fromRgba(KitColors::darkText)));
        row->addWidget(KitLabel::make("Merge call", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
        row->addStretch(1);
        auto* merge = new OvalLink(200, 40, Qt::white, content, [ringing, active] {
            const auto call = ringing();
            const auto shown = active();
            if (call && shown) call->merge(shown->sessionNumber());
        });
        merge->setObjectName("incomingCallMerge");
        v->addWidget(merge, 0, Qt::AlignHCenter);
    }
    if (impl && !impl->isConference()) {
        v->addSpacing(20);
        // A text link on the gradient, not a button.
        m_sendMessage = Link::span(
            [this, ringing] {
                if (const auto call = ringing()) QuickReplyMenu::showContextMenu(m_ctx, call, m_sendMessage);
            },
            KitFont::semibold(16), Qt::white, "Send message");
        m_sendMessage->setObjectName("incomingCallSendMessage");
        v->addWidget(m_sendMessage, 0, Qt::AlignHCenter);
    }

    return actions;
}

QWidget* IncomingCall::partyBlock(const QString& label, QWidget* name, const QString& number, QWidget* picture, int gap)
{
    auto* block = new QWidget;
    block->setFixedWidth(kBlock);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* what = KitLabel::make(label, KitFont::regular(16), QColor(255, 255, 255, 200));
    line->addWidget(what);
    line->addWidget(name, 1);
    column->addLayout(line);
    if (!number.isEmpty()) {
        auto* n = KitLabel::make(number, KitFont::regular(15), Qt::white);
        n->setObjectName("incomingCallNumber");
        column->addWidget(n);
    }
    return block;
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
