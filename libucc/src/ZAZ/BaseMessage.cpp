#include "ZAZ/BaseMessage.h"

#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/AMessage.h"

namespace ZAZ {

void BaseMessage::readBase(const UCP::PKT::AMessage& packet, const UCP::ChatMessageInfo& info, uint64_t channelUser)
{
    key = UserChatID(packet.chatID(), channelUser);
    senderId = info.senderId;
    senderMarked = packet.hasFlag(UCP::ChatMessageInfo::kSenderMarker);
    own = !senderMarked && senderId == channelUser;
    hasPeer = packet.hasFlag(UCP::ChatMessageInfo::kPeer);
    peerValue = info.peerValue;
    text = info.text;
    timeStamp = info.timestamp;
}

} // namespace ZAZ
