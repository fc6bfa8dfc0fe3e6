#include "ZAZ/UI/MRXCallMessage.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

MRXCallMessage::MRXCallMessage() = default;

MRXCallMessage::~MRXCallMessage() = default;

bool MRXCallMessage::parse(AMessage*, const std::string&, const std::string&)
{
    return false;
}

uint32_t MRXCallMessage::duration() const
{
    return 0;
}

} // namespace ZAZ::UI
