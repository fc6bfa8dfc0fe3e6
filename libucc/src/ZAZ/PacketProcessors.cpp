/*
 * Routes each received packet to the code for its type and turns it into a listener event, a
 * change of client state or both. At start-up, registerPacketProcessors enters one common function
 * in the protocol's table for the types handled here; that function finds the client and calls
 * processPacket, whose switch picks the handler. Most handlers copy the packet's fields into a
 * record on the stack or a counted object and pass it to the listener. Where a chat object is
 * kept, it is updated before the listener hears of the change. Unsupported types and commands are
 * logged and dropped.
 */
#include "ZAZ/PacketProcessors.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "UCP/BaseProtocol.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/ChatConfig.h"
#include "UCP/PKT/ChatInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/NotifyMessage.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/PersonalNotification.h"
#include "UCP/PKT/PhoneCall.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/RosterItems.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/SubChannel.h"
#include "UCP/PKT/UserData.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/MessageUserData.h"
#include "ZAZ/Protocol.h"
#include "UCP/Key.h"
#include "Utils/SOM.h"

#include <mutex>

namespace ZAZ {

namespace {

using namespace UCP::PKT;

// The cast is unchecked. It holds only because processPacket calls it inside the case that has
// just matched T::kType.
template <class T>
T& as(BasePacket* p)
{
    return *static_cast<T*>(p);
}

// Joins the chat ID at offset 16 with the user that the packet's channel stands for. The same chat
// received on the channels of two users therefore gives two different keys. Use it only for packet
// types that hold their chat ID at that offset.
UserChatID chatKey(ClientImpl& client, const BasePacket& p)
{
    return UserChatID(p.chatIDAt(16), client.uidForChannel(p.channel()));
}

// Takes over the server's time from every ping, and answers only when asked to. The answer is the
// received packet itself, with its flags changed, so it carries the same server time back.
void onPing(UCP::BaseProtocol* protocol, ClientImpl& client, Ping& p)
{
    const uint64_t time = p.serverTime();
    // The upper 32 bits are printed first, then the lower 32: 0x0000000500000002 is logged as 5.2.
    LOG_DBG("Ping time: %u.%u", static_cast<uint32_t>(time >> 32), static_cast<uint32_t>(time));
    client.setServerTime(time);
    if ((p.pingFlags() & Ping::AnswerRequested) == 0) return;
    p.setPingFlags(Ping::Answer);
    // There may be no protocol or no stream; the time has been taken over by then and only the
    // answer is omitted.
    ASIO::IOStream* stream = protocol ? protocol->stream() : nullptr;
    if (!stream) return;
    // The stream gets a reference of its own for sending, apart from the one the caller holds on
    // the packet.
    p.addRef();
    stream->sendBuffer(&p);
}

void onContactStatus(ClientImpl& client, ClientStatus& p)
{
    auto status = makeRef<ContactStatus>();
    status->priority = p.priority();
    status->type = p.statusType();
    status->extraValue = p.extraValue();
    ClientStatus::Texts texts = p.read();
    status->typeName = std::move(texts.typeName);
    status->text = std::move(texts.text);
    // Status packets about the account's own user are not passed on as those of a contact.
    if (p.userId() == client.myUID()) {
        LOG_DBG("Skip self contact status ...");
        return;
    }
    client.listener().zazContactStatus(p.channel(), p.userId(), p.locationId(), status);
}

void onClientOff(ClientImpl& client, ClientOff& p)
{
    if (p.userId() == client.myUID()) {
        LOG_DBG("Skip self ClientOff ...");
        return;
    }
    client.listener().zazContactOffline(p.channel(), p.userId(), p.locationId());
}

// Unlike onRoomUpdate, this asks for the chat with needGroupChat and reports nothing if there is
// no chat or applyLaunch turns the packet down.
void onRoomLaunch(ClientImpl& client, RoomLaunch& p)
{
    RefObj::Ptr<GroupChatImpl> chat =
        client.chatManager().needGroupChat(chatKey(client, p), p.channel(), p.chatIndex());
    if (!chat || !chat->applyLaunch(p)) return;
    RoomUpdateRecord update;
    update.chat = chat->key();
    // The subject is taken from the chat, not the packet, so it must be read after applyLaunch has
    // run.
    update.subject = chat->subject();
    update.value = p.roomValue();
    update.timeStamp = p.roomVersion();
    client.listener().zazRoomUpdated(p.channel(), &update);
}

void onRoomUpdate(ClientImpl& client, RoomUpdate& p)
{
    RoomUpdateRecord update;
    update.chat = chatKey(client, p);
    update.value = p.roomValue();
    update.timeStamp = p.roomVersion();
    RoomUpdate::Texts texts = p.read();
    update.subject = std::move(texts.subject);
    update.textTwo = std::move(texts.info);
    // Only a chat that is already known is updated. The listener is told in either case, and after
    // the update, so a chat object it looks at already shows the new subject.
    if (auto chat = client.chatManager().findGroupChat(update.chat))
        chat->applyUpdate(update.timeStamp, update.subject, update.textTwo);
    client.listener().zazRoomUpdated(p.channel(), &update);
}

void onNotification(ClientImpl& client, NotifyMessage& p)
{
    UCP::ChatMessageInfo info;
    info.read(p);
    auto n = makeRef<ChatNotification>();
    n->readBase(p, info, client.uidForChannel(p.channel()));
    client.listener().zazNotification(p.channel(), n);
}

void onConfInvite(ClientImpl& client, CnfInvite& p)
{
    auto invite = makeRef<ConfInvite>();
    invite->key = chatKey(client, p);
    invite->inviterId = p.inviterId();
    // True when the account's own user sent the invitation.
    invite->own = invite->inviterId == client.myUID();
    invite->stateMark = p.hasFlag(CnfInvite::kStateMark);
    invite->confValueOne = p.confValueOne();
    invite->confValueTwo = p.confValueTwo();
    invite->mark = p.mark() != 0;
    UCP::ConfInviteInfo info;
    info.read(p);
    // The texts can be moved because info is a local copy that ends with this function.
    invite->textOne = std::move(info.textOne);
    invite->textTwo = std::move(info.textTwo);
    invite->textThree = std::move(info.textThree);
    invite->textFour = std::move(info.textFour);
    invite->referencedChat = info.chat;
    invite->value = info.value;
    client.listener().zazConfInvite(p.channel(), invite);
}

// One packet type covers both arrival and departure, told apart by the kLeft flag. The record is
// filled the same way for both, and the flag picks the chat method and the listener event.
void onGuest(ClientImpl& client, GuestJoined& p)
{
    GuestRecord guest;
    guest.chat = chatKey(client, p);
    guest.guest = p.guestId();
    guest.info.read(p);
    guest.value = p.eventValue();
    guest.history = p.hasFlag(BasePacket::History) ? 1 : 0;
    const bool left = p.hasFlag(GuestJoined::kLeft);
    // An unknown chat is not created for a guest event; the listener still receives it.
    if (auto chat = client.chatManager().findChat(guest.chat)) {
        if (left)
            chat->applyGuestLeft(guest);
        else
            chat->applyGuestJoined(guest);
    }
    if (left)
        client.listener().zazChatGuestLeave(p.channel(), &guest);
    else
        client.listener().zazChatGuestJoined(p.channel(), &guest);
}

// Passes the read mark on without touching a chat object; the listener gets the chat, the reader
// and both time stamps.
void onReadStatus(ClientImpl& client, MessageReadStatus& p)
{
    ReadStatusRecord status;
    status.chat = chatKey(client, p);
    status.reader = p.readerId();
    status.timeStampOne = p.timestamp();
    status.timeStampTwo = p.timestamp2();
    client.listener().zazMRS(p.channel(), &status);
}

void onUserData(ClientImpl& client, UserData& p)
{
    // The stamp is stored first, so it is already current when the listener is called.
    client.setUserDataStamp(p.refId(), p.value());
    client.listener().zazUserData(p.refId(), p.value(), p.payload(), p.payloadLength());
}

// Both namespaces have a MessageUserData. Inside ZAZ the plain name finds ZAZ's own class, in
// spite of the using directive, so the packet class must be written out in full.
void onMessageUserData(ClientImpl& client, UCP::PKT::MessageUserData& p)
{
    auto data = makeRef<ZAZ::MessageUserData>();
    data->key = chatKey(client, p);
    data->timeStamp = p.timestamp();
    data->text = p.read();
    client.listener().zazMessageUserData(p.channel(), data);
}

void onPersonalNotification(ClientImpl& client, PersonalNotification& p)
{
    // Only type 1, the invitation, is understood. The check comes first because the entries below
    // are read with that type's meaning.
    if (p.notificationType() != 1) {
        LOG_PNC("ZAZ::Protocol unsuported personal notification type %u", p.notificationType());
        return;
    }
    PersonalInviteInfo invite;
    invite.valueOne = p.valueOne();
    invite.valueTwo = p.valueTwo();
    // Entries may come in any order; if a key appears twice, the later value replaces the earlier
    // one.
    for (KVCursor c(p); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 40: c.copyString(invite.textOne); break;
        case UCP::Key::Status: invite.numberTwo = c.getU32(); break;
        case 47: invite.numberOne = c.getU32(); break;
        case 48: c.copyString(invite.textTwo); break;
        default: LOG_PNC("ZAZ skip KV entry 0x%08X in PersonalNotification (invite)", c.key()); break;
        }
    }
    client.listener().zazOnPersonalInvite(&invite);
}

void onChatConfig(ClientImpl& client, ChatConfig& p)
{
    // Only the two lowest bits count, and both must be set: a mode of 7 passes as 3, while 5 gives
    // 1 and is dropped without an event.
    const uint32_t mode = p.mode() & 3;
    if (mode != 3) {
        LOG_PNC("Unsuported CF mode %u in ChatConfig packet", mode);
        return;
    }
    const UserChatID key = chatKey(client, p);
    client.listener().zazChatConfig(p.channel(), &key, p.configValue());
}

void onChatInfo(ClientImpl& client, ChatInfo& p)
{
    const UserChatID key = chatKey(client, p);
    client.listener().zazChatInfo(p.channel(), &key, p.infoValue());
}

void onDeliveryStatus(ClientImpl& client, MessageDeliveryStatus& p)
{
    DeliveryStatusRecord status;
    status.chat = chatKey(client, p);
    status.timeStampOne = p.timestampOne();
    status.timeStampTwo = p.timestampTwo();
    MessageDeliveryStatus::Texts texts = p.read();
    status.textFive = std::move(texts.five);
    status.textSix = std::move(texts.six);
    client.listener().zazMDS(p.channel(), &status);
}

// The answer to a phone number lookup arrives under the request's own packet type. Its entries are
// copied by key, and a key that is absent leaves the record's field at its initial value.
void onLookup(ClientImpl& client, LookupRequest& p)
{
    PhoneNumberLookupResponse lookup;
    for (KVCursor c(p); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case UCP::Key::UserId: lookup.userId = c.getU64(); break;
        case UCP::Key::PhoneNumber: c.copyString(lookup.textOne); break;
        case 72: c.copyString(lookup.textTwo); break;
        case 73: c.copyString(lookup.textThree); break;
        case 74: c.copyString(lookup.textFour); break;
        default: LOG_PNC("ZAZ:: unknown entry 0x%08X in LookupRequest", c.key()); break;
        }
    }
    client.listener().zazOnPhoneNumberLookupResponse(&lookup);
}

