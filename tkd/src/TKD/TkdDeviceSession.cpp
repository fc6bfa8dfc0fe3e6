#include "TKD/TkdDeviceSession.h"

#include "TKD/Tkd.h"

namespace TKD {

TkdDeviceSession TkdDeviceSession::fromNative(const tkd_DeviceSession& r)
{
    return {r.id,           Tkd::str(r.city), Tkd::str(r.country), Tkd::str(r.deviceId), Tkd::str(r.deviceName),
            Tkd::str(r.ip), r.lastAccess,     Tkd::str(r.state)};
}

} // namespace TKD
