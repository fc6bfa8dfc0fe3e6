/*
 * Converts a chat message between the record of a packet and the client's own fields. The
 * receiving direction takes in the whole record plus header flags and request data; the sending
 * direction fills a record from which the packet is then built.
 */
#include "ZAZ/ChatMessage.h"

#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/AMessage.h"
#include "UCP/PKT/ChatMessage.h"

#include <cstring>

namespace ZAZ {

void ChatMessage::read(const UCP::PKT::AMessage& packet, const UCP::ChatMessageInfo& info, uint64_t channelUser,
                       uint32_t requestCookie, bool fromHistoryLoad)
{
    readBase(packet, info, channelUser);
    secondTimeStamp = info.timestamp2;
    history = packet.hasFlag(UCP::PKT::BasePacket::History);
    historyLoad = fromHistoryLoad;
    wiped = packet.hasFlag(UCP::PKT::ChatMessage::kWipe);
    cookie = requestCookie;
    textTwo = info.text2;
    textThree = info.text3;
    appMeta = info.appMeta;
    textFour = info.text4;
    textFive = info.text5;
    textSix = info.text6;
    // For an own message the peer is the recipient, otherwise the sender.
    peerTextOne = own ? info.recipientText1 : info.senderText1;
    peerTextTwo = own ? info.recipientText2 : info.senderText2;
    // Entries are packed 12 bytes apart, a 4-byte number and an 8-byte value, so they are copied
    // field by field without relying on alignment. An incomplete tail is dropped: 30 bytes give
    // two items. Items are appended, so reading twice into one object would double the list.
    for (size_t off = 0; off + 12 <= info.list12.size(); off += 12) {
        Item item;
        std::memcpy(&item.number, info.list12.data() + off, 4);
        std::memcpy(&item.value, info.list12.data() + off + 4, 8);
        firstList.push_back(item);
    }
    for (size_t off = 0; off + 16 <= info.list16.size(); off += 16) {
        Record16 r;
        std::memcpy(r.data(), info.list16.data() + off, 16);
        thirdList.push_back(r);
    }
}

void ChatMessage::toInfo(UCP::ChatMessageInfo& info) const
{
    info.peerValue = peerValue;
    info.timestamp = timeStamp;
    info.hasPeer = hasPeer;
    info.text = text;
    info.text2 = textTwo;
    info.text3 = textThree;
    info.appMeta = appMeta;
    if (hasPeer) info.recipientText1 = peerTextOne;
    info.recipientText2 = peerTextTwo;
    // Cleared first, so a record that is used again does not keep old entries.
    info.list16.clear();
    for (const Record16& r : thirdList) info.list16.append(reinterpret_cast<const char*>(r.data()), r.size());
    // Only 0 to 31 pass; 32 or a negative value becomes -1.
    info.bitIndex = bitIndex >= 0 && bitIndex < 32 ? bitIndex : -1;
}

} // namespace ZAZ
