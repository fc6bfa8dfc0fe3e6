/*
 * Splits message texts into runs for the UI and derives record values from a message's status,
 * metadata, links and votes. splitText walks the mentions in order and passes the gaps between
 * them to splitRange, which separates links from plain text. The PiecesReady flag and the two run
 * lists belong together: splitText fills the lists before setting the flag, and dropTextPieces
 * clears both. The remaining readers are static and work on any model message, not just a
 * UxMessage.
 */
#include "ZAZ/UxMessage.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MetaJson.h"

#include <cstdio>
#include <cstring>

namespace ZAZ {

namespace {

using ull = unsigned long long;

// Appends the tokens of text[begin, end) as plain and link runs. A first plain token that covers
// the whole text adds nothing: a text without links and mentions has no runs.
void splitRange(const std::string& text, uint32_t begin, uint32_t end, std::vector<tkd_zaz_TextPiece>& out)
{
    // A mention at the start of the text, or right after another, leaves an empty gap; it must not
    // add a run of length 0.
    if (end <= begin) return;
    UI::AMessage::TextScanner scanner;
    scanner.text = Utils::StrSlice(text.data() + begin, static_cast<int32_t>(end - begin));
    UI::AMessage::TextToken token;
    bool first = true;
    while (UI::AMessage::nextTextToken(scanner, token)) {
        const auto length = static_cast<uint32_t>(token.text.size());
        // The length is compared with the whole text, not the range, so a plain gap beside a
        // mention still gets its run. For an 8-byte text that is one plain token, 8 == 8 and the
        // list stays empty; a reader must take an empty list as all plain.
        if (first && out.empty() && !token.isLink && scanner.pos == scanner.text.size() && length == text.size())
            return;
        first = false;
        // A run stores its length but no offset, so runs must follow the text without gaps for a
        // reader to add up positions.
        out.push_back(tkd_zaz_TextPiece{length, token.isLink ? UxMessage::Link : UxMessage::Plain, 0});
    }
}

// The extension of a name kept in a cache path: "." and 1-10 ASCII letters or digits, else none.
std::string safeExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    const size_t length = name.size() - dot - 1;
    if (length < 1 || length > 10) return {};
    for (size_t i = dot + 1; i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return {};
    }
    return name.substr(dot);
}

} // namespace

UxMessage::UxMessage(const UI::MessageInfo& info) : AMessage(info) {}

UxMessage::UxMessage(uint64_t id) noexcept : AMessage(id) {}

UI::AMessage* UxMessage::clone() const
{
    auto* copy = new UxMessage(sentTS);
    copyTo(*copy);
    // The copy starts with empty run lists, so a flag carried over by copyTo would claim runs that
    // it does not have.
    copy->flags &= ~PiecesReady;
    return copy;
}

UxMessage* UxMessage::of(UI::AMessage* message) noexcept
{
    return dynamic_cast<UxMessage*>(message);
}

void UxMessage::dropTextPiecesOf(UI::AMessage* message) noexcept
{
    if (UxMessage* m = of(message)) m->dropTextPieces();
}

void UxMessage::dropTextPieces() noexcept
{
    flags &= ~PiecesReady;
    textPieces.clear();
    altTextPieces.clear();
}

// Bytes 0 to 7 hold the id with the lowest byte first. Reading from byte 7 down and shifting gives
// the same value on any host byte order: bytes 01 02 and six zeros give 0x0201.
uint64_t UxMessage::mentionUser(const UI::MessageMention& m) noexcept
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | m[static_cast<size_t>(i)];
    return v;
}

uint32_t UxMessage::mentionPosition(const UI::MessageMention& m) noexcept
{
    return static_cast<uint32_t>(m[8]) | static_cast<uint32_t>(m[9]) << 8 | static_cast<uint32_t>(m[10]) << 16 |
           static_cast<uint32_t>(m[11]) << 24;
}