// The object kind selects the case, and each kind accepts exactly one command: 5 for kind 2, 4 for
// kind 4, and 3 for kinds 7 and 1. Other pairs are logged and ignored.
void onObjectInfo(ClientImpl& client, ObjectInfo& p)
{
    Client::Listener& l = client.listener();
    const uint32_t channel = p.channel();
    const uint32_t command = p.command();
    switch (p.objectKind()) {
    case 2:
        if (command == 5)
            l.zazOnSessionReady(channel, client.uidForChannel(channel));
        else
            LOG_PNC("ZAZ:: ignore session object command %u", command);
        break;
    case 4:
        // This packet holds its chat ID at offset 24, so chatKey, which reads offset 16, can't be
        // used here.
        if (command == 4)
            l.zazOnCloseChat(channel, client.uidForChannel(channel), p.chatIDAt(24));
        else
            LOG_PNC("ZAZ:: ignore chat object command %u", command);
        break;
    case 7:
        if (command == 3)
            l.zazSubscriptionUpdate(p.objectId(), p.secondValue(), &p);
        else
            LOG_PNC("ZAZ:: ignore subscription object command %u", command);
        break;
    case 1: {
        if (command != 3) {
            LOG_PNC("ZAZ:: ignore object info command %u", command);
            break;
        }
        const uint64_t user = p.objectId();
        KVCursor c(p);
        // For another user the cursor is handed over unread and the listener walks the entries
        // itself. Only the account's own entries are decoded below.
        if (user != client.myUID()) {
            l.zazUserInfo(channel, user, c);
            break;
        }
        uint64_t vip = 0;
        bool ott = false;
        for (; c.hasEntry(); c.next()) {
            switch (c.id()) {
            case 78: vip = c.getU64(); break;
            // Only the lowest bit counts: 3 gives true, 2 gives false.
            case 79: ott = (c.getU32() & 1) != 0; break;
            default: LOG_PNC("ZAZ:: skip entry %08X in object info", c.key()); break;
            }
        }
        // Reported even if neither entry was present, then with 0 and false.
        l.zazOnSelfInfo(vip, ott);
        break;
    }
    default: LOG_PNC("ZAZ:: ignore object info for object type %u", static_cast<uint32_t>(p.objectKind())); break;
    }
}

