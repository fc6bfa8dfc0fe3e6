#pragma once
// ZAZ::UI::MetaJson: reading the JSON texts that messages carry from other users (meta, quoted meta,
// user data): a parse that reports failure instead of throwing.
#include "Utils/StrSlice.h"

#include <string>

namespace JSON {
class Object;
}

namespace ZAZ::UI::MetaJson {

// Parses text into root; false with error set when it is not one JSON object (a blank text is none).
// error is a one-line text for the log: what the reader quotes of the text is escaped.
bool parseObject(Utils::StrSlice text, JSON::Object& root, std::string& error) noexcept;

inline Utils::StrSlice sliceOf(const std::string& text) noexcept
{
    return Utils::StrSlice(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace ZAZ::UI::MetaJson
