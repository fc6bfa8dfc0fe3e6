#pragma once
// Fuzz::expectJsonErrorOnly: runs a reader of outside JSON; a JSON error (malformed text or a
// member of the wrong type) is its expected refusal and is absorbed, anything else escapes.
#include "TallikRest/Json.h"

namespace Fuzz {

template <class Read>
void expectJsonErrorOnly(Read read)
{
    try {
        read();
    } catch (const nlohmann::json::exception&) {
    } catch (const TallikRest::JsonTypeError&) {}
}

} // namespace Fuzz
