#pragma once
// qv::SSE::CertificatePin: the certificate fingerprint that call signalling pins for a direct DP
// connection, compared with the one the TLS layer reports. Both sides write hex in their own case
// and separators, so the comparison is of the digits alone, case-insensitively; an expected
// fingerprint that is not 40 hex digits (SHA-1) matches nothing.
#include <string>
#include <string_view>

namespace qv::SSE {

class CertificatePin {
public:
    // The hex digits in lower case, separators (':', ' ', '-') dropped; empty when the text holds
    // anything else.
    static std::string normalise(std::string_view text);
    // True when received names the same SHA-1 fingerprint as expected.
    static bool matches(std::string_view expected, std::string_view received);
};

} // namespace qv::SSE