// Command 1 ties a channel index to a user, with the text of entry 106, and command 2 undoes it.
// Later packets depend on this, since chatKey and several handlers ask the client which user a
// channel belongs to.
void onSubChannel(ClientImpl& client, SubChannel& p)
{
    switch (p.command()) {
    case 1: client.assignChannel(p.channelIndex(), p.userId(), p.getString(106).str()); break;
    case 2: client.unassignChannel(p.channelIndex(), p.userId()); break;
    default: LOG_PNC("ZAZ:: SubChannel command %u not supported", static_cast<uint32_t>(p.command())); break;
    }
}

// Both supported commands give the listener the packet itself, not a record, so it reads the
// contact entries on its own.
void onContactCmd(ClientImpl& client, ContactCmd& p)
{
    switch (p.command()) {
    case 4: client.listener().zazContactInfo(p.channel(), &p); break;
    case 12: client.listener().zazSuggestedList(p.channel(), &p); break;
    default: LOG_PNC("ZAZ:: unsuported contact command %u", static_cast<uint32_t>(p.command())); break;
    }
}

void onCallMessage(ClientImpl& client, CallMessage& p)
{
    // Other call commands are logged and never reach the listener.
    if (p.command() != 5) {
        LOG_PNC("ZAZ:: unsuported call message %u", static_cast<uint32_t>(p.command()));
        return;
    }
    client.listener().zazCallMessage(p.channel(), &p);
}

