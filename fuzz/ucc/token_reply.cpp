// Arbitrary reply bodies (the first two bytes pick the status) through the token reply reader,
// which never throws and never lets a token out on a failed reply.
#include "FuzzLog.h"
#include "ZAZ/UI/Session/TokenReply.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 2 || size > 1 << 16) return 0;
    const uint32_t status = 100 + (data[0] | (data[1] << 8)) % 500;
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    ZAZ::UI::TokenReply r = ZAZ::UI::TokenReply::read(status, body);
    if (r.outcome != ZAZ::UI::TokenReply::Tokens && (!r.accessToken.empty() || !r.refreshToken.empty()))
        __builtin_trap();
    if (r.outcome == ZAZ::UI::TokenReply::Tokens && (r.accessToken.empty() || r.refreshToken.empty())) __builtin_trap();
    return 0;
}
