#include "ZAZ/ClientConnectInfo.h"

namespace ZAZ {

ClientConnectInfo& ClientConnectInfo::copy(const ClientConnectInfo& other)
{
    if (this == &other) return *this;
    url = other.url;
    connectFlag = other.connectFlag;
    login = other.login;
    token = other.token;
    accessToken = other.accessToken;
    refreshToken = other.refreshToken;
    apiBase = other.apiBase;
    clientId = other.clientId;
    clientSecret = other.clientSecret;
    expiresAt = other.expiresAt;
    deviceText1 = other.deviceText1;
    deviceId = other.deviceId;
    deviceText3 = other.deviceText3;
    deviceText4 = other.deviceText4;
    deviceName = other.deviceName;
    options = other.options;
    return *this;
}

} // namespace ZAZ
