/*
 * Turns chat identifiers and chat keys into hex text and back, and builds the identifier two users
 * share. Both text forms copy the 64-bit words through a byte buffer in memory order, so the
 * digits follow the machine's byte order, not the numeric value.
 */
#include "ZAZ/ChatID.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/functions.h"

#include <cstring>

namespace ZAZ {

// The order of the arguments does not matter: (9, 5) and (5, 9) both give {5, 9}. The mask comes
// after the comparison, so only the smaller id loses bits and the result has kind 0.
ChatID ChatID::privateChat(uint64_t a, uint64_t b) noexcept
{
    const uint64_t lo = a < b ? a : b;
    const uint64_t hi = a < b ? b : a;
    return ChatID(lo & 0x0FFFFFFFFFFFFFFFull, hi);
}

std::string ChatID::toString() const
{
    uint8_t bytes[16];
    std::memcpy(bytes, &first, 8);
    std::memcpy(bytes + 8, &second, 8);
    return Utils::bytesToHex(bytes, sizeof bytes, true);
}

ChatID ChatID::fromString(Utils::StrSlice text)
{
    if (text.size() != 32) {
        // The text may come from a peer: escaped, it cannot end the line.
        LOG_PNC("ZAZ:: invalid chat ID string [%s]", Log::outsideText(text.view()).c_str());
        return ChatID();
    }
    uint8_t bytes[16];
    hex2bin(text.data(), 32, bytes);
    ChatID id;
    std::memcpy(&id.first, bytes, 8);
    std::memcpy(&id.second, bytes + 8, 8);
    return id;
}

std::string UserChatID::toString() const
{
    // The chat identifier comes first, so the first 32 digits equal chatId.toString().
    uint8_t bytes[24];
    std::memcpy(bytes, &chatId.first, 8);
    std::memcpy(bytes + 8, &chatId.second, 8);
    std::memcpy(bytes + 16, &user, 8);
    return Utils::bytesToHex(bytes, sizeof bytes, true);
}

UserChatID UserChatID::fromString(Utils::StrSlice text)
{
    if (text.size() != 48) {
        LOG_PNC("ZAZ:: invalid user chat ID string [%s]", Log::outsideText(text.view()).c_str());
        return UserChatID();
    }
    uint8_t bytes[24];
    hex2bin(text.data(), 48, bytes);
    UserChatID key;
    std::memcpy(&key.chatId.first, bytes, 8);
    std::memcpy(&key.chatId.second, bytes + 8, 8);
    std::memcpy(&key.user, bytes + 16, 8);
    return key;
}

} // namespace ZAZ
