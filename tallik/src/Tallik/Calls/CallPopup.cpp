#include "Tallik/Calls/CallPopup.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Calls/CallAudioActivity.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

using Impl = TKD::TkdCallSessionImpl;

constexpr uint32_t kSelfMuted = 0x1;
constexpr uint32_t kMuted = 0x2;
constexpr uint32_t kVerified = 0x2;

} // namespace

CallPopup::CallPopup(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_call(std::move(call))
{
    setObjectName("callPopup");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#callPopup { background: white; border-radius: 8px; }");
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    setFixedWidth(kMaxWidth);
    if (m_call) {
        m_levels = std::make_unique<CallAudioActivity>(m_call);
        m_call->addListener(this);
    }
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 8, 8, 8);
    rebuild();
}

CallPopup::~CallPopup()
{
    if (m_call) m_call->delListener(this);
    // The level views (old lists waiting for deletion too) listen to the levels this popup owns.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

int64_t CallPopup::show(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* anchor)
{
    return Widgets::OverlayLayer::showUnder(ctx, anchor, new CallPopup(ctx, std::move(call)));
}

QString CallPopup::rowName(const TKD::TkdParticipantInfo& p, uint32_t sessionCallId)
{
    QString name = p.callId != 0 ? p.displayInfo().first : QString("Joining...");
    if (const std::optional<QString> label = p.getLabel(sessionCallId)) name += " (" + *label + ")";
    return name;
}

std::vector<Widgets::CMItem> CallPopup::menuItems(const TKD::TkdParticipantInfo& p)
{
    std::vector<Widgets::CMItem> items;
    const std::weak_ptr<Impl> weak = m_call;
    const bool local = m_call && p.callId == m_call->state().voipSessionId;
    const bool muted = p.stateFlags & kMuted;
    const bool disabled = !local && (p.stateFlags & kSelfMuted);
    const uint32_t callId = p.callId;
    items.emplace_back(
        muted ? "Unmute" : "Mute",
        [weak, local, muted, callId] {
            const auto call = weak.lock();
            if (!call) return;
            if (local)
                call->selfMute(!call->isSelfMuted());
            else
                call->participantMute(callId, !muted);
        },
        "assets/img/mic-off.svg", disabled ? Widgets::MIState::disabled : Widgets::MIState::enabled);
    TKD::UiContext* c = &m_ctx;
    const uint64_t uid = p.uid;
    items.emplace_back(
        "Message",
        [c, weak, uid] {
            const auto call = weak.lock();
            TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(*c);
            if (!call || !client) return;
            const auto persona = client->findPersona(call->localInfo().uid);
            if (!persona || !persona->chatsList()) return;
            if (const auto chat = persona->chatsList()->startPrivateChat(uid))
                TKD::Zaz::ZazState::of(*c).selectChat(chat);
        },
        "assets/img/chat.svg");
    const uint32_t participantId = p.participantId;
    items.emplace_back(
        "Remove",
        [weak, participantId] {
            if (const auto call = weak.lock()) call->dropParticipant(participantId);
        },
        "assets/img/trash.svg", Widgets::MIState::enabled, Widgets::MIStyle::destructive);
    return items;
}

void CallPopup::rebuild()
{
    // A menu button of the old list may be the one that asked: it goes once its press is over.
    // The new list stands where the old one was scrolled.
    int scrolled = 0;
    if (m_body) {
        if (auto* old = qobject_cast<QScrollArea*>(m_body.data())) scrolled = old->verticalScrollBar()->value();
        m_body->hide();
        m_body->deleteLater();
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setObjectName("callPopupList");
    list->setStyleSheet("#callPopupList { background: white; }");
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rows = 0;
    const uint32_t own = m_call ? m_call->state().voipSessionId : 0;
    for (int32_t i = 0, n = m_call ? m_call->participantsCount() : 0; i < n; ++i) {
        const TKD::TkdParticipantInfo p = m_call->participant(i);
        if (i > 0) {
            auto* line = new QFrame;
            line->setFixedHeight(1);
            line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::idleLine).name()));
            column->addWidget(line);
        }
        auto* row = new QWidget;
        row->setObjectName("callPopupRow");
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(4, 6, 4, 6);
        l->setSpacing(8);
        Widgets::Avatar2::Style style;
        style.border = Widgets::AvatarBorderType::dual;
        l->addWidget(Widgets::Avatar2::buildWidget(m_ctx, p.avatarInfo(), 40, 40, style));
        auto* name = new QLabel(rowName(p, own));
        name->setObjectName("callPopupName");
        name->setTextFormat(Qt::PlainText);
        name->setFont(Widgets::KitFont::semibold(15));
        l->addWidget(name);
        if (p.profileFlags & kVerified) l->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/verify.svg", {16, 16}));
        l->addStretch(1);
        if (p.stateFlags & kSelfMuted) {
            auto* mic = new Widgets::AssetIcon(m_ctx, "assets/img/mic-off.svg", {20, 20},
                                               QColor::fromRgba(Widgets::KitColors::red));
            mic->setObjectName("callPopupSelfMuted");
            l->addWidget(mic);
        } else if (m_levels) {
            l->addWidget(new Widgets::ASLevelWidget(m_ctx, p.callId, *m_levels));
        }
        const TKD::TkdParticipantInfo copy = p;
        auto anchor = std::make_shared<QPointer<QWidget>>();
        auto* dots = new Widgets::AssetIcon(m_ctx, "assets/img/dots-vertical.svg", {24, 24},
                                            QColor::fromRgba(Widgets::KitColors::grey), [this, copy, anchor] {
                                                Widgets::ContextMenu::showUnder(m_ctx, menuItems(copy),
                                                                                Widgets::OverlayAnchor(anchor->data()));
                                            });
        dots->setObjectName("callPopupMenu");
        *anchor = dots;
        l->addWidget(dots);
        column->addWidget(row);
        ++m_rows;
    }
    column->addStretch(1);
    scroll->setWidget(list);
    const int wanted = list->sizeHint().height() + 20;
    // A list that fits needs no scroll bar.
    if (wanted <= kMaxHeight) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(std::max(60, std::min(kMaxHeight, wanted)));
    m_body = scroll;
    m_column->addWidget(scroll);
    scroll->show();
    scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace Tallik::Calls
