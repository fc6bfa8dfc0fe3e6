#include "Tallik/App/MainWindowIPCImplementation.h"

#include "TKD/TkdCSList.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "TKD/Zaz/ZazState.h"
#include "TKL/TallikWsServerRequest.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"

namespace Tallik::Mw {

MainWindowIPCHooks& MainWindowIPCHooks::of(TKD::UiContext& ctx)
{
    return ctx.single<MainWindowIPCHooks>();
}

} // namespace Tallik::Mw

namespace Tallik::App {

namespace {

using TKD::TkdUserSession;
using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazPersona;

constexpr uint32_t kRecentKindSkipped = 2;

// The uid of the text, else fallback.
uint64_t uidOr(const QString& text, uint64_t fallback)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok, 10);
    return ok ? v : fallback;
}

} // namespace

MainWindowIPCImplementation::MainWindowIPCImplementation(TKD::UiContext& ctx) : m_ctx(ctx)
{
    // The shared request library's wait opens and closes just before the web-API framework's.
    TKD::TkdMainRequests::of(ctx).onTokenAvailability = [&ctx](bool available) {
        TKL::TallikWsServerRequest::setAccessTokenAvailable(ctx, available);
    };
}

MainWindowIPCImplementation& MainWindowIPCImplementation::of(TKD::UiContext& ctx)
{
    return ctx.single<MainWindowIPCImplementation>();
}

void MainWindowIPCImplementation::install()
{
    m_ctx.channel.setRequestHandler([this](int32_t code, const QString& text) { return onIPCCallGuarded(code, text); });
}

std::optional<QString> MainWindowIPCImplementation::onIPCCallGuarded(int32_t code, const QString& text)
{
    try {
        return onIPCCall(code, text);
    } catch (const std::exception& e) {
        m_ctx.panic(QString("[ZONE GUARD] Unhandled Ux exception: main window IPC call %1: %2 StackTrace=")
                        .arg(code)
                        .arg(QString::fromUtf8(e.what())));
    } catch (...) {
        m_ctx.panic(QString("[ZONE GUARD] Unhandled Ux exception: main window IPC call %1 StackTrace=").arg(code));
    }
    // A failed request is not answered: an empty reply would read as an empty result.
    m_ctx.channel.withholdReply();
    return std::nullopt;
}

uint64_t MainWindowIPCImplementation::currentPersonaUid() const
{
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->uid() : 0;
}

