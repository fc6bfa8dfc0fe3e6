/*
 * Implements the HMAC-SHA1 functions that libsrtp calls through a table, on top of OpenSSL. HMAC
 * hashes the key's inner pad and the message, then the outer pad and that first digest. init
 * hashes the two pads once per key; for each packet start copies the inner state, update adds data
 * and compute finishes the tag from the outer state. install puts the table in place of libsrtp's
 * own.
 */
#include "SRTP/HmacSha1Auth.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qv::SRTP {

namespace {

constexpr int kDigest = 20;
// The block size of SHA-1, to which HMAC pads its key.
constexpr int kPadBlock = 64;

struct State {
    EVP_MD_CTX* inner = nullptr; // the key's inner pad hashed
    EVP_MD_CTX* outer = nullptr; // the key's outer pad hashed
    EVP_MD_CTX* work = nullptr;  // the packet's hash
};

void release(State* state)
{
    // Also takes a State that alloc filled only in part, since EVP_MD_CTX_free accepts null.
    if (!state) return;
    EVP_MD_CTX_free(state->inner);
    EVP_MD_CTX_free(state->outer);
    EVP_MD_CTX_free(state->work);
    delete state;
}

srtp_err_status_t alloc(srtp_auth_pointer_t* ap, int keyLength, int outLength)
{
    // HMAC would have to hash a key longer than a block first; with at most 20 octets that case
    // can't arise. A tag can't be longer than the digest.
    if (keyLength < 0 || keyLength > kDigest || outLength < 0 || outLength > kDigest) return srtp_err_status_bad_param;
    auto* auth = static_cast<srtp_auth_t*>(std::calloc(1, sizeof(srtp_auth_t)));
    if (!auth) return srtp_err_status_alloc_fail;
    auto* state = new (std::nothrow) State;
    if (state) {
        state->inner = EVP_MD_CTX_new();
        state->outer = EVP_MD_CTX_new();
        state->work = EVP_MD_CTX_new();
    }
    if (!state || !state->inner || !state->outer || !state->work) {
        release(state);
        std::free(auth);
        return srtp_err_status_alloc_fail;
    }
    auth->type = &HmacSha1Auth::type();
    auth->state = state;
    auth->out_len = outLength;
    auth->key_len = keyLength;
    // No key stream has to be set aside for the authentication.
    auth->prefix_len = 0;
    *ap = auth;
    return srtp_err_status_ok;
}

srtp_err_status_t dealloc(srtp_auth_pointer_t auth)
{
    if (!auth) return srtp_err_status_bad_param;
    // Frees the hash contexts, whose states derive from the key, before the structure that points
    // to them is wiped.
    release(static_cast<State*>(auth->state));
    OPENSSL_cleanse(auth, sizeof *auth);
    std::free(auth);
    return srtp_err_status_ok;
}

srtp_err_status_t init(void* sv, const uint8_t* key, int keyLength)
{
    auto* state = static_cast<State*>(sv);
    if (keyLength < 0 || keyLength > kDigest) return srtp_err_status_bad_param;
    uint8_t ipad[kPadBlock], opad[kPadBlock];
    for (int i = 0; i < kPadBlock; ++i) {
        // A short key is filled up with zeros. For the test key of twenty 0x0b octets, ipad starts
        // with twenty 0x3d and opad with twenty 0x57; the other 44 octets are plain 0x36 and 0x5c.
        const uint8_t k = i < keyLength ? key[i] : 0;
        ipad[i] = uint8_t(k ^ 0x36);
        opad[i] = uint8_t(k ^ 0x5c);
    }
    const bool ok = EVP_DigestInit_ex(state->inner, EVP_sha1(), nullptr) == 1 &&
                    EVP_DigestUpdate(state->inner, ipad, sizeof ipad) == 1 &&
                    EVP_DigestInit_ex(state->outer, EVP_sha1(), nullptr) == 1 &&
                    EVP_DigestUpdate(state->outer, opad, sizeof opad) == 1;
    // Wiped whether or not the hashing worked, because the key can be read straight back out of
    // either pad.
    OPENSSL_cleanse(ipad, sizeof ipad);
    OPENSSL_cleanse(opad, sizeof opad);
    return ok ? srtp_err_status_ok : srtp_err_status_init_fail;
}

srtp_err_status_t start(void* sv)
{
    auto* state = static_cast<State*>(sv);
    // Has to come before each message: it drops what was left in work and goes on from the hashed
    // pad, while inner stays unchanged for the next packet.
    return EVP_MD_CTX_copy_ex(state->work, state->inner) == 1 ? srtp_err_status_ok : srtp_err_status_auth_fail;
}

srtp_err_status_t update(void* sv, const uint8_t* buffer, int length)
{
    auto* state = static_cast<State*>(sv);
    // May be called several times between start and compute when a message comes in pieces.
    return EVP_DigestUpdate(state->work, buffer, size_t(length)) == 1 ? srtp_err_status_ok : srtp_err_status_auth_fail;
}

srtp_err_status_t compute(void* sv, const uint8_t* buffer, int length, int tagLength, uint8_t* tag)
{
    auto* state = static_cast<State*>(sv);
    if (tagLength < 0 || tagLength > kDigest) return srtp_err_status_bad_param;
    uint8_t inner[kDigest], full[kDigest];
    unsigned int size = 0;
    const bool ok =
        EVP_DigestUpdate(state->work, buffer, size_t(length)) == 1 &&
        EVP_DigestFinal_ex(state->work, inner, &size) == 1 && EVP_MD_CTX_copy_ex(state->work, state->outer) == 1 &&
        EVP_DigestUpdate(state->work, inner, sizeof inner) == 1 && EVP_DigestFinal_ex(state->work, full, &size) == 1;
    if (!ok) return srtp_err_status_auth_fail;
    // The tag is the front of the digest: for the test case a tagLength of 4 gives b6 17 31 86. On
    // failure tag is not written.
    std::memcpy(tag, full, size_t(tagLength));
    return srtp_err_status_ok;
}

// RFC 2202, test case 1.
const uint8_t kTestKey[kDigest] = {0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b,
                                   0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b};
const uint8_t kTestData[8] = {'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'};
const uint8_t kTestTag[kDigest] = {0xb6, 0x17, 0x31, 0x86, 0x55, 0x05, 0x72, 0x64, 0xe2, 0x8b,
                                   0xc0, 0xb6, 0xfb, 0x37, 0x8c, 0x8e, 0xf1, 0x46, 0xbe, 0x00};
// Asks for the full 20 octets, so the self test compares the digest without truncation.
const srtp_auth_test_case_t kTest = {kDigest, kTestKey, sizeof kTestData, kTestData, kDigest, kTestTag, nullptr};

// libsrtp keeps a pointer to this table and calls through it for as long as sessions run, so it
// has static lifetime.
const srtp_auth_type_t kType = {.alloc = alloc,
                                .dealloc = dealloc,
                                .init = init,
                                .compute = compute,
                                .update = update,
                                .start = start,
                                .description = "HMAC-SHA1 over OpenSSL, the key's pads hashed once per stream",
                                .test_data = &kTest,
                                .id = SRTP_HMAC_SHA1};

} // namespace

const srtp_auth_type_t& HmacSha1Auth::type()
{
    return kType;
}

bool HmacSha1Auth::install()
{
    // Fails if the self test with kTest does not give the expected tag.
    return srtp_replace_auth_type(&kType, SRTP_HMAC_SHA1) == srtp_err_status_ok;
}

} // namespace qv::SRTP
