#include "DP/Packets/StaticPacket.h"

#include "DP/Packets/SharedPacket.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"

namespace DP::Packets {

namespace {

const bool g_registered = [] {
    Utils::SOM& som = Utils::SOM::instance();
    som.addHandler(new Utils::StdSOMHandler<Ready>(5, 5, &Ready::instance));
    som.addHandler(new Utils::StdSOMHandler<KeepAlive>(5, 5, &KeepAlive::instance));
    som.addHandler(new Utils::StdSOMHandler<Bye>(5, 5, &Bye::instance));
    return true;
}();

// The registry's packet; before the registry has made it (or after its shutdown) one of the same
// kind that lives as long as the process.
template <class T>
StaticPacket* shared()
{
    if (T* p = T::instance) return p;
    static T spare;
    return &spare;
}

} // namespace

StaticPacket::StaticPacket(uint32_t type, uint32_t flags) : BasePacket(type, 0)
{
    sendFlags = flags;
}

StaticPacket* StaticPacket::keepAlive()
{
    return shared<KeepAlive>();
}

StaticPacket* StaticPacket::ready()
{
    return shared<Ready>();
}

StaticPacket* StaticPacket::bye()
{
    return shared<Bye>();
}

} // namespace DP::Packets
