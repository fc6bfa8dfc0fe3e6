#pragma once
// ZAZ::UI::MessageUserDataText: the JSON texts the client model stores as a chat message's user
// data: the own call state on a call's message ("call_state") and the change of a text-message
// chat's number ("user-number-changed"). Writers of the exact texts and their readers; stored
// texts come from other users, so the readers never throw and log what they refuse. Any thread.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ZAZ::UI {

class MessageUserDataText {
public:
    // A number with its kind: "ott" when ott, else "vip".
    struct Number {
        uint64_t number = 0;
        bool ott = false;
    };

    enum class Result : uint32_t { Ok = 0, NotJSON, OtherType };

    // "{"type":"call_state", "state":"NAME"}" with ConfInvite::stateName(state).
    static std::string callState(uint32_t state);
    // "user-number-changed" from the old number (null members when there was none) to the new one.
    static std::string numberChanged(const std::optional<Number>& previous, const Number& current);

    // The "state" of a "call_state" text (0 for an unknown name). Another "type" is logged
    // "ZAZ::UI unknown MUD json [<N bytes>]", a text that is not JSON "ZAZ::UI fail parse MUD [<N bytes>]: %s".
    [[nodiscard]] static Result readCallState(Utils::StrSlice text, uint32_t& state) noexcept;
    // The "new" number of a "user-number-changed" text; error gets a parse failure's text.
    // Logs nothing: its readers log in their own words.
    [[nodiscard]] static Result readNumberChanged(Utils::StrSlice text, Number& current, std::string* error) noexcept;
};

} // namespace ZAZ::UI
