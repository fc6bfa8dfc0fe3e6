/*
 * Masks secrets before the byte limit is applied, so masking works on the whole text, not a cut
 * one.
 */
#include "SignalRedact.h"

#include "Log/Redact.h"
#include "XFL/LogMask.h"

namespace qv {

std::string redactSecrets(std::string_view text)
{
    return XFL::maskSecrets(text.data(), text.size());
}

std::string redactSignalling(std::string_view text, size_t maxBytes)
{
    return Log::outsideText(redactSecrets(text), maxBytes);
}

} // namespace qv
