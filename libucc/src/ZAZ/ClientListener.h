/*
 * Declares the callbacks through which session code pushes its results outward; control runs from
 * a processed packet or finished request into one call here. Pure operations must be implemented
 * by a concrete listener, while the others have a base version and may be left alone. Three kinds
 * of argument need different care. Objects passed as RefObj::Ptr can be kept by copying the Ptr,
 * plain records must be copied field by field, and packets or cursors must be read before
 * returning. Progress calls carry the cookie that the request returned, which is how a result
 * finds its request.
 */
#pragma once
// ZAZ::Client::Listener: the one interface through which a chat session reports to its owner:
// state changes, errors, server events and request progress. The client core owns it and calls
// release() once, from its destructor. Every operation is called on the client's network loop,
// one at a time, never under the client lock; records and packets are valid during the call only.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/Client.h"
#include "ZAZ/ConnectionState.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {
class BasePacket;
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ {

class ChatMessage;
class ChatNotification;
class ConfInvite;
class ContactStatus;
class Error;
class MessageUserData;
class RosterContactInfo;
struct DeliveryStatusRecord;
struct GuestRecord;
struct MembershipRecord;
struct PersonalInviteInfo;
struct PhoneNumberLookupResponse;
struct ProgressStatus;
struct ReadStatusRecord;
struct RoomUpdateRecord;
struct StorageConfig;

// Nested in Client but defined outside it, so Client.h has to be included for its declaration of
// Listener; the other ZAZ types above are used only by pointer or reference and need no full
// definition.
class Client::Listener {
public:
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    virtual ~Listener();
    // Runs while the client is being destroyed, so an override must not start new requests on that
    // client.
    virtual void release();

    virtual void zazRequestSent(uint32_t requestId);
    virtual void zazRequestDone(uint32_t requestId);
    virtual void zazServerTime(uint64_t timeStamp);
    // Requests can be sent only once Established has been reported; a listener that queues work
    // should hold it until then.
    virtual void zazStateChanged(ConnectionState state) = 0;
    virtual void zazError(RefObj::Ptr<Error>& error) = 0;
    virtual void zazStorageInfo(const StorageConfig& config);
    virtual void zazFlushTime(const uint64_t* flushTime, UCP::PKT::KVPacket* request);
    virtual void zazUserData(uint32_t key, uint64_t stamp, const uint8_t* bytes, uint32_t count) = 0;
    virtual void zazUserDataProgress(uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazOnPersonalInvite(const PersonalInviteInfo* invite) = 0;
    virtual void zazOnSelfInfo(uint64_t vip, bool ott);
    virtual void zazOnSubChannelReady(uint32_t channel, uint64_t user, const std::string& token);
    virtual void zazOnSessionReady(uint32_t channel, uint64_t channelUser);
    virtual void zazOnCloseChat(uint32_t channel, uint64_t channelUser, const ChatID& chatId);
    // The contact's userId is never 0 here, since such items are dropped while the packet is read.
    // Its groupId is the last group id read before it in the packet, or 0 if none came first.
    virtual void zazRosterItem(uint32_t channel, RefObj::Ptr<RosterContactInfo>& contact, bool sync);
    virtual void zazRosterItemRemoved(uint32_t channel, RefObj::Ptr<RosterContactInfo>& contact);
    // Describes one location, not the user as a whole. ContactStatusManager keeps such statuses by
    // location id and picks the one to show.
    virtual void zazContactStatus(uint32_t channel, uint64_t user, uint32_t locationId,
                                  RefObj::Ptr<ContactStatus>& status);
    // Ends a single location; the user may still be present at others, so this alone does not make
    // the contact offline.
    virtual void zazContactOffline(uint32_t channel, uint64_t user, uint32_t locationId);
    // No event uses this slot.
    virtual void zazReserved();
    // True when the listener consumed the group's entries.
    virtual bool zazRosterGroup(uint32_t channel, uint64_t groupId, UCP::PKT::KVCursor& cursor);
    virtual void zazUserInfo(uint32_t channel, uint64_t user, UCP::PKT::KVCursor& cursor);
    virtual void zazContactInfo(uint32_t channel, UCP::PKT::KVPacket* packet);
    virtual void zazSuggestedList(uint32_t channel, UCP::PKT::KVPacket* packet);
    virtual void zazSubscriptionUpdate(uint64_t id, uint64_t version, UCP::PKT::KVPacket* packet);
    virtual void loadChatProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazStartRoomProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazRoomJoinProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazRoomKickProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazRoomLeaveProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazRoomSubjectProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazShareHistoryProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result);
    virtual void zazRoomUpdated(uint32_t channel, const RoomUpdateRecord* update) = 0;
    // For a live join the session's room, if found, has been offered the change before this call.
    // Events from history arrive here too, with history set to 1, and must not be taken as a
    // change to the current members. The record is a local variable of the caller, so a kept
    // pointer would dangle.
    virtual void zazRoomJoined(uint32_t channel, const MembershipRecord* membership) = 0;
    // Receives both kicks and voluntary leaves. A leave has actor equal to member, which is the
    // only sign in the record that tells the two apart.
    virtual void zazRoomKick(uint32_t channel, const MembershipRecord* membership) = 0;
    virtual void zazChatGuestJoined(uint32_t channel, const GuestRecord* guest) = 0;
    virtual void zazChatGuestLeave(uint32_t channel, const GuestRecord* guest) = 0;
    virtual void zazChatMessageProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazConfInvProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazMessageUserDataProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result) = 0;
    virtual void zazNotification(uint32_t channel, RefObj::Ptr<ChatNotification>& notification) = 0;
    // Each delivered packet gets a newly made message object, so keeping a reference does not tie
    // it to a later message.
    virtual void zazChatMessage(uint32_t channel, RefObj::Ptr<ChatMessage>& message) = 0;
    virtual void zazMessageUserData(uint32_t channel, RefObj::Ptr<MessageUserData>& data) = 0;
    virtual void zazMRS(uint32_t channel, const ReadStatusRecord* status) = 0;
    virtual void zazMDS(uint32_t channel, const DeliveryStatusRecord* status) = 0;
    virtual void zazChatConfig(uint32_t channel, const UserChatID* chat, uint32_t config) = 0;
    virtual void zazChatInfo(uint32_t channel, const UserChatID* chat, uint32_t value) = 0;
    virtual void zazConfInvite(uint32_t channel, RefObj::Ptr<ConfInvite>& invite) = 0;
    // Hands over the packet itself instead of a record: whatever is needed later has to be
    // extracted during the call.
    virtual void zazOnShareHisotry(uint32_t channel, UCP::PKT::BasePacket* packet, bool history, bool historyLoad);
    virtual void zazOnPhoneNumberLookupResponse(const PhoneNumberLookupResponse* lookup) = 0;
    virtual void zazHistoryProgress(uint32_t channel, uint32_t cookie, uint32_t historyKind,
                                    ProgressStatus* result) = 0;
    virtual void zazRecentChatsProgress(uint32_t channel, uint32_t cookie, ProgressStatus* result, uint32_t value) = 0;
    virtual void zazCallMessage(uint32_t channel, UCP::PKT::KVPacket* packet);
    virtual void zazPhoneCall(uint32_t channel, UCP::PKT::KVPacket* packet);
    virtual void zazMeetingEvent(uint32_t channel, UCP::PKT::KVPacket* packet);
    virtual void zazEvent(uint32_t channel, UCP::PKT::KVPacket* packet);
};

} // namespace ZAZ
