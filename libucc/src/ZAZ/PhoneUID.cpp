#include "ZAZ/PhoneUID.h"

#include "Log/Log.h"
#include "Log/Redact.h"

namespace ZAZ {

uint64_t phoneToUID(Utils::StrSlice text)
{
    uint64_t value = 0;
    for (int32_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<uint64_t>(c - '0');
        } else if (c != ' ' && c != '(' && c != ')' && c != '+' && c != '-') {
            LOG_PNC("Bad char '%s' in phone number [%s]", Log::outsideText(std::string_view(&c, 1)).c_str(),
                    Log::maskedNumber(text.view()).c_str());
        }
    }
    if (value == 0) {
        LOG_PNC("Convert phone number [%s] to zero UID", Log::maskedNumber(text.view()).c_str());
        return kPhoneUIDMark;
    }
    return value | kPhoneUIDMark;
}

void appendE164(uint64_t uid, std::string& text)
{
    text += '+';
    const uint64_t digits = uid & kPhoneUIDDigits;
    if (digits != 0) text += std::to_string(digits);
}

void appendDigits(std::string& text, Utils::StrSlice bytes)
{
    for (int32_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] >= '0' && bytes[i] <= '9') text += bytes[i];
}

bool phoneDigits(std::string& out, Utils::StrSlice text)
{
    out.clear();
    bool plus = false;
    for (int32_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            out += c;
        else if (c == '+' && out.empty())
            plus = true;
    }
    return plus;
}

} // namespace ZAZ
