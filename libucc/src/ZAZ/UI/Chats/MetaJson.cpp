#include "ZAZ/UI/Chats/MetaJson.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Redact.h"

#include <exception>

namespace ZAZ::UI::MetaJson {

bool parseObject(Utils::StrSlice text, JSON::Object& root, std::string& error) noexcept
{
    try {
        JSON::Parser parser(&root);
        if (parser.parse(text)) return true;
        error = "empty text";
        return false;
    } catch (const std::exception& e) {
        // The reader quotes the text near the fault: escaped, it stays inside the caller's log line.
        error = Log::outsideText(e.what());
    } catch (...) {
        error = "unknown";
    }
    return false;
}

} // namespace ZAZ::UI::MetaJson
