#include "ZAZ/UI/SendMessageRequest.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

SendMessageRequest::SendMessageRequest() = default;

SendMessageRequest::~SendMessageRequest() = default;

void SendMessageRequest::setQuoted(AMessage*, const std::string&) {}

void SendMessageRequest::setForwarded(AMessage*) {}

} // namespace ZAZ::UI
