/*
 * Stores an error's reason and text.
 */
#include "ZAZ/Error.h"

namespace ZAZ {

void Error::set(uint32_t newReason, std::string& newText)
{
    reason = newReason;
    text = std::move(newText);
    // A moved-from string has unspecified content; clearing makes it reliably empty.
    newText.clear();
}

} // namespace ZAZ
