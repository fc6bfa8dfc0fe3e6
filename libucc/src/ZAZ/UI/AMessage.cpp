#include "ZAZ/UI/AMessage.h"

#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/ChatAction.h"
#include "ZAZ/UI/MessageInfo.h"

#include <cstring>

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
        if (text[end - 1] == '.') --end;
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

AMessage::AMessage(const MessageInfo& info)
    : serial(s_serial.fetch_add(1, std::memory_order_relaxed) + 1),
      sentTS(info.ts),
      editTS(info.ts),
      type(info.type),
      flags(info.flags)
{
}

AMessage::AMessage(uint64_t id) noexcept : serial(s_serial.fetch_add(1, std::memory_order_relaxed) + 1), sentTS(id), editTS(id) {}

AMessage::~AMessage() = default;

AMessage* AMessage::clone() const
{
    return new AMessage(sentTS);
}

bool AMessage::sync(const MessageInfo&)
{
    return false;
}

bool AMessage::applyDeliveryStatus(const std::string&, const std::string&)
{
    return false;
}

bool AMessage::setEmoji(uint64_t, uint32_t)
{
    return false;
}

void AMessage::refreshCallFlag() {}

void AMessage::toChatMessage(ZAZ::ChatMessage&) const {}

} // namespace ZAZ::UI
