#include "SSL/CertificateCheck.h"

#include "Utils/functions.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace CertificateCheck {

const char* statusName(uint32_t status)
{
    switch (status) {
    case OK: return "OK";
    case CERT_E_EXPIRED: return "CERT_E_EXPIRED";
    case CERT_E_VALIDITYPERIODNESTING: return "CERT_E_VALIDITYPERIODNESTING";
    case CERT_E_ROLE: return "CERT_E_ROLE";
    case CERT_E_PATHLENCONST: return "CERT_E_PATHLENCONST";
    case CERT_E_CRITICAL: return "CERT_E_CRITICAL";
    case CERT_E_PURPOSE: return "CERT_E_PURPOSE";
    case CERT_E_ISSUERCHAINING: return "CERT_E_ISSUERCHAINING";
    case CERT_E_MALFORMED: return "CERT_E_MALFORMED";
    case CERT_E_UNTRUSTEDROOT: return "CERT_E_UNTRUSTEDROOT";
    case CERT_E_CHAINING: return "CERT_E_CHAINING";
    case TRUST_E_FAIL: return "TRUST_E_FAIL";
    case CERT_E_REVOKED: return "CERT_E_REVOKED";
    case CERT_E_UNTRUSTEDTESTROOT: return "CERT_E_UNTRUSTEDTESTROOT";
    case CERT_E_REVOCATION_FAILURE: return "CERT_E_REVOCATION_FAILURE";
    case CERT_E_CN_NO_MATCH: return "CERT_E_CN_NO_MATCH";
    case CERT_E_WRONG_USAGE: return "CERT_E_WRONG_USAGE";
    default: return "(unknown)";
    }
}

uint32_t statusFromVerifyError(int error)
{
    switch (error) {
    case X509_V_OK: return OK;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD: return CERT_E_EXPIRED;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED: return CERT_E_UNTRUSTEDROOT;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_CHAIN_TOO_LONG: return CERT_E_CHAINING;
    case X509_V_ERR_SUBJECT_ISSUER_MISMATCH:
    case X509_V_ERR_AKID_SKID_MISMATCH:
    case X509_V_ERR_AKID_ISSUER_SERIAL_MISMATCH: return CERT_E_ISSUERCHAINING;
    case X509_V_ERR_CERT_REVOKED: return CERT_E_REVOKED;
    case X509_V_ERR_INVALID_PURPOSE:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN: return CERT_E_WRONG_USAGE;
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_INVALID_NON_CA: return CERT_E_ROLE;
    case X509_V_ERR_PATH_LENGTH_EXCEEDED: return CERT_E_PATHLENCONST;
    case X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION: return CERT_E_CRITICAL;
    case X509_V_ERR_INVALID_EXTENSION:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY: return CERT_E_MALFORMED;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return CERT_E_CN_NO_MATCH;
    default:
        // Signature failures and anything not named above: a plain trust failure.
        return TRUST_E_FAIL;
    }
}

uint32_t reportedStatus(const int* errors, size_t count)
{
    static const uint32_t kOrder[] = {
        TRUST_E_FAIL,          CERT_E_MALFORMED, CERT_E_UNTRUSTEDROOT, CERT_E_CHAINING,
        CERT_E_ISSUERCHAINING, CERT_E_REVOKED,   CERT_E_WRONG_USAGE,   CERT_E_ROLE,
        CERT_E_PATHLENCONST,   CERT_E_CRITICAL,  CERT_E_EXPIRED,       CERT_E_CN_NO_MATCH,
    };
    uint32_t best = OK;
    size_t bestRank = sizeof(kOrder) / sizeof(kOrder[0]);
    for (size_t i = 0; i < count; ++i) {
        uint32_t s = statusFromVerifyError(errors[i]);
        if (s == OK) continue;
        for (size_t r = 0; r < bestRank; ++r) {
            if (kOrder[r] == s) {
                best = s;
                bestRank = r;
                break;
            }
        }
    }
    return best;
}

std::string stripBrackets(const std::string& host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

bool isIPLiteral(const std::string& host)
{
    std::string h = stripBrackets(host);
    unsigned char buf[16];
    return inet_pton(AF_INET, h.c_str(), buf) == 1 || inet_pton(AF_INET6, h.c_str(), buf) == 1;
}

namespace {

struct Collector {
    std::vector<int> errors;
};

int collectIndex()
{
    static const int idx = X509_STORE_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return idx;
}

// Records every error and goes on, so that the policy can pick the one it reports.
int collectErrors(int ok, X509_STORE_CTX* ctx)
{
    if (!ok) {
        auto* c = static_cast<Collector*>(X509_STORE_CTX_get_ex_data(ctx, collectIndex()));
        int err = X509_STORE_CTX_get_error(ctx);
        if (c) c->errors.push_back(err);
    }
    return 1;
}

struct StoreCtxFree {
    void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};

} // namespace

Result verify(X509* leaf, STACK_OF(X509) * untrusted, X509_STORE* store, const std::string& serverName)
{
    Result result;
    std::unique_ptr<X509_STORE_CTX, StoreCtxFree> ctx(X509_STORE_CTX_new());
    if (!ctx || !leaf || !store || !X509_STORE_CTX_init(ctx.get(), store, leaf, untrusted)) {
        result.error = ERR_peek_last_error();
        result.detail = "can't set up the chain context";
        ERR_clear_error();
        return result;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    // Server authentication (also accepts the server-gated-cryptography usage).
    X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
    if (isIPLiteral(serverName)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(param, stripBrackets(serverName).c_str()) != 1)
            throw std::invalid_argument("bad IP literal");
    } else {
        if (X509_VERIFY_PARAM_set1_host(param, serverName.data(), serverName.size()) != 1)
            throw std::invalid_argument("bad host name");
    }

    Collector collector;
    X509_STORE_CTX_set_ex_data(ctx.get(), collectIndex(), &collector);
    X509_STORE_CTX_set_verify_cb(ctx.get(), collectErrors);
    int rc = X509_verify_cert(ctx.get());
    if (rc < 0) {
        // An issuer lookup that failed, memory: the chain could not be built.
        const int e = X509_STORE_CTX_get_error(ctx.get());
        result.error = e != X509_V_OK ? static_cast<unsigned long>(e) : ERR_peek_last_error();
        result.detail = e != X509_V_OK ? X509_verify_cert_error_string(e) : "chain verification could not run";
        ERR_clear_error();
        return result;
    }
    result.ran = true;
    if (rc == 1 && collector.errors.empty()) return result;
    if (collector.errors.empty()) collector.errors.push_back(X509_STORE_CTX_get_error(ctx.get()));
    result.status = reportedStatus(collector.errors.data(), collector.errors.size());
    if (result.status == OK) result.status = TRUST_E_FAIL;
    for (int e : collector.errors) {
        if (statusFromVerifyError(e) == result.status) {
            result.detail = X509_verify_cert_error_string(e);
            break;
        }
    }
    ERR_clear_error();
    return result;
}

std::string sha1Fingerprint(X509* cert)
{
    if (!cert) return {};
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (X509_digest(cert, EVP_sha1(), md, &len) != 1 || len != 20) return {};
    return Utils::bytesToHex(md, len, true);
}

} // namespace CertificateCheck
