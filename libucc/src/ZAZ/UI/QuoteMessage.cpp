#include "ZAZ/UI/QuoteMessage.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

QuoteMessage::QuoteMessage(std::string&, const AMessage&, APersona*) {}

} // namespace ZAZ::UI
