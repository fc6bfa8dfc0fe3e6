#pragma once
// ZAZ::UI::QuoteMessage: writes the meta of a message that quotes another.
#include <string>

namespace ZAZ::UI {

class AMessage;
class APersona;

class QuoteMessage {
public:
    QuoteMessage(std::string& out, const AMessage& quoted, APersona* persona);
};

} // namespace ZAZ::UI
