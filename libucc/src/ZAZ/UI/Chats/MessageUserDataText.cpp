/*
 * Writes and reads the JSON texts kept as a message's user data. The two writers format fixed
 * templates, while the two readers share parseObject, which turns parser exceptions into an error
 * text. Each reader resets its output first and then checks the "type" member before it takes any
 * value, so a refused text leaves a zero result.
 */
#include "ZAZ/UI/Chats/MessageUserDataText.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "ZAZ/ConfInvite.h"

#include <exception>

namespace ZAZ::UI {

namespace {

using ull = unsigned long long;

const char* kindName(bool ott)
{
    return ott ? "ott" : "vip";
}

// Parses text into root; false with error set when it is not one JSON object.
bool parseObject(Utils::StrSlice text, JSON::Object& root, std::string& error) noexcept
{
    // The callers are noexcept, so an exception that got past here would end the program; the
    // second handler covers those not derived from std::exception.
    try {
        JSON::parseInto(&root, text);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown";
    }
    return false;
}

} // namespace

std::string MessageUserDataText::callState(uint32_t state)
{
    return Utils::format("{\"type\":\"call_state\", \"state\":\"%s\"}", ConfInvite::stateName(state));
}

std::string MessageUserDataText::numberChanged(const std::optional<Number>& previous, const Number& current)
{
    // The first number of a chat has no predecessor, so "old" keeps its two members, both null.
    // Numbers are quoted, so 64-bit values stay exact in readers that hold JSON numbers as
    // doubles: 12345 with ott set gives "number":"12345","type":"ott".
    if (!previous)
        return Utils::format("{\"type\":\"user-number-changed\",\"old\":{\"number\":null,\"type\":null},"
                             "\"new\":{\"number\":\"%llu\",\"type\":\"%s\"}}",
                             static_cast<ull>(current.number), kindName(current.ott));
    return Utils::format("{\"type\":\"user-number-changed\",\"old\":{\"number\":\"%llu\",\"type\":\"%s\"},"
                         "\"new\":{\"number\":\"%llu\",\"type\":\"%s\"}}",
                         static_cast<ull>(previous->number), kindName(previous->ott), static_cast<ull>(current.number),
                         kindName(current.ott));
}

MessageUserDataText::Result MessageUserDataText::readCallState(Utils::StrSlice text, uint32_t& state) noexcept
{
    // Set before parsing, so NotJSON and OtherType both leave 0 in state.
    state = 0;
    JSON::Object root;
    std::string error;
    if (!parseObject(text, root, error)) {
        LOG_PNC("ZAZ::UI fail parse MUD [%s]: %s", Log::textSize(text.view()).c_str(), error.c_str());
        return Result::NotJSON;
    }
    if (!(root.getString("type", "") == "call_state")) {
        // Only the size of the text is logged, since its content comes from other users.
        LOG_PNC("ZAZ::UI unknown MUD json [%s]", Log::textSize(text.view()).c_str());
        return Result::OtherType;
    }
    state = ConfInvite::stateFromName(root.getString("state", "").slice());
    return Result::Ok;
}

MessageUserDataText::Result MessageUserDataText::readNumberChanged(Utils::StrSlice text, Number& current,
                                                                   std::string* error) noexcept
{
    // Clears whatever the caller passed in, so no earlier number survives a failed read.
    current = Number();
    JSON::Object root;
    std::string failure;
    if (!parseObject(text, root, failure)) {
        // error may be null, and it is written only on a parse failure; for the other results it
        // keeps its old content.
        if (error) *error = std::move(failure);
        return Result::NotJSON;
    }
    if (!(root.getString("type", "") == "user-number-changed")) return Result::OtherType;
    const JSON::Object* next = root.findObject("new");
    // A text of the right type without a "new" object still reads as Ok, with number 0 and ott
    // false, so Ok alone does not promise a number.
    if (!next) return Result::Ok;
    current.number = next->getUInt64("number", 0);
    // Only "ott" sets the flag; a missing or different type reads as "vip".
    current.ott = next->getString("type", "") == "ott";
    return Result::Ok;
}

} // namespace ZAZ::UI
