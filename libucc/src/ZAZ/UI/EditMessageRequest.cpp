#include "ZAZ/UI/EditMessageRequest.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

EditMessageRequest::EditMessageRequest(AMessage* message) : message(message) {}

EditMessageRequest::~EditMessageRequest() = default;

} // namespace ZAZ::UI