std::optional<QString> MainWindowIPCImplementation::onIPCCall(int32_t code, const QString& text)
{
    using IPC = Mw::MainWindowIPC;
    Mw::MainWindowIPCHooks& hooks = Mw::MainWindowIPCHooks::of(m_ctx);
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    ZazClient* client = ZazClient::single(m_ctx);
    switch (code) {
    case IPC::kShowHide:
        if (hooks.onZeroIPCCall) hooks.onZeroIPCCall(text);
        return std::nullopt;
    case IPC::kHoldAndAccept: {
        const Mw::HoldAndAcceptInfo info = IPC::parseHoldAndAccept(text);
        if (session) session->holdAndAccept(QString::number(info.callId));
        return std::nullopt;
    }
    case IPC::kChatAvatarInfo: {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        const QList<TKD::TkdAvatarInfo> avatars =
            hooks.chatAvatarInfo ? hooks.chatAvatarInfo(text) : Chat::ChatAvatar::avatarInfo(m_ctx, text);
        for (const TKD::TkdAvatarInfo& a : avatars) list.push_back(a.toJson());
        return QString::fromStdString(list.dump());
    }
    case IPC::kShowUserCard: showUserCard(text); return std::nullopt;
    case IPC::kFraudDetectedStatus:
        if (session) session->setAccountStatus(text);
        if (hooks.onFraudDetectedStatus) hooks.onFraudDetectedStatus(text);
        return std::nullopt;
    case IPC::kSetCallActive: setCallActive(text); return std::nullopt;
    case IPC::kMainWindowFocus:
        m_ctx.log.debug(QString("Main window in focus: ") + (IPC::parsetSetMainWindowFocus(text) ? "true" : "false"));
        return std::nullopt;
    case IPC::kTokenRefreshStarted:
    case IPC::kTokenUpdated:
        // The token requests' handler logs, reloads the identity on 10, then lets the shared request
        // library's requests wait (8) or go on (10), then tells the web-API client.
        TKD::TkdMainRequests::of(m_ctx).onIPCCall(code, text);
        return std::nullopt;
    case IPC::kTokenRevoked: _onAuthTokenRevoked(); return std::nullopt;
    case IPC::kDialNumber:
        if (hooks.tryDial) hooks.tryDial(text);
        return std::nullopt;
    case IPC::kOpenChatByUID: {
        const Mw::ChatInfo info = IPC::parseChatInfo(text);
        const uint64_t current = currentPersonaUid();
        const uint64_t personaUid = uidOr(info.myUid, current);
        const uint64_t peerUid = uidOr(info.uid, 0);
        if (personaUid != current) _changePersona(personaUid, info.myNumber);
        TKD::Zaz::ZazState::of(m_ctx).selectPrivateChat(personaUid, peerUid);
        return std::nullopt;
    }
    case IPC::kSendMessageToUid: {
        const Mw::ChatInfo info = IPC::parseChatInfo(text);
        const uint64_t personaUid = uidOr(info.myUid, currentPersonaUid());
        const uint64_t peerUid = uidOr(info.uid, 0);
        if (client)
            if (std::shared_ptr<TKD::Zaz::ZazChat> chat = client->privateChat(personaUid, peerUid))
                chat->sendMessage(info.text);
        return std::nullopt;
    }
    case IPC::kOpenChatByNumber: {
        const Mw::ChatByNumberInfo info = IPC::parseChatByNumberInfo(text);
        const uint64_t current = currentPersonaUid();
        const uint64_t personaUid = info.myUid.isEmpty() ? current : uidOr(info.myUid, current);
        if (personaUid != current) _changePersona(personaUid, info.myNumber);
        if (hooks.openChatForNumber) hooks.openChatForNumber(info.number, QString::number(personaUid));
        return std::nullopt;
    }
    case IPC::kSendMessageToNumber: {
        const Mw::ChatByNumberInfo info = IPC::parseChatByNumberInfo(text);
        const QString uid = !info.myUid.isEmpty() ? info.myUid : QString::number(client ? client->myUID() : 0);
        if (hooks.sendMessageToChatForNumber) hooks.sendMessageToChatForNumber(info.number, info.text, uid);
        return std::nullopt;
    }
    case IPC::kMeetingTitle: {
        const int64_t id = IPC::parseInt(text);
        const std::shared_ptr<TKD::Zaz::ZazMeeting> meeting =
            client && id != 0 ? client->findMyMeeting(static_cast<uint64_t>(id)) : nullptr;
        return meeting ? meeting->title() : QString("");
    }
    case IPC::kMeetingAttendees: meetingAttendees(text); return std::nullopt;
    case IPC::kRecents: return recents(text);
    case IPC::kHostLobbyAutoAcceptGroup:
        if (session) {
            const std::optional<int64_t> group =
                text.isEmpty() ? std::nullopt : std::optional<int64_t>(IPC::parseInt(text));
            if (hooks.setAutoAcceptGroupId) hooks.setAutoAcceptGroupId(group);
        }
        return std::nullopt;
    case IPC::kHostLobbyAcceptGroup:
    case IPC::kHostLobbyAcceptCall:
        if (session) {
            const QStringList parts = text.split(':');
            if (parts.size() < 2) throw Mw::IPCPayloadError("two fields expected in [" + text.toStdString() + "]");
            const int64_t first = IPC::parseInt(parts[0]), second = IPC::parseInt(parts[1]);
            if (code == IPC::kHostLobbyAcceptGroup) {
                if (hooks.acceptGroup) hooks.acceptGroup(first, second);
            } else if (hooks.acceptCallById) {
                hooks.acceptCallById(first, second);
            }
        }
        return std::nullopt;
    default:
        // Below 0, above 22, and the unused 4 and 17.
        m_ctx.log.panic(QString("Unsuported main window IPC call %1").arg(code));
        return std::nullopt;
    }
}

void MainWindowIPCImplementation::showUserCard(const QString& text)
{
    const uint64_t uid = static_cast<uint64_t>(Mw::MainWindowIPC::parseInt(text));
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->contactsList()) return;
    std::shared_ptr<TKD::Zaz::ZazContact> contact = persona->contactsList()->needForUser(uid);
    Mw::MainWindowIPCHooks& hooks = Mw::MainWindowIPCHooks::of(m_ctx);
    if (contact && hooks.showContactInfo) hooks.showContactInfo(contact);
}

