#pragma once
// XFL::maskSecrets: a copy of signalling text fit for the log: the hello's userToken value (and the
// "UserToken" JSON member), the welcome's key and rtpKey values, the key material of SDP
// "a=crypto" lines ("inline:" values), P2P "sec:" and "key:" values, "?key=" / "&key=" query values and
// the path after "/gw/" of a gateway request line are replaced by asterisks; the dialled number
// ("toNumber", "ToNumber") shows as Log::maskedNumber does. The one redaction of every logger of signalling text.
#include <cstddef>
#include <string>

namespace XFL {

std::string maskSecrets(const char* text, size_t size);

} // namespace XFL
