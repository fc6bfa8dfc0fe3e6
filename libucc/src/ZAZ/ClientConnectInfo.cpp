#include "ZAZ/ClientConnectInfo.h"

namespace ZAZ {

ClientConnectInfo& ClientConnectInfo::copy(const ClientConnectInfo& other)
{
    if (this == &other) return *this;
    url = other.url;
    loginFlag = other.loginFlag;
    login = other.login;
    token = other.token;
    accessToken = other.accessToken;
    refreshToken = other.refreshToken;
    apiText1 = other.apiText1;
    apiText2 = other.apiText2;
    apiText3 = other.apiText3;
    tokenExpiry = other.tokenExpiry;
    device1 = other.device1;
    device2 = other.device2;
    device3 = other.device3;
    device4 = other.device4;
    device5 = other.device5;
    loginValue = other.loginValue;
    return *this;
}

} // namespace ZAZ
