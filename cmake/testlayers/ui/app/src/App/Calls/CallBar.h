#pragma once
#include "Kit/Button.h"
#include <functional>
// The lower feature declares the hook the shell sets; it names no screen above it.
struct CallBar {
    std::function<void()> openChat;
};
