/*
 * Answers a search request by scanning stored messages, since matching needs each message's
 * entries decoded. onRequest reads the entries, picks one chat or the caller's chats, and asks
 * hits() for each chat's share of the page. hits() walks a chat backwards in blocks and lets
 * matches() decide on each message. The hits go out as history responses first, and the closing Ok
 * carries their count and the oldest stamp.
 */
#include "DevService/Chat/Search.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Ok.h"
#include "UCP/Key.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace DevService::Chat {

namespace {

constexpr uint32_t kDefaultPage = 50;
constexpr uint32_t kMaxPage = 500;
// Independent of the answer's page size: a rare text may need many blocks before one answer page
// is full.
constexpr uint32_t kScanPage = 200; // stored messages read at a time while looking for hits

// Changes only the bytes A to Z, so multi-byte UTF-8 characters pass through intact and match only
// in their exact form.
std::string lower(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// An empty lowerText is found in any string, which is how a kind without a text matches on the
// kind alone.
bool holds(const std::string& lowerHay, const std::string& lowerText)
{
    return lowerHay.find(lowerText) != std::string::npos;
}

bool isAttachment(const std::string& meta)
{
    // Parsing without exceptions: malformed or empty meta gives a discarded value, which
    // is_object() turns down. The contains() check must come before j["type"], as reading a
    // missing key of a const object is undefined.
    const auto j = nlohmann::json::parse(meta, nullptr, false);
    return j.is_object() && j.contains("type") && j["type"] == "attachment";
}

} // namespace

Search::Search(Module& module) : m(module) {}

bool Search::kindOf(const std::string& text, Kind& kind)
{
    static const std::pair<const char*, Kind> kinds[] = {{"", Kind::Any},
                                                         {"message", Kind::Message},
                                                         {"file", Kind::File},
                                                         {"url", Kind::Url}};
    for (const auto& [name, k] : kinds)
        if (text == name) {
            kind = k;
            return true;
        }
    return false;
}

// lowerText must already be lower case, because only the message side is lowered here.
bool Search::matches(const Message& msg, const std::string& lowerText, Kind kind)
{
    UCP::ChatMessageInfo info;
    UCP::PKT::KVCursor cur(reinterpret_cast<const uint8_t*>(msg.entries.data()),
                           static_cast<uint32_t>(msg.entries.size()));
    info.readEntries(cur, false);
    const std::string text = lower(info.text);
    switch (kind) {
    case Kind::Any:
    // A message without text is no hit even for an empty search text, which holds() alone would
    // accept.
    case Kind::Message: return !info.text.empty() && holds(text, lowerText);
    case Kind::File: return isAttachment(info.text3) && (holds(text, lowerText) || holds(lower(info.text3), lowerText));
    case Kind::Url:
        return (holds(text, "http://") || holds(text, "https://") || holds(text, "www.")) && holds(text, lowerText);
    }
    return false;
}

std::vector<Message> Search::hits(const ChatRow& chat, const std::string& lowerText, Kind kind, uint64_t before,
                                  uint32_t limit)
{
    std::vector<Message> found; // newest first while scanning
    // Ends when limit is reached or a block comes back short. With 450 messages and few hits, the
    // blocks are 200, 200 and 50, and the last one stops the loop.
    while (found.size() < limit) {
        const std::vector<Message> page = m.m_store.page(chat.index, before, kScanPage, false);
        for (auto it = page.rbegin(); it != page.rend() && found.size() < limit; ++it)
            if (matches(*it, lowerText, kind)) found.push_back(*it);
        // Must stay ahead of front(): after exactly 200 messages the next block is empty and has
        // no first element.
        if (page.size() < kScanPage) break;
        // Blocks are in ascending order, so the first message is the oldest and the next block
        // continues before it.
        before = page.front().stamp;
    }
    std::reverse(found.begin(), found.end());
    return found;
}

void Search::onRequest(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::HistoryRequest::kFixedSize);
    UCP::ChatID chatId;
    uint64_t from = 0;
    uint32_t quantity = 0;
    std::string text, kindText;
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        switch (cur.id()) {
        case UCP::Key::ChatId: chatId = cur.getChatID(); break;
        case UCP::Key::FromStamp: from = cur.getU64(); break;
        case UCP::Key::Quantity: quantity = cur.getU32(); break;
        case 15: cur.copyString(text); break;
        case 16: cur.copyString(kindText); break;
        default: break;
        }
    }
    Kind kind = Kind::Any;
    if (!kindOf(kindText, kind)) return m.replyError(c, b, BadRequest, "Unknown search kind");
    // A kind narrows the search enough to go without a text; with neither, every message with text
    // would be a hit.
    if (text.empty() && kind == Kind::Any) return m.replyError(c, b, BadRequest, "No search text");
    std::vector<ChatRow> chats;
    if (!chatId.isZero()) {
        auto chat = m.memberChat(c, b, chatId);
        if (!chat) return;
        chats.push_back(*chat);
    } else {
        chats = m.m_store.chatsOf(c.userId, 0, 100000, 0);
    }
    const std::string needle = lower(text);
    // Quantity 0 or a missing entry gives 50, and 700 is cut to 500.
    const uint32_t limit = quantity == 0 ? kDefaultPage : std::min(quantity, kMaxPage);
    uint32_t count = 0;
    uint64_t oldest = 0;
    for (const ChatRow& chat : chats) {
        // Keeps limit - count above zero, as both are unsigned. With a limit of 50 and 30 hits in
        // the first chat, the next is asked for at most 20.
        if (count >= limit) break;
        for (const Message& msg : hits(chat, needle, kind, from, limit - count)) {
            m.sendBytes(c,
                        Wire::asResponse(m.messageBytes(chat, msg, UCP::PKT::BasePacket::History, c.userId), b, false));
            // Zero means no hit yet, so the first stamp is taken as it is and later ones only
            // lower it.
            oldest = oldest == 0 ? msg.stamp : std::min(oldest, msg.stamp);
            ++count;
        }
    }
    UCP::PKT::Ok ok(32);
    ok.addU32(1, count);
    ok.addU64(UCP::Key::TimeStamp, oldest);
    m.reply(c, b, ok, true);
}

} // namespace DevService::Chat
