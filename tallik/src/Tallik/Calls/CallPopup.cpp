/*
 * Lists a call's participants in a scrolling column and offers a menu for each. The popup listens
 * to the call, and each participant event runs rebuild, which asks KeptRows for one row per
 * participant id, hands each row its fresh record and fits the popup's height to the list. A row's
 * menu button comes back to menuItems with the record the row holds at that moment. The speaking
 * levels belong to the popup and are lent to the rows, so the rows must be gone before the levels
 * are.
 */
#include "Tallik/Calls/CallPopup.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Calls/CallAudioActivity.h"
#include "Tallik/Calls/CallPopupRow.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Calls {

namespace {

using Impl = TKD::TkdCallSessionImpl;

// Bits of stateFlags as the menu reads them. For another participant, 0x2 alone gives an enabled
// "Unmute", while 0x3 gives "Unmute" disabled, because that participant muted themselves.
constexpr uint32_t kSelfMuted = 0x1;
constexpr uint32_t kMuted = 0x2;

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
        // Made before the first rebuild, which passes the levels to the rows it creates; without a
        // call they stay null and rows show none.
        m_levels = std::make_unique<CallAudioActivity>(m_call);
        m_call->addListener(this);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setObjectName("callPopupList");
    list->setStyleSheet("#callPopupList { background: white; }");
    m_rowsColumn = new QVBoxLayout(list);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    m_rowsColumn->addStretch(1);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll);
    rebuild();
}

// Members are destroyed after this body but before QWidget deletes its children, so rows left to
// QWidget would outlive m_levels. Only direct children are collected, as each takes its own
// children along; a list with nested ones would delete them twice.
CallPopup::~CallPopup()
{
    // Goes first, so no participant event can start a rebuild while the rows are being deleted.
    if (m_call) m_call->delListener(this);
    // The level views (rows waiting for deletion too) listen to the levels this popup owns.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

int64_t CallPopup::show(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* anchor)
{
    return Widgets::OverlayLayer::showUnder(ctx, anchor, new CallPopup(ctx, std::move(call)));
}

// The label is added in both cases: a participant without a call id and with the label "guest"
// reads "Joining... (guest)".
QString CallPopup::rowName(const TKD::TkdParticipantInfo& p, uint32_t sessionCallId)
{
    QString name = p.callId != 0 ? p.displayInfo().first : QString("Joining...");
    if (const std::optional<QString> label = p.getLabel(sessionCallId)) name += " (" + *label + ")";
    return name;
}

std::vector<Widgets::CMItem> CallPopup::menuItems(const TKD::TkdParticipantInfo& p)
{
    std::vector<Widgets::CMItem> items;
    // The actions hold the call weakly: an open menu does not keep an ended call alive, and a
    // choice made after the call is gone does nothing.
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
            // The own microphone toggles from its state at the moment of the choice. For others
            // the request is the opposite of what the item's label was built from, even if the
            // state changed while the menu was open.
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
            // The chat is started from the persona whose uid the call was made with. If the
            // client, the persona or its chat list is missing, the choice has no effect.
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
    // Rows are kept by participant id and take the newer records in place, above the closing stretch.
    const uint32_t own = m_call ? m_call->state().voipSessionId : 0;
    // shown and rowsWanted grow together, so index i means the same participant in both; the loop
    // that updates the rows depends on it.
    std::vector<TKD::TkdParticipantInfo> shown;
    std::vector<Widgets::KeptRows<uint32_t>::Wanted> rowsWanted;
    for (int32_t i = 0, n = m_call ? m_call->participantsCount() : 0; i < n; ++i) {
        shown.push_back(m_call->participant(i));
        rowsWanted.push_back({shown.back().participantId, [this] {
                              return new CallPopupRow(m_ctx, m_levels.get(),
                                                      [this](const TKD::TkdParticipantInfo& p, QWidget* button) {
                                                          // The items are built on the press, not with the
                                                          // row, so they match the row's latest record.
                                                          Widgets::ContextMenu::showUnder(m_ctx, menuItems(p),
                                                                                          Widgets::OverlayAnchor(button));
                                                      });
                          }});
    }
    // Emptied before place, which may drop rows these raw pointers still name.
    m_rowWidgets.clear();
    const std::vector<QWidget*> rows = m_keptRows.place(m_rowsColumn, std::move(rowsWanted));
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = static_cast<CallPopupRow*>(rows[i]);
        // The first row gets no divider, since the line separates a row from the one above it.
        row->update(shown[i], own, i > 0);
        m_rowWidgets.push_back(row);
    }
    QWidget* list = m_scroll->widget();
    list->adjustSize();
    // The 20 covers the column's top and bottom margins of 8 each, with 4 to spare. A list 250
    // high gives a popup of 270 without a scroll bar, one of 300 gives 320 and is capped at 300,
    // and one of 30 gives 50 and is raised to 60.
    const int wanted = list->sizeHint().height() + 20;
    // A list that fits needs no scroll bar.
    m_scroll->setVerticalScrollBarPolicy(wanted <= kMaxHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setFixedHeight(std::max(60, std::min(kMaxHeight, wanted)));
}

} // namespace Tallik::Calls