// The length is 32 bits wide; entries of 16-bit lengths carry zeros in the upper half.
uint32_t UxMessage::mentionLength(const UI::MessageMention& m) noexcept
{
    return static_cast<uint32_t>(m[12]) | static_cast<uint32_t>(m[13]) << 8 | static_cast<uint32_t>(m[14]) << 16 |
           static_cast<uint32_t>(m[15]) << 24;
}

// The inverse of the three readers above, in the same low-byte-first layout: user in bytes 0-7,
// position in 8-11, length in 12-15.
UI::MessageMention UxMessage::makeMention(uint64_t userId, uint32_t position, uint32_t length) noexcept
{
    UI::MessageMention m{};
    for (size_t i = 0; i < 8; ++i) m[i] = static_cast<uint8_t>(userId >> (8 * i));
    for (size_t i = 0; i < 4; ++i) {
        m[8 + i] = static_cast<uint8_t>(position >> (8 * i));
        m[12 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    return m;
}

// Mentions must be sorted by position and must not overlap. In a 10-byte text with a mention at 4
// of length 3, the runs are plain 4, mention 3, plain 3, if the text has no links. altText has no
// mentions applied, only links.
void UxMessage::splitText()
{
    textPieces.clear();
    altTextPieces.clear();
    const auto total = static_cast<uint32_t>(text.size());
    uint32_t cursor = 0;
    for (const UI::MessageMention& m : mentions) {
        const uint32_t position = mentionPosition(m);
        const uint32_t length = mentionLength(m);
        // Testing position first keeps total - position from wrapping, and comparing length with
        // that rest avoids an overflowing sum: total 10, position 8, length 3 fails because 3 > 2.
        // The first bad entry ends the loop; the text from cursor on is still split below, so the
        // runs cover it all.
        if (position >= total || length > total - position || position < cursor) {
            LOG_PNC("Broken mention in message %llu pos: %u, offset: %u, len: %u, text length: %u", ull(sentTS), cursor,
                    position, length, total);
            break;
        }
        splitRange(text, cursor, position, textPieces);
        textPieces.push_back(tkd_zaz_TextPiece{length, Mention, mentionUser(m)});
        cursor = position + length;
    }
    splitRange(text, cursor, total, textPieces);
    if (!altText.empty()) splitRange(altText, 0, static_cast<uint32_t>(altText.size()), altTextPieces);
    flags |= PiecesReady;
}

// Matching is exact and case-sensitive. "FORBIDDEN:not_enabled" gives 404, "BLOCKED:CREDITS" 403,
// and a bare "FORBIDDEN" 401 because its reason is empty. A nonempty status with another word
// gives 1.
uint32_t UxMessage::accessErrorCode(const std::string& status) noexcept
{
    if (status.empty()) return 0;
    const size_t colon = status.find(':');
    const std::string_view word = std::string_view(status).substr(0, colon);
    const std::string_view reason =
        colon == std::string::npos ? std::string_view() : std::string_view(status).substr(colon + 1);
    if (word == "FORBIDDEN") {
        if (reason == "rate_limit" || reason == "rate_limit_recipient" || reason == "rate_limit_message") return 402;
        if (reason == "not_enabled") return 404;
        if (reason == "unapproved_recipient") return 405;
        if (reason == "business_unregistered") return 406;
        return 401;
    }
    if (word == "FAILED") return 401;
    if (word == "BLOCKED") return reason == "CREDITS" ? 403 : 401;
    return 1;
}

// The file name keeps the index as passed, not the position in the quoted list, so quoted items do
// not collide with the message's own: index 1000002 of message 77 reads quotedItems[2] and, for
// "a.png", ends in "77_1000002.png".
std::string UxMessage::attachmentPathOf(const UI::AMessage& message, const UI::AttachmentMessage& view, int32_t index,
                                        const std::string& appDir, std::string* name)
{
    const UI::AttachmentItem* item = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < view.items.size())
        item = &view.items[static_cast<size_t>(index)];
    else if (index >= kQuotedIndexBase && static_cast<size_t>(index - kQuotedIndexBase) < view.quotedItems.size())
        item = &view.quotedItems[static_cast<size_t>(index - kQuotedIndexBase)];
    if (!item) {
        LOG_PNC("Bad attachment index %i for message %llu, message have %u + %u items", index, ull(message.sentTS),
                static_cast<unsigned>(view.items.size()), static_cast<unsigned>(view.quotedItems.size()));
        return {};
    }
    if (name) *name = item->name;
    char head[64];
    // The index is not negative here, so the longest result is 17 + 20 + 1 + 10 = 48 characters,
    // which fits head.
    std::snprintf(head, sizeof(head), "/tmp/attachments/%llu_%i", ull(message.sentTS), index);
    return appDir + head + safeExtension(item->name);
}

// The result is a timestamp for end-of-call and quote messages but a member id for notices, so
// callers must check the type before using it. 0 means no reference, including unreadable quote
// metadata.
uint64_t UxMessage::referenceTS(const UI::AMessage& message) noexcept
{
    if (message.type == EndOfCall) return message.linkedMessage ? message.linkedMessage->sentTS : 0;
    // A notice refers to the member it names: the one added, who left or was removed, or who was
    // given the history.
    if (message.type == UI::AMessage::Join || message.type == UI::AMessage::Leave ||
        message.type == UI::AMessage::HistoryShared)
        return message.peer;
    if (message.metaType != UI::AMetaMessage::Quote) return 0;
    JSON::Object root;
    std::string error;
    if (!UI::MetaJson::parseObject(UI::MetaJson::sliceOf(message.meta), root, error)) return 0;
    return root.getUInt64("sentTS", 0);
}

// An end-of-call message takes its duration from the linked call record and reports nothing
// without one. For a call record itself, Joined and Leave depend on the link: with a linked
// message the event is Started with duration 0, without one it is Over with the record's duration.
tkd_zaz_CallMsg UxMessage::callEventOf(UI::AMessage& message)
{
    enum : uint32_t { None = 0, Failed = 1, Started = 2, Ended = 3, Over = 4 };
    if (message.type == EndOfCall) {
        if (!message.linkedMessage) return {None, 0};
        UI::MRXCallMessage record;
        record.parse(message.linkedMessage, std::string(), std::string());
        return {Ended, record.duration()};
    }
    if (message.metaType != UI::MRXCallMessage::MetaType) return {None, 0};
    UI::MRXCallMessage record;
    record.parse(&message, std::string(), std::string());
    switch (record.callState) {
    case ConfInvite::Declined: return {Failed, 0};
    case ConfInvite::Joined:
    case ConfInvite::Leave:
        return message.linkedMessage ? tkd_zaz_CallMsg{Started, 0} : tkd_zaz_CallMsg{Over, record.duration()};
    case ConfInvite::Missing: return {Started, 0};
    default: return {None, 0};
    }
}

// Each entry holds a bit mask of options: choices 5 (bits 0 and 2) adds one voter and one vote to
// data[0] and data[2]. A mask of 0 counts as no vote, the same rule hasVoteOf applies.
tkd_zaz_PollResults UxMessage::pollResultsOf(const UI::AMessage& message, uint64_t userId) noexcept
{
    tkd_zaz_PollResults out{};
    for (const auto& [voter, choices] : message.emojis) {
        if (choices == 0) continue;
        ++out.votersCount;
        if (voter == userId) out.myVotes = choices;
        for (uint32_t k = 0; k < 30; ++k)
            if (choices & (1u << k)) ++out.data[k];
    }
    return out;
}

bool UxMessage::hasVoteOf(const UI::AMessage& message, uint64_t userId) noexcept
{
    for (const auto& [voter, choices] : message.emojis)
        if (voter == userId && choices != 0) return true;
    return false;
}

// Returns the flag as stored; a missing key reads as false, just like empty or unparsable text.
bool UxMessage::vmTranscriptRemoved(const std::string& userData)
{
    if (userData.empty()) return false;
    JSON::Object root;
    std::string error;
    if (!UI::MetaJson::parseObject(UI::MetaJson::sliceOf(userData), root, error)) {
        LOG_FLT("Fail parse message user data: [%s]", userData.c_str());
        return false;
    }
    return root.getBool("vm_transcript", false);
}

} // namespace ZAZ
