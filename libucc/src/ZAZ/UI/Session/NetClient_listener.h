/*
 * Declares the point where session events enter the network side of the client model. Callbacks
 * that carry a channel can be matched to the persona resolver serving it, and the private helpers
 * use that channel to reach the resolver and hand it a task. A task's UI step runs later and on
 * another thread, so whatever a callback receives as a plain pointer or cursor has to be copied
 * into the task, or used up, before the callback returns. Each callback is an override, so its
 * signature must change together with the one in the base listener.
 */
#pragma once
// ZAZ::UI::ZAZListener: the client model's listener of the session. Never touches a UI object: each
// event becomes a resolver task, a change of a network-side info object, a function posted to a
// client's UI queue, or a call of another network-side component. Holds its NetClient.
// Thread: the session's network loop (the NetClient's loop).
#include "RefObj.h"
#include "ZAZ/ClientListener.h"

namespace ZAZ::UI {

class NetClient;
class ResolvTask;
class Resolver;

class ZAZListener : public ZAZ::Client::Listener {
public:
    // The listener shares ownership of this NetClient through m_netClient for its whole life.
    explicit ZAZListener(NetClient* netClient);
    ~ZAZListener() override;

    void zazRequestSent(uint32_t requestId) override;
    void zazRequestDone(uint32_t requestId) override;
    void zazServerTime(uint64_t timeStamp) override;
    void zazStateChanged(ConnectionState state) override;
    // Like the other RefObj arguments below, this is a non-const reference to a counted pointer:
    // to keep the object after the call, take a reference of your own.
    void zazError(RefObj::Ptr<Error>& error) override;
    void zazStorageInfo(const StorageConfig& config) override;
    void zazFlushTime(const uint64_t* flushTime, UCP::PKT::KVPacket* request) override;
    void zazUserData(uint32_t key, uint64_t stamp, const uint8_t* bytes, uint32_t count) override;
    // Carries a cookie but no channel, unlike the progress callbacks further down, so these
    // arguments alone do not select a resolver.
    void zazUserDataProgress(uint32_t cookie, ProgressStatus* result) override;
    void zazOnPersonalInvite(const PersonalInviteInfo* invite) override;
    void zazOnSelfInfo(uint64_t vip, bool ott) override;
    void zazOnSubChannelReady(uint32_t channel, uint64_t user, const std::string& token) override;
    void zazOnSessionReady(uint32_t channel, uint64_t channelUser) override;
    void zazOnCloseChat(uint32_t channel, uint64_t channelUser, const ChatID& chatId) override;
    void zazRosterItem(uint32_t channel, RefObj::Ptr<RosterContactInfo>& contact, bool sync) override;
    void zazRosterItemRemoved(uint32_t channel, RefObj::Ptr<RosterContactInfo>& contact) override;
    void zazContactStatus(uint32_t channel, uint64_t user, uint32_t locationId,
                          RefObj::Ptr<ContactStatus>& status) override;
    void zazContactOffline(uint32_t channel, uint64_t user, uint32_t locationId) override;
    void zazReserved() override;
    // The one session callback here that returns a value. The cursor comes by non-const reference,
    // so reading from it can move the caller's position.
    bool zazRosterGroup(uint32_t channel, uint64_t groupId, UCP::PKT::KVCursor& cursor) override;
    void zazUserInfo(uint32_t channel, uint64_t user, UCP::PKT::KVCursor& cursor) override;
    void zazContactInfo(uint32_t channel, UCP::PKT::KVPacket* packet) override;
    void zazSuggestedList(uint32_t channel, UCP::PKT::KVPacket* packet) override;
    void zazSubscriptionUpdate(uint64_t id, uint64_t version, UCP::PKT::KVPacket* packet) override;
    // Has no zaz prefix but overrides a base method like its neighbours; renaming it here alone
    // would not compile.
    void loadChatProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazStartRoomProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazRoomJoinProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazRoomKickProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazRoomLeaveProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazRoomSubjectProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazShareHistoryProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazRoomUpdated(uint32_t channel, const RoomUpdateRecord* update) override;
    void zazRoomJoined(uint32_t channel, const MembershipRecord* membership) override;
    void zazRoomKick(uint32_t channel, const MembershipRecord* membership) override;
    void zazChatGuestJoined(uint32_t channel, const GuestRecord* guest) override;
    void zazChatGuestLeave(uint32_t channel, const GuestRecord* guest) override;
    void zazChatMessageProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazConfInvProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazMessageUserDataProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) override;
    void zazNotification(uint32_t channel, RefObj::Ptr<ChatNotification>& notification) override;
    void zazChatMessage(uint32_t channel, RefObj::Ptr<ChatMessage>& message) override;
    void zazMessageUserData(uint32_t channel, RefObj::Ptr<MessageUserData>& data) override;
    void zazMRS(uint32_t channel, const ReadStatusRecord* status) override;
    void zazMDS(uint32_t channel, const DeliveryStatusRecord* status) override;
    void zazChatConfig(uint32_t channel, const UserChatID* chat, uint32_t config) override;
    void zazChatInfo(uint32_t channel, const UserChatID* chat, uint32_t value) override;
    void zazConfInvite(uint32_t channel, RefObj::Ptr<ConfInvite>& invite) override;
    void zazOnShareHisotry(uint32_t channel, UCP::PKT::BasePacket* packet, bool history, bool historyLoad) override;
    void zazOnPhoneNumberLookupResponse(const PhoneNumberLookupResponse* lookup) override;
    // cookie and historyKind are both uint32_t and adjacent, so swapping them compiles without a
    // warning.
    void zazHistoryProgress(uint32_t channel, uint32_t cookie, uint32_t historyKind, ProgressStatus* result) override;
    // Here the extra number follows result, while zazHistoryProgress has it before; keep the two
    // orders apart when editing both.
    void zazRecentChatsProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result, uint32_t value) override;
    void zazCallMessage(uint32_t channel, UCP::PKT::KVPacket* packet) override;
    void zazPhoneCall(uint32_t channel, UCP::PKT::KVPacket* packet) override;
    void zazMeetingEvent(uint32_t channel, UCP::PKT::KVPacket* packet) override;
    void zazEvent(uint32_t channel, UCP::PKT::KVPacket* packet) override;

private:
    bool alive() const;
    // Returns a reference, so a caller has no null case to test for.
    Resolver& resolverOf(uint32_t channel) const;
    // A task reaches a resolver with its creator's reference, which addTask and runTask take over;
    // do not use the task after handing it on.
    void queueOrRun(uint32_t channel, ResolvTask* task, bool sync);
    // The report is a borrowed pointer; RequestTrackerTask stores its own copy for the later UI
    // step.
    void queueTracker(uint32_t channel, uint32_t cookie, const ZAZ::ProgressStatus* result);

    // Counted reference: the NetClient cannot be destroyed while this listener exists.
    RefObj::Ptr<NetClient> m_netClient;
};

} // namespace ZAZ::UI
