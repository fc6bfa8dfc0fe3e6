#pragma once
// ZAZ::UI::ForwardedMessage: writes the meta of a message that forwards another.
#include <string>

namespace ZAZ::UI {

class AMessage;
class APersona;

class ForwardedMessage {
public:
    ForwardedMessage(std::string& out, const AMessage& forwarded, APersona* persona);
};

} // namespace ZAZ::UI
