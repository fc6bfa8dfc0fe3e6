#include "ZAZ/UI/Chats/AMessage.h"

#include "Log/Log.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/ForwardedMessage.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MetaJson.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/QuoteMessage.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace ZAZ::UI {

namespace {

// Tokens of at most this many bytes are never split.
constexpr int32_t kShortRest = 8;

bool isSeparator(char c)
{
    return c != 0 && std::strchr("\t\n\r !\"'(,.:?[{", c) != nullptr;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool linkAt(Utils::StrSlice text, int32_t pos)
{
    const Utils::StrSlice rest = text.sub(pos);
    return rest.startsWithNoCase("https://") || rest.startsWithNoCase("http://") || rest.startsWithNoCase("www.");
}

char closerOf(char before)
{
    switch (before) {
    case '"': return '"';
    case '\'': return '\'';
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return 0;
    }
}

// How many of c are in text[start, end).
int32_t countOf(Utils::StrSlice text, int32_t start, int32_t end, char c)
{
    int32_t n = 0;
    for (int32_t i = start; i < end; ++i) n += text[i] == c;
    return n;
}

// The end of a link that runs over text[start, end): trailing punctuation and quotes are the
// sentence's, and so is a closing bracket the link does not open. The scheme or "www" stays.
int32_t linkEnd(Utils::StrSlice text, int32_t start, int32_t end)
{
    while (end > start + 4) {
        const char c = text[end - 1];
        if (c != 0 && std::strchr(".,;:!?'\"", c)) {
            --end;
            continue;
        }
        const char opener = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : 0;
        if (opener != 0 && countOf(text, start, end, opener) < countOf(text, start, end, c)) {
            --end;
            continue;
        }
        break;
    }
    return end;
}

// Local indexes of outgoing messages.
std::atomic<uint32_t> s_localIndex{0};

// Set in the local index of an outgoing message that carries attachments.
constexpr uint64_t kAttachmentIndexBit = 0x80000000ull;

using ull = unsigned long long;

std::vector<std::pair<uint64_t, uint32_t>> emojisOf(const ZAZ::ChatMessage& m)
{
    std::vector<std::pair<uint64_t, uint32_t>> out;
    out.reserve(m.firstList.size());
    for (const ZAZ::BaseMessage::Item& item : m.firstList) out.emplace_back(item.value, item.number);
    return out;
}

// The edit stamp of a received message: its second stamp when that is later than the sent one.
uint64_t editStampOf(const ZAZ::ChatMessage& m)
{
    return m.secondTimeStamp > m.timeStamp ? m.secondTimeStamp : m.timeStamp;
}

// The upload status of each attachment item the message's meta names.
std::vector<uint32_t> uploadStatusesOf(const AMessage& message)
{
    std::vector<uint32_t> out;
    for (const AttachmentItem& item : AttachmentMessage(message).items) out.push_back(item.status);
    return out;
}

template <typename T>
bool takeIfDifferent(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

bool AMessage::nextTextToken(TextScanner& s, TextToken& t)
{
    const Utils::StrSlice text = s.text;
    const int32_t size = text.size();
    const int32_t start = s.pos;
    if (start >= size) return false;
    int32_t end = start;
    t.isLink = false;
    if (size - start <= kShortRest) {
        end = size;
    } else if (linkAt(text, start)) {
        const char closer = start > 0 ? closerOf(text[start - 1]) : 0;
        end = start + 4;
        while (end < size && !isSpace(text[end]) && (closer == 0 || text[end] != closer)) ++end;
        end = linkEnd(text, start, end);
        t.isLink = true;
    } else {
        for (;;) {
            while (end < size && !isSeparator(text[end])) ++end;
            while (end < size && isSeparator(text[end])) ++end;
            if (size - end <= kShortRest) {
                end = size;
                break;
            }
            if (linkAt(text, end)) break;
        }
    }
    t.text = text.sub(start, end - start);
    t.last = end > start ? text[end - 1] : 0;
    s.pos = end;
    return true;
}

std::atomic<uint64_t> AMessage::s_serial{0};
std::atomic<uint32_t> AMessage::s_live{0};

AMessage::AMessage(const MessageInfo& info)
    : serial(s_serial.fetch_add(1, std::memory_order_relaxed) + 1),
      sentTS(info.ts),
      editTS(info.ts),
      type(info.type),
      flags(info.flags)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
    if (info.chat) chatID = info.chat->chatId();
    LOG_MA2("ZAZ::UI::AMessage[%p:%llu]::AMessage()", static_cast<void*>(this), static_cast<ull>(serial));
    switch (type) {
    case Message:
        if (info.ts != 0 && info.message)
            readProtocolMessage(*info.message);
        else if (info.ts == 0 && info.request)
            readOutgoing(info);
        else {
            // A notice the client makes itself.
            sender = info.sender;
            peer = info.peer;
            if (peer != 0) flags |= HasPeer;
            text = info.text;
            userData = info.userData;
            appMeta = info.appMeta;
            mentions = info.mentions;
            if (info.editTS > editTS) editTS = info.editTS;
        }
        break;
    case Join:
        sender = info.userOne;
        peer = info.userTwo;
        removedMember = info.userThree;
        break;
    case Leave:
        peer = info.userOne;
        sender = info.userTwo;
        break;
    case EndOfCall:
        if (info.callRecord) {
            linkedMessage = info.callRecord;
            info.callRecord->linkedMessage = this;
            sender = info.callRecord->sender;
        }
        flags |= NotCounted;
        break;
    case HistoryShared:
        sender = info.userOne;
        peer = info.userTwo;
        flags |= NotCounted;
        break;
    default: LOG_PNC("Unsuported message type %u", type); break;
    }
    readMetaType();
}

AMessage::AMessage(uint64_t id) noexcept
    : serial(s_serial.fetch_add(1, std::memory_order_relaxed) + 1), sentTS(id), editTS(id)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
}

AMessage::~AMessage()
{
    LOG_MA2("ZAZ::UI::AMessage[%p:%llu]::~AMessage()", static_cast<void*>(this), static_cast<ull>(serial));
    if (linkedMessage && linkedMessage->linkedMessage == this) linkedMessage->linkedMessage = nullptr;
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

void AMessage::readProtocolMessage(const ZAZ::ChatMessage& m)
{
    editTS = editStampOf(m);
    if (m.own) flags |= Own;
    if (m.senderMarked) {
        guestSender = m.senderId;
        flags |= GuestSender;
    } else {
        sender = m.senderId;
    }
    // A peer that comes with a guest identifier is a guest.
    if (m.hasPeer && !m.peerTextOne.empty()) {
        guestPeer = m.peerValue;
        flags |= HasPeer | GuestPeer;
    } else {
        peer = m.peerValue;
        if (peer != 0) flags |= HasPeer;
    }
    if (m.wiped) flags |= Wiped;
    text = m.text;
    altText = m.textTwo;
    meta = m.textThree;
    userData = m.textFour;
    appMeta = m.appMeta;
    guestID = m.peerTextOne;
    peerName = m.peerTextTwo;
    deliveryStatus = m.textFive;
    deliveryText = m.textSix;
    emojis = emojisOf(m);
    mentions.assign(m.thirdList.begin(), m.thirdList.end());
}

void AMessage::readOutgoing(const MessageInfo& info)
{
    const SendMessageRequest& request = *info.request;
    flags |= Own;
    sender = info.sender;
    peer = info.peer;
    guestID = info.peerGuestId;
    peerName = info.peerName;
    appMeta = info.appMeta;
    mentions = info.mentions;
    text = request.text;
    if (peer != 0) flags |= HasPeer;
    if (!guestID.empty()) flags |= HasPeer | GuestPeer;
    uint64_t index = s_localIndex.fetch_add(1, std::memory_order_acq_rel) + 1u;
    if (!request.attachments.empty() && request.attachmentFlag) index |= kAttachmentIndexBit;
    sentTS = editTS = PendingHigh | (index & 0xFFFFFFFFull);
    NetClient* net = info.chat ? info.chat->netClient() : nullptr;
    writtenAt = net ? net->serverTime() : static_cast<uint32_t>(std::time(nullptr));
    APersona* persona = info.chat ? info.chat->owner() : nullptr;
    if (request.quoted) {
        altText = request.quoteText;
        QuoteMessage(meta, *request.quoted, persona);
    } else if (request.forwarded) {
        const AMessage& forwarded = *request.forwarded;
        text = forwarded.text;
        altText = forwarded.altText;
        appMeta = forwarded.appMeta;
        mentions = forwarded.mentions;
        ForwardedMessage(meta, forwarded, persona);
    }
}

void AMessage::readMetaType()
{
    metaType = meta.empty() ? 0 : metaTypeOf(meta);
    if (metaType == MRXCallMessage::MetaType) refreshCallFlag();
}

uint32_t AMessage::metaTypeOf(const std::string& meta) noexcept
{
    const int32_t type = AMetaMessage::typeOf(MetaJson::sliceOf(meta));
    return type > 0 ? static_cast<uint32_t>(type) : 0;
}

AMessage* AMessage::clone() const
{
    auto* copy = new AMessage(sentTS);
    copyTo(*copy);
    return copy;
}

void AMessage::copyTo(AMessage& target) const
{
    AMessage* copy = &target;
    copy->sentTS = sentTS;
    copy->editTS = editTS;
    copy->uploadTS = uploadTS;
    copy->writtenAt = writtenAt;
    copy->type = type;
    copy->metaType = metaType;
    copy->sender = sender;
    copy->guestSender = guestSender;
    copy->peer = peer;
    copy->guestPeer = guestPeer;
    copy->flags = flags;
    copy->guestID = guestID;
    copy->peerName = peerName;
    copy->text = text;
    copy->meta = meta;
    copy->altText = altText;
    copy->mentions = mentions;
    copy->deliveryStatus = deliveryStatus;
    copy->deliveryText = deliveryText;
    LOG_MA2("ZAZ::UI::AMessage[%p:%llu]::AMessage(%p)", static_cast<void*>(copy), static_cast<ull>(copy->serial),
            static_cast<const void*>(this));
}

bool AMessage::sync(const MessageInfo& info)
{
    if (info.type != Message || type != Message || !info.message) {
        LOG_PNC("ZAZ::UI::AMessage can't sync message type %u (%u)", info.type, type);
        return false;
    }
    const ZAZ::ChatMessage& m = *info.message;
    if (flags & GuestSender) {
        if (!m.senderMarked || m.senderId != guestSender) {
            LOG_PNC("ZAZ::UI message modified by different guest (%llu vs %llu)", static_cast<ull>(guestSender),
                    static_cast<ull>(m.senderId));
            return false;
        }
    } else if (m.senderMarked || m.senderId != sender) {
        LOG_PNC("ZAZ::UI message modified by different user (%llu vs %llu)", static_cast<ull>(sender),
                static_cast<ull>(m.senderId));
        return false;
    }
    bool changed = takeIfDifferent(deliveryStatus, m.textFive);
    changed |= takeIfDifferent(deliveryText, m.textSix);
    changed |= takeIfDifferent(emojis, emojisOf(m));
    if (action) {
        LOG_DBG("ZAZ::UI::AMessage::sync partial ignore message info with active chat action");
        return changed;
    }
    // A version that keeps the words and changes only the attachments' upload outcome is the
    // sender's upload finishing, not a person's edit.
    const bool attachmentMeta = metaType == AMetaMessage::Attachment && m.textThree != meta;
    const std::vector<uint32_t> statusesBefore = attachmentMeta ? uploadStatusesOf(*this) : std::vector<uint32_t>();
    bool content = takeIfDifferent(editTS, editStampOf(m));
    bool words = takeIfDifferent(text, m.text);
    const bool metaChanged = takeIfDifferent(meta, m.textThree);
    content |= words | metaChanged;
    if (!m.textFour.empty()) content |= takeIfDifferent(userData, m.textFour);
    content |= takeIfDifferent(appMeta, m.appMeta);
    words |= takeIfDifferent(mentions, MessageMentions(m.thirdList.begin(), m.thirdList.end()));
    content |= words;
    if (metaChanged) metaType = meta.empty() ? 0 : metaTypeOf(meta);
    if (attachmentMeta && !words && editTS > sentTS && metaType == AMetaMessage::Attachment &&
        uploadStatusesOf(*this) != statusesBefore)
        uploadTS = editTS;
    if (content) refreshCallFlag();
    return changed || content;
}

bool AMessage::applyDeliveryStatus(uint64_t statusTS, const std::string& status, const std::string& statusText)
{
    bool changed = takeIfDifferent(deliveryStatus, status);
    changed |= takeIfDifferent(deliveryText, statusText);
    if (changed) editTS = std::max(editTS, statusTS);
    return changed;
}

bool AMessage::setEmoji(uint64_t userId, uint32_t code)
{
    auto it = std::find_if(emojis.begin(), emojis.end(), [userId](const auto& e) { return e.first == userId; });
    if (it == emojis.end()) {
        if (code == 0) return false;
        emojis.emplace_back(userId, code);
        return true;
    }
    if (code == 0) {
        emojis.erase(it);
        return true;
    }
    return takeIfDifferent(it->second, code);
}

void AMessage::refreshCallFlag()
{
    if (metaType != MRXCallMessage::MetaType) return;
    MRXCallMessage record;
    record.parse(this, std::string(), std::string());
    if (record.callState == ZAZ::ConfInvite::Missing)
        flags &= ~NotCounted;
    else
        flags |= NotCounted;
}

void AMessage::toChatMessage(ZAZ::ChatMessage& out) const
{
    out.text = text;
    out.textTwo = altText;
    out.textThree = meta;
    out.appMeta = appMeta;
    if (peer != 0) {
        out.peerValue = peer;
        out.hasPeer = true;
    } else if (!guestID.empty()) {
        out.hasPeer = true;
        out.peerTextOne = guestID;
    }
    out.peerTextTwo = peerName;
    if (!isPending()) out.timeStamp = sentTS;
    out.thirdList.insert(out.thirdList.end(), mentions.begin(), mentions.end());
}

} // namespace ZAZ::UI
