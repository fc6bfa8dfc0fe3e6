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

QLabel* line(const QString& text, QVBoxLayout* into, bool selectable = false)
{
    auto* label = new QLabel(text);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    into->addWidget(label);
    return label;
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

TkdCSCollectionType collectionOf(const TkdCallSessionImpl& call)
{
    if (call.phoneCallFlags() & TkdCallSessionImpl::kHostLobbyCall) return TkdCSCollectionType::hostLobby;
    if (call.phoneCallFlags() & TkdCallSessionImpl::kOtherDevice) return TkdCSCollectionType::otherDevice;
    return TkdCSCollectionType::phone;
}

} // namespace

std::shared_ptr<TKD::TkdCSListImpl> CallsListWidget::sessionList(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCSListImpl>(session->csList()) : nullptr;
}

CallsListWidget::CallsListWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCSListImpl> list, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_list(std::move(list)), m_layout(new QVBoxLayout(this))
{
    if (m_list) m_list->addListener(static_cast<TKD::TkdCSListListenerMixIn*>(this));
    refresh();
}

CallsListWidget::~CallsListWidget()
{
    for (const auto& w : m_watched)
        if (auto call = w.lock()) call->delListener(this);
    if (m_list) m_list->delListener(static_cast<TKD::TkdCSListListenerMixIn*>(this));
}

void CallsListWidget::watch(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    call->addListener(this);
    const bool known = std::any_of(m_watched.begin(), m_watched.end(), [&](const auto& w) { return w.lock() == call; });
    if (!known) m_watched.push_back(call);
}

void CallsListWidget::refresh()
{
    // The old content may hold the button being clicked: it goes once the event is over.
    if (m_content) {
        m_content->hide();
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setAlignment(Qt::AlignTop);
    buildMeetings(column);
    column->addSpacing(kGap);
    buildCalls(column);
    m_layout->addWidget(m_content);
}

void CallsListWidget::buildMeetings(QVBoxLayout* into)
{
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    if (!persona || !persona->meetings()) return;
    for (const auto& m : persona->meetings()->meetings())
        line("Meeting: " + num(m->meetingId()) + " [" + m->title() + "], cb: " + num(m->bridgeId()), into);
}

void CallsListWidget::buildCalls(QVBoxLayout* into)
{
    if (m_selected && !m_selected->isValid()) m_selected.reset();
    if (!m_list) return;
    const uint32_t n = m_list->callsCount();
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<TkdCallSessionImpl> call = m_list->call(i);
        const TkdCallPeerInfo peer = call->peerInfo();
        watch(call);
        auto* button = new QPushButton("Call #" + call->sessionId() + " " + peerText(peer) + " : " +
                                       TKD::toText(collectionOf(*call)));
        button->setFlat(true);
        button->setStyleSheet("text-align: left");
        QObject::connect(button, &QPushButton::clicked, this, [this, call] { select(call); });
        into->addWidget(button);
    }
    if (m_selected) {
        into->addSpacing(kGap);
        callInfo(into);
    }
}

void CallsListWidget::callInfo(QVBoxLayout* into)
{
    const TkdCallSessionImpl& c = *m_selected;
    line(QString("Call #%1 status: %2, group: %3")
             .arg(c.objectId())
             .arg(c.status())
             .arg((c.phoneCallFlags() & TkdCallSessionImpl::kGroupCall) ? "true" : "false"),
         into);
    line(QString("Session id: %1, phone cll id: %2, meeting: %3, bridge: %4")
             .arg(c.sessionId())
             .arg(c.phoneCallId())
             .arg(c.meetingId())
             .arg(c.bridgeId()),
         into);
    const TkdCallPeerInfo peer = c.peerInfo();
    line(QString("Peer: %1 ").arg(peer.uid) + peerText(peer), into, true);
    const TkdCallPeerInfo local = c.localInfo();
    line(QString("Local: %1 ").arg(local.uid) + peerText(local), into);
    const int32_t n = c.participantsCount();
    for (int32_t i = 0; i < n; ++i) {
        const TKD::TkdParticipantInfo p = c.participant(i);
        line("[" + p.displayName + "] [" + p.numberDisplay + "] [" + p.numberValue + "] user: [" + num(p.uid) +
                 "] url: [" + p.avatarURL + "], spcall: [" + num(p.memberId) + "], voipSID: [" + num(p.callId) +
                 "], reaction: [" + num(p.reaction) + "]",
             into);
    }
    auto* button = new QPushButton("Set unread counter");
    button->setFixedWidth(kButtonWidth);
    QObject::connect(button, &QPushButton::clicked, this, [this] { setUnreadCounter(); });
    into->addWidget(button);
}

void CallsListWidget::select(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    m_selected = call;
    refresh();
}

void CallsListWidget::setUnreadCounter()
{
    if (!m_selected) return;
    m_selected->setUnreadMessages(static_cast<uint32_t>(++m_unread));
    refresh();
}

QStringList CallsListWidget::lines() const
{
    QStringList out;
    if (!m_content) return out;
    for (int i = 0; i < m_content->layout()->count(); ++i) {
        QWidget* w = m_content->layout()->itemAt(i)->widget();
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text();
    }
    return out;
}

} // namespace Tallik::Dev
