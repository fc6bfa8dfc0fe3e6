#pragma once
// CertificateCheck: judges a server certificate chain the way the TLS server policy does: chain
// to a trusted root (system roots plus the engine's extra CA file), server-authentication usage,
// validity period, and the expected name (DNS name or IP literal). The outcome is a policy status
// value (0 accepted) whose name goes into the log line. Stateless; any thread.
#include <openssl/ossl_typ.h>
#include <openssl/safestack.h>
#include <openssl/x509.h>

#include <cstdint>
#include <string>

namespace CertificateCheck {

// Policy status values of the log line.
enum Status : uint32_t {
    OK = 0,
    CERT_E_EXPIRED = 0x800B0101,
    CERT_E_VALIDITYPERIODNESTING = 0x800B0102,
    CERT_E_ROLE = 0x800B0103,
    CERT_E_PATHLENCONST = 0x800B0104,
    CERT_E_CRITICAL = 0x800B0105,
    CERT_E_PURPOSE = 0x800B0106,
    CERT_E_ISSUERCHAINING = 0x800B0107,
    CERT_E_MALFORMED = 0x800B0108,
    CERT_E_UNTRUSTEDROOT = 0x800B0109,
    CERT_E_CHAINING = 0x800B010A,
    TRUST_E_FAIL = 0x800B010B,
    CERT_E_REVOKED = 0x800B010C,
    CERT_E_UNTRUSTEDTESTROOT = 0x800B010D,
    CERT_E_REVOCATION_FAILURE = 0x800B010E,
    CERT_E_CN_NO_MATCH = 0x800B010F,
    CERT_E_WRONG_USAGE = 0x800B0110,
};

// "OK", "CERT_E_EXPIRED", ... or "(unknown)".
const char* statusName(uint32_t status);

// The status for one X509_V_ERR_* code (X509_V_OK gives OK).
uint32_t statusFromVerifyError(int error);

// Of several verification errors, the one the policy reports: chain and trust errors first,
// then usage, then validity, then the name.
uint32_t reportedStatus(const int* errors, size_t count);

// True for an IPv4 or IPv6 literal (IPv6 also in brackets).
bool isIPLiteral(const std::string& host);
// The address text without IPv6 brackets.
std::string stripBrackets(const std::string& host);

struct Result {
    bool ran = false; // false: the chain could not be built or checked at all
    uint32_t status = OK;
    // When it did not run: the chain context's X509_V_ERR_* code, or OpenSSL's error code when
    // the context could not be set up (0 when neither says more).
    unsigned long error = 0;
    std::string detail; // OpenSSL's text of the reported error, for the log
};

// Builds and verifies the chain of leaf (with the untrusted certificates the server sent) against
// store, at the current time, for TLS server use, with serverName matched against the leaf.
// Throws std::invalid_argument when serverName cannot be used as a host name or address.
Result verify(X509* leaf, STACK_OF(X509) * untrusted, X509_STORE* store, const std::string& serverName);

// Upper-case hexadecimal SHA-1 of the certificate's DER bytes (40 digits); empty on failure.
std::string sha1Fingerprint(X509* cert);

} // namespace CertificateCheck
