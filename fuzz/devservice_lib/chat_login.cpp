// Login packets from a chat client through the local service's login reader, as the connection
// cuts them (the header's length is the packet's) and as the dispatcher passes them (at least the
// Login route's length): it may refuse a packet (an exception, which ends the session there) but
// must never crash or read outside the packet. Input: the packet from its
// header on; the length field is set to the input's size and the type to Login's.
#include "FuzzLog.h"
#include "DevService/Chat/Module.h"
#include "UCP/PKT/Login.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 16 || size > 0x10000) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const uint32_t length = static_cast<uint32_t>(size);
    const uint32_t type = UCP::PKT::Login::kType;
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 8, &type, 4);
    const DevService::Chat::Module::PacketRoute* route = DevService::Chat::Module::routeOf(type);
    if (!route || route->minLength == 0) std::abort();
    if (bytes.size() < route->minLength) return 0;
    try {
        const DevService::Chat::Module::LoginRequest r = DevService::Chat::Module::readLogin(bytes);
        if (r.login.size() > size || r.token.size() > size || r.seenUserData.size() > size / 4) std::abort();
    } catch (const std::exception&) {}
    return 0;
}
