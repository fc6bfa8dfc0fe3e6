#include "TKD/Rest/TkdRESTLoginInfo.h"

#include "TKD/Tkd.h"

namespace TKD::Rest {

TkdRESTLoginInfo TkdRESTLoginInfo::fromNative(const tkd_rest_LoginInfo& r)
{
    return {r.subscriptionId,         Tkd::str(r.wsToken),   Tkd::str(r.accessToken),
            Tkd::str(r.refreshToken), Tkd::str(r.tokenType), r.expiresIn};
}

} // namespace TKD::Rest
