#include "UCP/ChatMessageInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/AMessage.h"
#include "UCP/PKT/KVCursor.h"

#include <bit>

namespace UCP {

namespace {

struct TextEntry {
    uint32_t id;
    std::string ChatMessageInfo::*field;
};

// In the order they are written.
constexpr TextEntry kTexts[] = {
    {15, &ChatMessageInfo::text},           {57, &ChatMessageInfo::text2},       {16, &ChatMessageInfo::text3},
    {31, &ChatMessageInfo::senderText1},    {32, &ChatMessageInfo::senderText2}, {33, &ChatMessageInfo::recipientText1},
    {34, &ChatMessageInfo::recipientText2}, {17, &ChatMessageInfo::text4},       {64, &ChatMessageInfo::appMeta},
    {69, &ChatMessageInfo::text5},          {70, &ChatMessageInfo::text6},       {58, &ChatMessageInfo::list12},
    {105, &ChatMessageInfo::list16},
};

constexpr uint32_t kBitMaskId = 68;
constexpr uint32_t kToCallId = 35;

} // namespace

uint32_t ChatMessageInfo::textLength() const noexcept
{
    uint64_t n = 0;
    for (const auto& t : kTexts) n += (this->*t.field).size();
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(n);
}

void ChatMessageInfo::write(PKT::AMessage& p) const
{
    p.setU64At(40, peerValue);
    p.setU64At(48, senderId);
    p.setU64At(56, timestamp);
    p.setU64At(64, timestamp2);
    if (senderMarker) p.addFlags(kSenderMarker);
    if (hasPeer) p.addFlags(kPeer);
    writeEntries(p);
}

void ChatMessageInfo::writeEntries(PKT::KVPacket& p) const
{
    for (const auto& t : kTexts) {
        const std::string& s = this->*t.field;
        if (!s.empty()) p.addString(t.id, s);
    }
    if (bitIndex >= 0 && bitIndex < 32) p.addU32(kBitMaskId, 1u << bitIndex);
}

void ChatMessageInfo::readFixed(const PKT::AMessage& p)
{
    peerValue = p.u64At(40);
    senderId = p.u64At(48);
    timestamp = p.u64At(56);
    timestamp2 = p.u64At(64);
    senderMarker = p.hasFlag(kSenderMarker);
    hasPeer = p.hasFlag(kPeer);
}

void ChatMessageInfo::readEntries(PKT::KVCursor& c, bool stopAtGroupEnd)
{
    for (; c.hasEntry(); c.next()) {
        const uint32_t id = c.id();
        if (stopAtGroupEnd && c.isGroupClose()) {
            c.next();
            return;
        }
        bool known = false;
        for (const auto& t : kTexts) {
            if (t.id == id) {
                c.copyString(this->*t.field);
                known = true;
                break;
            }
        }
        if (known) continue;
        if (id == kBitMaskId) {
            const uint32_t mask = c.getU32();
            bitIndex = mask ? std::countr_zero(mask) : -1;
        } else if (id == kToCallId) {
            LOG_DBG("UCP:: skip KN_TO_CALLID in chat message");
        } else {
            LOG_PNC("Ignore KV Entry 0x%08X in chat message info", c.key());
        }
    }
}

void ChatMessageInfo::read(const PKT::AMessage& p)
{
    readFixed(p);
    PKT::KVCursor c(p);
    readEntries(c, false);
}

void ChatMessageInfo::readTransaction(const PKT::AMessage& p, ChatMessageInfo& first, ChatMessageInfo& second)
{
    first.readFixed(p);
    PKT::KVCursor c(p);
    first.readEntries(c, true);
    second.readEntries(c, false);
}

} // namespace UCP
