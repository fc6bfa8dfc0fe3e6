#include "ZAZ/UI/ForwardedMessage.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

ForwardedMessage::ForwardedMessage(std::string&, const AMessage&, APersona*) {}

} // namespace ZAZ::UI
