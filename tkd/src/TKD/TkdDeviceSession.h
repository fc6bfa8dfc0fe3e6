#pragma once
// TKD::TkdDeviceSession: a copy of one device session of the account (a device signed in to it).
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD {

struct TkdDeviceSession {
    uint32_t sessionId = 0;
    QString city;
    QString country;
    QString deviceId;
    QString deviceName;
    QString ip;
    // Seconds.
    uint32_t lastAccess = 0;
    QString state;

    static TkdDeviceSession dummy() { return {}; }
    static TkdDeviceSession fromNative(const tkd_DeviceSession& record);
};

} // namespace TKD