// Adapter for the processor table, whose functions receive only the protocol and the packet. It
// gets the client from the protocol and leaves the choice by type to processPacket.
void registered(UCP::BaseProtocol* protocol, BasePacket* packet)
{
    // The table belongs to the chat session: every UCP connection speaks ZAZ::Protocol.
    ClientImpl* client = static_cast<ZAZ::Protocol*>(protocol)->client();
    processPacket(protocol, *client, packet);
}

// The fold expression stores one create function per listed type, each at the index of its kType.
template <class... T>
void storeFactories()
{
    ((UCP::BaseProtocol::factories[T::kType] = &T::create), ...);
}

} // namespace

// The type number decides both the handler and the class the packet is cast to, so each case must
// name the same class twice. Only the ping handler uses the protocol, and it accepts null. Types
// that also occur in history answers go to the deliver methods shared with HistoryRequest, here
// with the history arguments false.
void processPacket(UCP::BaseProtocol* protocol, ClientImpl& client, BasePacket* packet)
{
    switch (packet->type()) {
    case Ping::kType: onPing(protocol, client, as<Ping>(packet)); break;
    case ClientStatus::kType: onContactStatus(client, as<ClientStatus>(packet)); break;
    case ClientOff::kType: onClientOff(client, as<ClientOff>(packet)); break;
    case RosterItems::kType: client.loadRosterItems(&as<RosterItems>(packet), false); break;
    case RoomLaunch::kType: onRoomLaunch(client, as<RoomLaunch>(packet)); break;
    case RoomJoin::kType: client.deliverRoomJoin(&as<RoomJoin>(packet), false); break;
    case RoomKick::kType: client.deliverRoomKick(&as<RoomKick>(packet), false); break;
    case RoomLeave::kType: client.deliverRoomLeave(&as<RoomLeave>(packet), false); break;
    case RoomUpdate::kType: onRoomUpdate(client, as<RoomUpdate>(packet)); break;
    // Cookie 0 stands for no request: this message arrived on its own and not as part of a history
    // answer.
    case UCP::PKT::ChatMessage::kType: client.deliverChatMessage(&as<UCP::PKT::ChatMessage>(packet), 0, false); break;
    case NotifyMessage::kType: onNotification(client, as<NotifyMessage>(packet)); break;
    case CnfInvite::kType: onConfInvite(client, as<CnfInvite>(packet)); break;
    case GuestJoined::kType: onGuest(client, as<GuestJoined>(packet)); break;
    case MessageReadStatus::kType: onReadStatus(client, as<MessageReadStatus>(packet)); break;
    case UserData::kType: onUserData(client, as<UserData>(packet)); break;
    case UCP::PKT::MessageUserData::kType: onMessageUserData(client, as<UCP::PKT::MessageUserData>(packet)); break;
    case PersonalNotification::kType: onPersonalNotification(client, as<PersonalNotification>(packet)); break;
    case ChatConfig::kType: onChatConfig(client, as<ChatConfig>(packet)); break;
    case ChatInfo::kType: onChatInfo(client, as<ChatInfo>(packet)); break;
    case MessageDeliveryStatus::kType: onDeliveryStatus(client, as<MessageDeliveryStatus>(packet)); break;
    case LookupRequest::kType: onLookup(client, as<LookupRequest>(packet)); break;
    case ObjectInfo::kType: onObjectInfo(client, as<ObjectInfo>(packet)); break;
    case SubChannel::kType: onSubChannel(client, as<SubChannel>(packet)); break;
    case ContactCmd::kType: onContactCmd(client, as<ContactCmd>(packet)); break;
    case CallMessage::kType: onCallMessage(client, as<CallMessage>(packet)); break;
    case PhoneCall::kType: client.listener().zazPhoneCall(packet->channel(), &as<PhoneCall>(packet)); break;
    case ShareHistory::kType: client.deliverShareHistory(&as<ShareHistory>(packet), false, false); break;
    case MeetingPacket::kType: client.listener().zazMeetingEvent(packet->channel(), &as<MeetingPacket>(packet)); break;
    case EventPacket::kType: client.listener().zazEvent(packet->channel(), &as<EventPacket>(packet)); break;
    // Reached by a type that is in the table, or is passed in directly, but has no case above.
    default: LOG_PNC("ZAZ:: no processor for packet type %u", packet->type()); break;
    }
}

