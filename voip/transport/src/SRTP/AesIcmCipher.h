#pragma once
// qv::SRTP::AesIcmCipher: libsrtp's AES-128 counter-mode cipher (SRTP and SRTCP of both suites, and
// the key derivation) over OpenSSL, in place of the one libsrtp was built with. That one (over NSS)
// made a cipher context for every packet; this one keys one context per stream when the stream's
// key is set and only loads the packet's counter. install() once after srtp_init and before the
// first session: libsrtp then runs its self test of the cipher (the RFC 3711 key stream).
#include <srtp2/cipher.h>

namespace qv::SRTP {

class AesIcmCipher {
public:
    // false (and libsrtp's own cipher stays) when libsrtp refuses it.
    static bool install();
    static const srtp_cipher_type_t& type();
};

} // namespace qv::SRTP
