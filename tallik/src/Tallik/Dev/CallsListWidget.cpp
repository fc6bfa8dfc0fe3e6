/*
 * Shows the current meetings, the calls of a session list and the details of one selected call as
 * lines of text. Redrawing goes through refresh(), which reads the model afresh and fits the
 * existing widgets to it: keepCount() adds or drops widgets at the end, and setText() touches a
 * line only if it differs. Call buttons are therefore tied to a position in m_calls and not to a
 * call. The widget registers itself with the list and with each call it shows, and the destructor
 * takes those registrations back.
 */
#include "Tallik/Dev/CallsListWidget.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Dev {

using TKD::TkdCallPeerInfo;
using TKD::TkdCallSessionImpl;
using TKD::TkdCSCollectionType;

namespace {

constexpr int kGap = 32;
constexpr int kButtonWidth = 200;

QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* v = new QVBoxLayout(owner);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}

// A nested part of the column: no margins, the column's spacing.
QVBoxLayout* part(QVBoxLayout* into, int spacing)
{
    auto* box = new QWidget;
    into->addWidget(box);
    return column(box, spacing);
}

// Plain text, so markup characters in a name are shown as written and not interpreted.
QLabel* label(bool selectable = false)
{
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    if (selectable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Text set only when it changed: a label's selection stays.
template <class W>
void setText(W* w, const QString& text)
{
    if (w->text() != text) w->setText(text);
}

// Makes the part hold count widgets, the kept ones first; the surplus goes once its event is over.
template <class W, class Make>
void keepCount(QVBoxLayout* box, std::vector<W*>& widgets, size_t count, Make make)
{
    // Widgets go from the back, so those that stay keep their index, which the call buttons have
    // captured.
    while (widgets.size() > count) {
        W* w = widgets.back();
        widgets.pop_back();
        box->removeWidget(w);
        // Deletion waits for the event loop, so the widget is hidden now to leave the screen at
        // once.
        w->hide();
        w->deleteLater();
    }
    while (widgets.size() < count) {
        // The maker gets the index of the new widget: growing from 2 to 4 calls it with 2, then
        // with 3.
        W* w = make(widgets.size());
        box->addWidget(w);
        // At once, not on the layout's queued show.
        if (box->parentWidget()->isVisible()) w->show();
        widgets.push_back(w);
    }
}

// Texts of the model are joined, never passed through arg(): a "%1" in a name or a "%2F" in an
// address would take the place of the next value.
QString num(uint64_t v)
{
    return QString::number(v);
}

// "[name] [number display, none for a chat call] [avatar]"
QString peerText(const TkdCallPeerInfo& p)
{
    return "[" + p.name + "] [" + (p.isChatCall ? QString() : p.numberDisplay) + "] [" + p.avatar + "]";
}

// The lobby flag wins when a call has both flags; a call with neither counts as phone.
TkdCSCollectionType collectionOf(const TkdCallSessionImpl& call)
{
    if (call.phoneCallFlags() & TkdCallSessionImpl::kHostLobbyCall) return TkdCSCollectionType::hostLobby;
    if (call.phoneCallFlags() & TkdCallSessionImpl::kOtherDevice) return TkdCSCollectionType::otherDevice;
    return TkdCSCollectionType::phone;
}

} // namespace

// Null when there is no current session or its list is of another class; the constructor accepts
// null and then shows no calls.
std::shared_ptr<TKD::TkdCSListImpl> CallsListWidget::sessionList(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCSListImpl>(session->csList()) : nullptr;
}

CallsListWidget::CallsListWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCSListImpl> list, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_list(std::move(list))
{
    auto* outer = new QVBoxLayout(this);
    auto* content = new QWidget(this);
    outer->addWidget(content);
    auto* v = new QVBoxLayout(content);
    v->setAlignment(Qt::AlignTop);
    const int spacing = v->spacing();
    m_meetingsBox = part(v, spacing);
    v->addSpacing(kGap);
    m_callsBox = part(v, spacing);
    m_details = new QWidget;
    v->addWidget(m_details);
    auto* details = column(m_details, spacing);
    details->addSpacing(kGap);
    m_callState = label();
    m_callIds = label();
    m_peer = label(true);
    m_local = label();
    for (QLabel* l : {m_callState, m_callIds, m_peer, m_local}) details->addWidget(l);
    m_participantsBox = part(details, spacing);
    m_unreadButton = new QPushButton("Set unread counter");
    m_unreadButton->setFixedWidth(kButtonWidth);
    QObject::connect(m_unreadButton, &QPushButton::clicked, this, [this] { setUnreadCounter(); });
    details->addWidget(m_unreadButton);
    m_details->hide();
    // The cast picks which base is registered with the list; the destructor must pass the same
    // one.
    if (m_list) m_list->addListener(static_cast<TKD::TkdCSListListenerMixIn*>(this));
    refresh();
}

// The list and the calls can outlive the widget and were given its raw pointer, so the
// registrations are taken back here. Calls are held weakly, and one already gone is skipped.
CallsListWidget::~CallsListWidget()
{
    for (const auto& w : m_watched)
        if (auto call = w.lock()) call->delListener(this);
    if (m_list) m_list->delListener(static_cast<TKD::TkdCSListListenerMixIn*>(this));
}

void CallsListWidget::watch(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    call->addListener(this);
    // Compared by identity, so a call seen again at the next refresh gets no second entry.
    const bool known = std::any_of(m_watched.begin(), m_watched.end(), [&](const auto& w) { return w.lock() == call; });
    if (!known) m_watched.push_back(call);
}

void CallsListWidget::refresh()
{
    buildMeetings();
    buildCalls();
}

// Without a selected persona, or when it has no meetings object, the list of texts stays empty and
// keepCount() removes the old lines.
void CallsListWidget::buildMeetings()
{
    QStringList texts;
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    if (persona && persona->meetings())
        for (const auto& m : persona->meetings()->meetings())
            texts << "Meeting: " + num(m->meetingId()) + " [" + m->title() + "], cb: " + num(m->bridgeId());
    keepCount(m_meetingsBox, m_meetingLines, size_t(texts.size()), [](size_t) { return label(); });
    for (qsizetype i = 0; i < texts.size(); ++i) setText(m_meetingLines[size_t(i)], texts[i]);
}

void CallsListWidget::buildCalls()
{
    // A selection that is no longer valid is dropped first, so the details are hidden and
    // callInfo() is not run for it. The test is isValid(), not presence in the list.
    if (m_selected && !m_selected->isValid()) m_selected.reset();
    m_calls.clear();
    const uint32_t n = m_list ? m_list->callsCount() : 0;
    for (uint32_t i = 0; i < n; ++i) m_calls.push_back(m_list->call(i));
    keepCount(m_callsBox, m_callLines, m_calls.size(), [this](size_t i) {
        auto* button = new QPushButton;
        button->setFlat(true);
        button->setStyleSheet("text-align: left");
        // Captures the position and not the call, because the button is reused when the calls
        // change; the position is checked against the current list at the click.
        QObject::connect(button, &QPushButton::clicked, this, [this, i] {
            if (i < m_calls.size()) select(m_calls[i]);
        });
        return button;
    });
    for (size_t i = 0; i < m_calls.size(); ++i) {
        const std::shared_ptr<TkdCallSessionImpl>& call = m_calls[i];
        const TkdCallPeerInfo peer = call->peerInfo();
        watch(call);
        setText(m_callLines[i],
                "Call #" + call->sessionId() + " " + peerText(peer) + " : " + TKD::toText(collectionOf(*call)));
    }
    m_details->setVisible(m_selected != nullptr);
    if (m_selected) callInfo();
}

void CallsListWidget::callInfo()
{
    const TkdCallSessionImpl& c = *m_selected;
    setText(m_callState, QString("Call #%1 status: %2, group: %3")
                             .arg(c.objectId())
                             .arg(c.status())
                             .arg((c.phoneCallFlags() & TkdCallSessionImpl::kGroupCall) ? "true" : "false"));
    setText(m_callIds, QString("Session id: %1, phone cll id: %2, meeting: %3, bridge: %4")
                           .arg(c.sessionId())
                           .arg(c.phoneCallId())
                           .arg(c.meetingId())
                           .arg(c.bridgeId()));
    const TkdCallPeerInfo peer = c.peerInfo();
    setText(m_peer, "Peer: " + num(peer.uid) + " " + peerText(peer));
    const TkdCallPeerInfo local = c.localInfo();
    setText(m_local, "Local: " + num(local.uid) + " " + peerText(local));
    // A negative count becomes 0; cast to size_t, -1 would ask keepCount() for an enormous number
    // of labels.
    const int32_t n = std::max(0, c.participantsCount());
    keepCount(m_participantsBox, m_participantLines, size_t(n), [](size_t) { return label(); });
    for (int32_t i = 0; i < n; ++i) {
        const TKD::TkdParticipantInfo p = c.participant(i);
        setText(m_participantLines[size_t(i)],
                "[" + p.displayName + "] [" + p.numberDisplay + "] [" + p.numberValue + "] user: [" + num(p.uid) +
                    "] url: [" + p.avatarURL + "], spcall: [" + num(p.memberId) + "], voipSID: [" + num(p.callId) +
                    "], reaction: [" + num(p.reaction) + "]");
    }
}

void CallsListWidget::select(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    // The copy must come before refresh(): call can refer to an element of m_calls, which
    // buildCalls() clears.
    m_selected = call;
    refresh();
}

void CallsListWidget::setUnreadCounter()
{
    if (!m_selected) return;
    // Each press sends one more than the last. The counter belongs to the widget, so it runs on
    // when another call is selected.
    m_selected->setUnreadMessages(static_cast<uint32_t>(++m_unread));
    refresh();
}

QStringList CallsListWidget::lines() const
{
    QStringList out;
    for (const QLabel* l : m_meetingLines) out << l->text();
    for (const QPushButton* b : m_callLines) out << b->text();
    // The hidden detail labels can still hold the text of the last selected call, so they are left
    // out.
    if (!m_selected) return out;
    for (const QLabel* l : {m_callState, m_callIds, m_peer, m_local}) out << l->text();
    for (const QLabel* l : m_participantLines) out << l->text();
    out << m_unreadButton->text();
    return out;
}

} // namespace Tallik::Dev
