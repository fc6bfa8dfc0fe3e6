#pragma once
// Phone-number user ids: a user id whose top byte is 1 stands for a phone number, its low 56
// bits holding the number's digits as one decimal value. Plus the digit helpers around them.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace ZAZ {

constexpr uint64_t kPhoneUIDMark = 0x0100000000000000ull;
constexpr uint64_t kPhoneUIDDigits = 0x00FFFFFFFFFFFFFFull;

constexpr bool isPhoneUID(uint64_t uid) noexcept
{
    return (uid >> 56) == 1;
}

// The decimal digits of the text as a phone user id; space ( ) + - are skipped silently, other
// bytes with a log line. No digits (or the value 0) gives the bare mark, logged.
uint64_t phoneToUID(Utils::StrSlice text);
// Appends '+' and the decimal value of the low 56 bits (nothing after '+' for 0).
void appendE164(uint64_t uid, std::string& text);
// Appends the bytes '0' to '9' of bytes to text.
void appendDigits(std::string& text, Utils::StrSlice bytes);
// Empties out, then appends the digits of text; true when a '+' came before the first digit.
bool phoneDigits(std::string& out, Utils::StrSlice text);

} // namespace ZAZ
