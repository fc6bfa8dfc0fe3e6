/*
 * Gives an attachment part its neutral form: nothing is read from the message or written to the
 * meta text, status() is 1 and atypeOf() is 0.
 */
#include "ZAZ/UI/AttachmentMessage.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

AttachmentMessage::AttachmentMessage() = default;

AttachmentMessage::AttachmentMessage(const AMessage&) {}

AttachmentMessage::~AttachmentMessage() = default;

void AttachmentMessage::toMeta(std::string&, const AMessage&) const {}

uint32_t AttachmentMessage::status() const
{
    return 1;
}

uint32_t AttachmentMessage::atypeOf(const std::string&) noexcept
{
    return 0;
}

} // namespace ZAZ::UI
