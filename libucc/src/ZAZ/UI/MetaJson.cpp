/*
 * Turns the parser's exceptions into a false result with a text.
 */
#include "ZAZ/UI/MetaJson.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"

#include <exception>

namespace ZAZ::UI::MetaJson {

bool parseObject(Utils::StrSlice text, JSON::Object& root, std::string& error) noexcept
{
    try {
        JSON::parseInto(&root, text);
        // The error text is left as it was on success, so judge by the result.
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown";
    }
    return false;
}

} // namespace ZAZ::UI::MetaJson
