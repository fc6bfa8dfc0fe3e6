/*
 * Implements the AES-128 counter-mode functions that libsrtp calls through a table, on top of
 * OpenSSL. For each cipher libsrtp calls alloc, then init with the key and salt, then setIv and
 * crypt for each packet, and dealloc at the end. The State behind the cipher keeps the OpenSSL
 * context and the salt between these calls. install puts the table in place of libsrtp's own.
 */
#include "SRTP/AesIcmCipher.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qv::SRTP {

namespace {

constexpr int kKeyLength = SRTP_AES_128_KEY_LEN;
constexpr int kBlock = 16;

struct State {
    EVP_CIPHER_CTX* ctx = nullptr;
    // The salt, its last two octets zero: the packet's counter is this with the packet's IV.
    uint8_t offset[kBlock]{};
};

srtp_err_status_t alloc(srtp_cipher_pointer_t* cp, int keyLength, int)
{
    // Only the 30-octet form is taken, 16 of key and 14 of salt, since init reads that many
    // without being told a length.
    if (keyLength != SRTP_AES_ICM_128_KEY_LEN_WSALT) return srtp_err_status_bad_param;
    auto* cipher = static_cast<srtp_cipher_t*>(std::calloc(1, sizeof(srtp_cipher_t)));
    if (!cipher) return srtp_err_status_alloc_fail;
    // Errors have to go back to libsrtp as status codes, so new must not throw. calloc is paired
    // with the free in dealloc.
    auto* state = new (std::nothrow) State;
    if (state) state->ctx = EVP_CIPHER_CTX_new();
    if (!state || !state->ctx) {
        delete state;
        std::free(cipher);
        return srtp_err_status_alloc_fail;
    }
    // libsrtp reaches the other functions through this pointer. type() is used because kType is
    // defined further down.
    cipher->type = &AesIcmCipher::type();
    cipher->state = state;
    cipher->key_len = keyLength;
    cipher->algorithm = SRTP_AES_ICM_128;
    *cp = cipher;
    return srtp_err_status_ok;
}

srtp_err_status_t dealloc(srtp_cipher_pointer_t cipher)
{
    if (!cipher) return srtp_err_status_bad_param;
    auto* state = static_cast<State*>(cipher->state);
    // Freeing the context also clears the key schedule in it; the salt is our own memory and is
    // wiped by hand.
    if (state) {
        EVP_CIPHER_CTX_free(state->ctx);
        OPENSSL_cleanse(state->offset, sizeof state->offset);
        delete state;
    }
    OPENSSL_cleanse(cipher, sizeof *cipher);
    std::free(cipher);
    return srtp_err_status_ok;
}

// key: the 16 octets of the AES key, then the 14 of the salt.
srtp_err_status_t init(void* cv, const uint8_t* key)
{
    auto* state = static_cast<State*>(cv);
    std::memset(state->offset, 0, sizeof state->offset);
    std::memcpy(state->offset, key + kKeyLength, SRTP_SALT_LEN);
    // Sets the key only. The counter is not loaded yet, so setIv has to come before crypt.
    if (EVP_EncryptInit_ex(state->ctx, EVP_aes_128_ctr(), nullptr, key, nullptr) != 1) return srtp_err_status_init_fail;
    return srtp_err_status_ok;
}

srtp_err_status_t setIv(void* cv, uint8_t* iv, srtp_cipher_direction_t)
{
    auto* state = static_cast<State*>(cv);
    uint8_t counter[kBlock];
    // With the test index of zeros the counter is the salt and two zero octets: f0 f1 ... fd 00
    // 00. Those last two octets leave 65536 blocks of 16 octets before the count would run into
    // the rest.
    for (int i = 0; i < kBlock; ++i) counter[i] = uint8_t(state->offset[i] ^ iv[i]);
    // The key schedule stays; only the counter (and the key stream's position) start again.
    if (EVP_EncryptInit_ex(state->ctx, nullptr, nullptr, nullptr, counter) != 1) return srtp_err_status_fail;
    return srtp_err_status_ok;
}

// Counter mode: encrypting and decrypting are the same, in place.
srtp_err_status_t crypt(void* cv, uint8_t* buffer, unsigned int* length)
{
    auto* state = static_cast<State*>(cv);
    int out = 0;
    // Successive calls carry on in the same key stream until the next setIv. Counter mode holds no
    // partial block back, so as many octets must come out as went in.
    if (EVP_EncryptUpdate(state->ctx, buffer, &out, buffer, int(*length)) != 1 || out != int(*length))
        return srtp_err_status_cipher_fail;
    return srtp_err_status_ok;
}

// RFC 3711, B.2: the AES-CM key stream of that key, salt and a zero index.
const uint8_t kTestKey[SRTP_AES_ICM_128_KEY_LEN_WSALT] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7,
                                                          0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c, 0xf0, 0xf1, 0xf2, 0xf3,
                                                          0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd};
// Not const because the IV is passed on through a writable pointer, as in setIv.
uint8_t kTestIndex[kBlock] = {};
// All zeros, so the expected output is the key stream itself. Its 32 octets span two blocks, which
// also checks that the counter moves on.
const uint8_t kTestPlain[32] = {};
const uint8_t kTestCipher[32] = {0xe0, 0x3e, 0xad, 0x09, 0x35, 0xc9, 0x5e, 0x80, 0xe1, 0x66, 0xb1,
                                 0x6d, 0xd9, 0x2b, 0x4e, 0xb4, 0xd2, 0x35, 0x13, 0x16, 0x2b, 0x02,
                                 0xd0, 0xf7, 0x2a, 0x43, 0xa2, 0xfe, 0x4a, 0x5f, 0x97, 0xab};
const srtp_cipher_test_case_t kTest = {SRTP_AES_ICM_128_KEY_LEN_WSALT,
                                       kTestKey,
                                       kTestIndex,
                                       sizeof kTestPlain,
                                       kTestPlain,
                                       sizeof kTestCipher,
                                       kTestCipher,
                                       0,
                                       nullptr,
                                       0,
                                       nullptr};

// libsrtp keeps a pointer to this table, so it has to live as long as the process. The entries for
// associated data and tags are null because plain counter mode has neither.
const srtp_cipher_type_t kType = {.alloc = alloc,
                                  .dealloc = dealloc,
                                  .init = init,
                                  .set_aad = nullptr,
                                  .encrypt = crypt,
                                  .decrypt = crypt,
                                  .set_iv = setIv,
                                  .get_tag = nullptr,
                                  .description = "AES-128 counter mode over OpenSSL, one context per stream",
                                  .test_data = &kTest,
                                  .id = SRTP_AES_ICM_128};

} // namespace

const srtp_cipher_type_t& AesIcmCipher::type()
{
    return kType;
}

bool AesIcmCipher::install()
{
    // Fails if the self test with kTest does not give the expected octets.
    return srtp_replace_cipher_type(&kType, SRTP_AES_ICM_128) == srtp_err_status_ok;
}

} // namespace qv::SRTP