void registerPacketProcessors()
{
    // The tables are static members shared by all protocols. call_once makes repeated or
    // simultaneous calls harmless: one fills the tables, and the others return after it is done.
    static std::once_flag once;
    std::call_once(once, [] {
        // Factories are stored here for these six types only, while the list below names every
        // type that processPacket handles, these six included.
        storeFactories<ClientOff, RosterItems, GuestJoined, ChatInfo, ObjectInfo, ContactCmd>();
        // Keep this list in step with the cases of processPacket. A type listed here without a
        // case ends in the log line of the default branch, and a case whose type is missing here
        // is not reached through this registration.
        const uint32_t types[] = {Ping::kType,
                                  ClientStatus::kType,
                                  ClientOff::kType,
                                  RosterItems::kType,
                                  RoomLaunch::kType,
                                  RoomJoin::kType,
                                  RoomKick::kType,
                                  RoomLeave::kType,
                                  RoomUpdate::kType,
                                  UCP::PKT::ChatMessage::kType,
                                  NotifyMessage::kType,
                                  CnfInvite::kType,
                                  GuestJoined::kType,
                                  MessageReadStatus::kType,
                                  UserData::kType,
                                  UCP::PKT::MessageUserData::kType,
                                  PersonalNotification::kType,
                                  ChatConfig::kType,
                                  ChatInfo::kType,
                                  MessageDeliveryStatus::kType,
                                  LookupRequest::kType,
                                  ObjectInfo::kType,
                                  SubChannel::kType,
                                  ContactCmd::kType,
                                  CallMessage::kType,
                                  PhoneCall::kType,
                                  ShareHistory::kType,
                                  MeetingPacket::kType,
                                  EventPacket::kType};
        // Every type gets the same function, since processPacket reads the type from the packet
        // again.
        for (uint32_t t : types) UCP::BaseProtocol::processors[t] = &registered;
    });
}

namespace {
// The session's start-up registration, beside the packet library's, at the same priority.
[[maybe_unused]] const bool s_registered = Utils::SOM::addFunctionHandler(&registerPacketProcessors, 10);
} // namespace

} // namespace ZAZ
