#pragma once
// Channel::MethodCall: a method name and its one argument value (null: no arguments).
#include "Channel/Value.h"

#include <string>

namespace Channel {

struct MethodCall {
    std::string method;
    Value args;
};

} // namespace Channel