void MainWindowIPCImplementation::setCallActive(const QString& text)
{
    // The id is read first: a payload that is no number fails with or without a session.
    const QString id = QString::number(Mw::MainWindowIPC::parseInt(text));
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    if (!session) return;
    const std::shared_ptr<TKD::TkdCSList> list = session->csList();
    if (!list) return;
    for (uint32_t i = 0, n = list->callsCount(); i < n; ++i)
        if (const TKD::TkdCallSessionPtr call = list->session(i); call && call->sessionId() == id) {
            session->setActiveCall(call, false);
            return;
        }
}

void MainWindowIPCImplementation::meetingAttendees(const QString& text)
{
    const Mw::GetMeetingAttendeesData data = Mw::MainWindowIPC::parseGetMeetingAttendeesData(text);
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> persona =
        client ? client->findPersona(static_cast<uint64_t>(data.personaUid)) : nullptr;
    if (!persona) {
        m_ctx.log.panic(QString("Persona %1 not found for get meeting attendees").arg(data.personaUid));
        return;
    }
    const std::shared_ptr<TKD::Zaz::ZazMeeting> meeting =
        persona->meetings() ? persona->meetings()->findByCallBridge(static_cast<uint64_t>(data.bridgeId)) : nullptr;
    if (meeting && meeting->isMeHost()) {
        m_ctx.log.debug(QString("Send attendees for CB %1 meet %2").arg(data.bridgeId).arg(meeting->meetingId()));
        TKD::Zaz::ZazMeetingsHooks& hooks = m_ctx.single<TKD::Zaz::ZazMeetingsHooks>();
        if (TkdUserSession::current(m_ctx) && hooks.sendAttendeesToConfWindow)
            hooks.sendAttendeesToConfWindow(*meeting);
        return;
    }
    m_ctx.log.debug(QString("Meeting for call bridge %1 not found or you not a host for %2")
                        .arg(data.bridgeId)
                        .arg(meeting ? QString::number(meeting->meetingId()) : QString("null")));
}

std::optional<QString> MainWindowIPCImplementation::recents(const QString& text)
{
    const uint64_t uid = static_cast<uint64_t>(Mw::MainWindowIPC::parseInt(text));
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> persona = client ? client->findPersona(uid) : nullptr;
    QList<Mw::RecentItemInfo> items;
    if (persona && persona->phoneHistory()) {
        const TKD::Zaz::ZazPhoneHistory& history = *persona->phoneHistory();
        const uint32_t size = history.size();
        for (uint32_t i = 0; i < size; ++i) {
            const TKD::TkdRecentItem item = history.group(i);
            if (item.kind() == kRecentKindSkipped) continue;
            const TKD::TkdRecentEntry entry = item.zazEntry(0);
            items.push_back({static_cast<int64_t>(item.userId()), item.name(), item.callNumber(),
                             static_cast<int64_t>(entry.startTime), static_cast<int64_t>(entry.duration), entry.cost,
                             static_cast<int64_t>(entry.type)});
        }
    }
    return Mw::MainWindowIPC::serializeRecentsData(items);
}

void MainWindowIPCImplementation::_onAuthTokenRevoked()
{
    Mw::MainWindowIPCHooks& hooks = Mw::MainWindowIPCHooks::of(m_ctx);
    TKD::UiContext* ctx = &m_ctx;
    auto onClosed = [ctx] {
        TkdUserSession* session = TkdUserSession::current(*ctx);
        if (!session) return;
        Mw::MainWindowIPCHooks& h = Mw::MainWindowIPCHooks::of(*ctx);
        if (h.logout)
            h.logout(false);
        else
            session->logout(false);
    };
    if (hooks.showWarningDialog)
        hooks.showWarningDialog("You've been logged out from this device", "Logout", "OK", std::move(onClosed));
    else
        onClosed();
}

void MainWindowIPCImplementation::_changePersona(uint64_t personaUid, const QString& number)
{
    ZazClient* client = ZazClient::single(m_ctx);
    const std::shared_ptr<ZazPersona> persona = client ? client->findPersona(personaUid) : nullptr;
    const std::vector<TKD::Zaz::ZazPhoneNumberInfo> numbers =
        persona ? persona->numbers().numbers : std::vector<TKD::Zaz::ZazPhoneNumberInfo>{};
    TKD::OwnNumber found;
    if (!number.isEmpty()) {
        const QString e164 = TKD::Zaz::ZazPhoneNumberInfo::makeE164(number);
        for (const TKD::Zaz::ZazPhoneNumberInfo& n : numbers)
            if (n.e164 == e164) found = n;
    } else if (!numbers.empty()) {
        found = numbers.front();
    }
    if (TkdUserSession* session = TkdUserSession::current(m_ctx)) session->selectPersonaWithNumber(personaUid, found);
}

} // namespace Tallik::App
