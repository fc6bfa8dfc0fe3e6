#include "TKD/ModelWiring.h"

#include "TKD/RequestSeams.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdStartCallInfo.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPIWalletLoad.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazMessageHooks.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazRegularFileAttachment.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"

namespace TKD {

namespace {

using namespace Zaz;

std::shared_ptr<ZazClient> clientOf(UiContext& ctx)
{
    return ZazState::of(ctx).client();
}

std::shared_ptr<ZazPersona> selectedPersona(UiContext& ctx)
{
    return ZazState::of(ctx).selectedPersona();
}

// The name of user uid in the users list of persona (empty without one).
QString userName(const std::shared_ptr<ZazPersona>& persona, uint64_t uid)
{
    if (!persona || !persona->usersList()) return QString();
    std::shared_ptr<ZazUser> user = persona->usersList()->findUser(uid);
    return user ? user->name() : QString();
}

std::optional<ZazSendUser> sendUser(const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || contact->userId() == 0) return std::nullopt;
    return ZazSendUser{contact->userId(), contact->displayName(), contact->userInfo().userId != 0};
}

void wireClientParts(UiContext& ctx)
{
    ZazModelHooks& h = ZazModelHooks::of(ctx);
    h.usersList = [](UiContext& c, tkd_zaz_ul* handle) { return ZazUsersList::fromImpl(c, handle); };
    h.contactsList = [](UiContext& c, tkd_zaz_cnl* handle) { return ZazContactsList::fromImpl(c, handle); };
    h.chatsList = [](UiContext& c, tkd_zaz_chl* handle) { return ZazChatsList::create(c, handle); };
    h.phoneHistory = [](UiContext& c, tkd_zaz_ph* handle) { return ZazPhoneHistory::create(c, handle); };
    h.meetings = [](UiContext& c, tkd_zaz_mm* handle, uint64_t personaId) {
        return ZazMeetingsManager::create(c, handle, personaId);
    };
    h.phoneNumberManager = [](UiContext& c, tkd_zaz_pnm* handle) {
        return std::make_shared<ZazPhoneNumberManager>(c, handle);
    };

    h.loadRecent = [](ZazChatsList& list, int count) { list.loadRecent(count); };
    h.setSelected = [](ZazChatsList& list, bool on) { list.setSelected(on); };
    h.loadAssistantHistory = [](ZazChatsList& list, int count) {
        if (std::shared_ptr<ZazChat> chat = list.assistantChat()) chat->loadHistory(static_cast<uint32_t>(count));
    };
    h.chatWillRemoved = [](ZazChatsList& list, ZazChat& chat) { list.chatWillRemoved(chat.shared_from_this()); };
    // ZazState::selectChat schedules the one draft fix-up; the chat runs it.
    h.setEditorText = [](ZazChat& chat, const QString& text) { chat.setEditorText(text); };

    h.createFilter = [](ZazContactsList& list, int kind) { return list.createFilter(kind); };
    h.destroyFilter = [](ZazContactsFilter& filter) { filter.destroy(); };
    h.watchUsers = [](UiContext& c, std::function<void(tkd_zaz_user*)> fn) -> std::shared_ptr<void> {
        ZazUsersList::Listener listener = ZazUsersList::createListener(c, std::move(fn));
        return std::shared_ptr<void>(listener.get(),
                                     [&c, listener](void*) { ZazUsersList::removeListener(c, listener); });
    };

    h.findMeeting = [](ZazMeetingsManager& m, uint64_t meetingId) { return m.findById(meetingId); };
    h.findReadyForOwner = [](ZazMeetingsManager& m, uint64_t ownerId) { return m.findReadyForOwner(ownerId); };
    h.meetingId = [](ZazMeeting& m) { return m.meetingId(); };
    h.meetingHandle = [](ZazMeeting& m) { return m.handle(); };
    h.meetingStartCall = [](ZazMeeting& m) { m.startCall(); };

    h.subscriptions = [](UiContext& c, tkd_sl* handle, uint64_t subscriptionId) {
        return TkdSubscriptionList::create(c, handle, subscriptionId);
    };
    h.deviceSessions = [](UiContext& c, tkd_dsl* handle) { return TkdDeviceSessionList::create(c, handle); };
    h.revokeDevice = [](TkdDeviceSessionList& list, const QString& deviceId, std::function<void()> done) {
        list.revokeDevice(deviceId, [done = std::move(done)](const auto&) {
            if (done) done();
        });
    };
}

void wireChats(UiContext& ctx)
{
    ZazChatHooks& h = ctx.single<ZazChatHooks>();
    h.onNewUnreadChat = [&ctx](ZazChat& chat) {
        chat.owner()->onNewUnreadChat();
        TkdNotificationCenter::of(ctx).onNewUnreadChat();
    };
    h.onRemovedUnreadChat = [&ctx](ZazChat& chat) {
        chat.owner()->onRemovedUnreadChat();
        TkdNotificationCenter::of(ctx).onRemovedUnreadChat();
    };
    h.findPersona = [&ctx](uint64_t uid) -> std::shared_ptr<ZazPersona> {
        const std::shared_ptr<ZazClient> client = clientOf(ctx);
        return client ? client->findPersona(uid) : nullptr;
    };
    h.selectedChat = [&ctx] { return ZazState::of(ctx).selectedChat(); };
    h.clearSelection = [&ctx] { ZazState::of(ctx).selectChat(nullptr); };
    h.chatNotifications = [&ctx] { return TkdAppConfig::of(ctx).notifications.chatNotifications(); };
    h.userDisplayName = [&ctx](uint64_t myUid, uint64_t uid) {
        const std::shared_ptr<ZazClient> client = clientOf(ctx);
        return client ? userName(client->findPersona(myUid), uid) : QString();
    };
    h.assistantName = [&ctx] { return ZazUsersList::tallikAssistant(ctx)->name(); };
    h.groupDisplayName = [&ctx](uint64_t groupId) {
        const std::shared_ptr<ZazPersona> persona = selectedPersona(ctx);
        if (!persona || !persona->usersList()) return QString();
        return persona->usersList()->groupInfo(groupId).info.displayName();
    };
    h.contactForNumber = [&ctx](const QString& number) -> std::optional<ZazSendUser> {
        const std::shared_ptr<ZazPersona> persona = selectedPersona(ctx);
        if (!persona || !persona->contactsList()) return std::nullopt;
        return sendUser(persona->contactsList()->findForNumber(number));
    };
    h.contactForUser = [&ctx](uint64_t uid) -> std::optional<ZazSendUser> {
        const std::shared_ptr<ZazPersona> persona = selectedPersona(ctx);
        if (!persona || !persona->contactsList()) return std::nullopt;
        return sendUser(persona->contactsList()->needForUser(uid));
    };
    h.numberLookup = [&ctx](const QString& number) -> std::optional<uint64_t> {
        const std::shared_ptr<ZazClient> client = clientOf(ctx);
        if (!client || !client->handle()) return uint64_t(0);
        const ZazNLCEntry entry = client->nlcEntry(number);
        if (!entry.loaded) return std::nullopt;
        return entry.userId;
    };
    h.sharedContactInfo = [](const std::shared_ptr<ZazContact>& contact) {
        ZazSharedContactInfo out;
        if (!contact) return out;
        const ZazContactInfo& info = contact->info();
        out.uid = contact->userId();
        out.name = contact->displayName().isEmpty() ? info.displayName() : contact->displayName();
        if (!info.phoneNumbers.empty()) {
            const ZazPhoneNumberInfo& n = info.phoneNumbers.front();
            out.firstE164 = n.e164.isEmpty() ? ZazPhoneNumberInfo::makeE164(n.raw) : n.e164;
        }
        return out;
    };
    h.regularFileAttachment = [&ctx](const QString& path) -> std::shared_ptr<ZazSendAttachmentInfo> {
        return std::make_shared<ZazRegularFileAttachment>(ctx, path);
    };
}

void wireMessages(UiContext& ctx)
{
    ZazMessageHooks& h = ctx.single<ZazMessageHooks>();
    h.clientHandle = [&ctx]() -> tkd_zaz_cli* {
        const std::shared_ptr<ZazClient> client = clientOf(ctx);
        return client ? client->handle() : nullptr;
    };
    h.selectedChatMyUID = [&ctx]() -> uint64_t {
        const std::shared_ptr<ZazChat>& chat = ZazState::of(ctx).selectedChat();
        return chat ? chat->myUID() : 0;
    };
    h.findUserName = [&ctx](uint64_t uid) { return userName(selectedPersona(ctx), uid); };
}

// The call list of the window's running user session, or null.
std::shared_ptr<TkdCSListImpl> sessionCalls(UiContext& ctx)
{
    TkdUserSession* session = TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TkdCSListImpl>(session->csList()) : nullptr;
}

void wireMeetings(UiContext& ctx)
{
    ZazMeetingsHooks& h = ctx.single<ZazMeetingsHooks>();
    h.callOnBridge = [&ctx](uint64_t bridgeId, bool markHost) {
        const std::shared_ptr<TkdCSListImpl> list = sessionCalls(ctx);
        const TkdCallSessionImplPtr call = list ? list->findCallForBridge(bridgeId) : nullptr;
        if (!call) return false;
        if (markHost) call->markAsHostCall();
        return true;
    };
    h.hasUserSession = [&ctx] { return TkdUserSession::current(ctx) != nullptr; };
    h.joinCallOnBridge = [&ctx](uint64_t bridgeId) {
        const std::shared_ptr<TkdCSListImpl> list = sessionCalls(ctx);
        const TkdCallSessionImplPtr call = list ? list->findCallForBridge(bridgeId) : nullptr;
        if (!call) return false;
        call->accept();
        TkdUserSession::current(ctx)->takeMeetingCall(call);
        return true;
    };
    h.setGroupLock = [&ctx](uint64_t groupId, const QString& title, bool locked) {
        if (const std::shared_ptr<TkdCSListImpl> list = sessionCalls(ctx))
            list->hostLobby().setGroupLock(groupId, title, locked);
    };
    h.onNewMeetingAlert = [&ctx](uint64_t personaId) { TkdNotificationCenter::of(ctx).onNewMeetingAlert(personaId); };
    h.onMeetingAlertRemoved = [&ctx](uint64_t personaId) {
        TkdNotificationCenter::of(ctx).onMeetingAlertRemoved(personaId);
    };
    h.onNewPhoneHistoryAlert = [&ctx](uint64_t uid) { TkdNotificationCenter::of(ctx).onNewPhoneHistoryAlert(uid); };
    h.onPhoneHistoryAlertRemoved = [&ctx](uint64_t uid) {
        TkdNotificationCenter::of(ctx).onPhoneHistoryAlertRemoved(uid);
    };
    h.startOutCall = [&ctx](const ZazMeetingOutCall& call) {
        TkdUserSession* session = TkdUserSession::current(ctx);
        if (!session) return;
        TkdStartCallInfo info;
        info.toUID = call.calleeUid;
        // The call target is dialled, never shown: display, name and avatar stay empty.
        info.toNumberValue = call.calleeNumber;
        info.isMeet = call.isMeeting;
        info.withVideo = call.video;
        info.meetingId = call.meetingId;
        session->startOutCall(info);
    };
}

void wireRequests(UiContext& ctx)
{
    RequestHooks& h = ctx.single<RequestHooks>();
    h.netClient = [&ctx] { return ZazClient::netClientFor(ctx); };
    h.onTopUpRequestCompleted = [&ctx](uint64_t cents) {
        TkdWallet::instance(ctx).onTopUpRequestCompleted(static_cast<int64_t>(cents));
    };
    h.onSetAutoTopupRequestCompleted = [&ctx](uint64_t amount) {
        TkdWallet::instance(ctx).onSetAutoTopupRequestCompleted(static_cast<int32_t>(amount));
    };
    h.onCreaditCardDelRequestCompleted = [&ctx] { TkdWallet::instance(ctx).onCreaditCardDelRequestCompleted(); };
    h.deviceId = [&ctx] { return TkdAppConfig::of(ctx).identity.deviceId(); };

    TkdWallet::instance(ctx).setLoader([](UiContext& c, TkdWallet::Done done, TkdWallet::Failed failed) {
        // The live-request registry holds the request until its one callback.
        std::shared_ptr<Api::ZazAPIWalletLoad> request = Api::ZazAPIWalletLoad::create(c);
        if (!request->handle()) {
            // No native request (no client yet): no callback would ever come; fail now so the
            // wallet's retry runs.
            failed(1, 0, QStringLiteral("No connection"));
            return;
        }
        std::weak_ptr<Api::ZazAPIWalletLoad> weak = request;
        request->startRequest(
            [weak, done = std::move(done)] {
                if (const auto r = weak.lock())
                    done(TkdWalletValues{r->balance(), r->value1(), r->autoTopUpAmount(), r->card()});
            },
            [failed = std::move(failed)](const Api::ZazError& e) {
                failed(e.type, int32_t(e.code), e.mess.value_or(QString()));
            });
    });

    if (ctx.windowId() == 1) TkdMainRequests::of(ctx).install();
}

} // namespace

void wireModels(UiContext& ctx)
{
    wireClientParts(ctx);
    wireChats(ctx);
    wireMessages(ctx);
    wireMeetings(ctx);
    wireRequests(ctx);
}

} // namespace TKD
