#pragma once
// JSON::DummyListener: swallows a subtree. Counts the depth like the base listener, ignores
// every value, and its release does nothing (it lives inside its owner).
#include "JSON/Parser.h"

namespace JSON {

class DummyListener : public Parser::Listener {
public:
    void release() override {}
};

} // namespace JSON
