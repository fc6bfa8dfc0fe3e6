#pragma once
// Channel::Reply: the answer to a method call: success with a value, an error with code,
// message and details, or not implemented (an empty reply on the wire).
#include "Channel/Value.h"

#include <string>
#include <utility>

namespace Channel {

struct Reply {
    enum class Kind : uint8_t { Success, Error, NotImplemented };

    static Reply success(Value v = {}) { return Reply{Kind::Success, std::move(v), {}, {}, {}}; }
    static Reply error(std::string code, std::string message = {}, Value details = {})
    {
        return Reply{Kind::Error, {}, std::move(code), std::move(message), std::move(details)};
    }
    static Reply notImplemented() { return Reply{Kind::NotImplemented, {}, {}, {}, {}}; }

    Kind kind = Kind::NotImplemented;
    Value value;
    std::string code;
    std::string message;
    Value details;
};

} // namespace Channel
