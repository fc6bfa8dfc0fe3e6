#include "ZAZ/ClientListener.h"

#include "Log/Log.h"
#include "ZAZ/StorageConfig.h"

namespace ZAZ {

Client::Listener::~Listener() = default;

void Client::Listener::release()
{
    delete this;
}

void Client::Listener::zazRequestSent(uint32_t) {}
void Client::Listener::zazRequestDone(uint32_t) {}
void Client::Listener::zazServerTime(uint64_t) {}

void Client::Listener::zazStorageInfo(const StorageConfig& config)
{
    LOG_PNC("ZAZ:: ignore storage info [%s]", config.first.c_str());
}

void Client::Listener::zazFlushTime(const uint64_t*, UCP::PKT::KVPacket*) {}
void Client::Listener::zazOnSelfInfo(uint64_t, bool) {}
void Client::Listener::zazOnSubChannelReady(uint32_t, uint64_t, const std::string&) {}
void Client::Listener::zazOnSessionReady(uint32_t, uint64_t) {}
void Client::Listener::zazOnCloseChat(uint32_t, uint64_t, const ChatID&) {}
void Client::Listener::zazRosterItem(uint32_t, RefObj::Ptr<RosterContactInfo>&, bool) {}
void Client::Listener::zazRosterItemRemoved(uint32_t, RefObj::Ptr<RosterContactInfo>&) {}
void Client::Listener::zazContactStatus(uint32_t, uint64_t, uint32_t, RefObj::Ptr<ContactStatus>&) {}
void Client::Listener::zazContactOffline(uint32_t, uint64_t, uint32_t) {}
void Client::Listener::zazReserved() {}

bool Client::Listener::zazRosterGroup(uint32_t, uint64_t, UCP::PKT::KVCursor&)
{
    return false;
}

void Client::Listener::zazUserInfo(uint32_t, uint64_t, UCP::PKT::KVCursor&) {}
void Client::Listener::zazContactInfo(uint32_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazSuggestedList(uint32_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazSubscriptionUpdate(uint64_t, uint64_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazShareHistoryProgress(uint32_t, uint32_t, ProgressStatus*) {}
void Client::Listener::zazOnShareHisotry(uint32_t, UCP::PKT::BasePacket*, bool, bool) {}
void Client::Listener::zazCallMessage(uint32_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazPhoneCall(uint32_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazMeetingEvent(uint32_t, UCP::PKT::KVPacket*) {}
void Client::Listener::zazEvent(uint32_t, UCP::PKT::KVPacket*) {}

} // namespace ZAZ
