#pragma once
// qv::SRTP::HmacSha1Auth: libsrtp's HMAC-SHA1 authentication (the tags of both suites) over
// OpenSSL, in place of the one libsrtp was built with (over NSS, through its token's sessions).
// The stream's key is hashed into its inner and outer pads once; a packet's tag starts from copies
// of them. install() once after srtp_init and before the first session: libsrtp then runs its
// self test (RFC 2202's first case).
#include <srtp2/auth.h>

namespace qv::SRTP {

class HmacSha1Auth {
public:
    // false (and libsrtp's own stays) when libsrtp refuses it.
    static bool install();
    static const srtp_auth_type_t& type();
};

} // namespace qv::SRTP
