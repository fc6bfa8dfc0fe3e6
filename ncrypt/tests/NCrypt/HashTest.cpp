#include "NCrypt/SHA256Hash.h"

#include "TestSupport/LogCapture.h"
#include "NCrypt/MD5Hash.h"
#include "NCrypt/SHA1Hash.h"
#include "Utils/functions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Algo {
    const char* name;
    std::function<std::unique_ptr<NCrypt::IHash>()> make;
    size_t size;
};

const Algo kSHA256{"SHA256", [] { return std::make_unique<NCrypt::SHA256Hash>(); }, 32};
const Algo kSHA1{"SHA1", [] { return std::make_unique<NCrypt::SHA1Hash>(); }, 20};
const Algo kMD5{"MD5", [] { return std::make_unique<NCrypt::MD5Hash>(); }, 16};

const std::string kMillionA(1000000, 'a');
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

struct Vector {
    const Algo* algo;
    std::string input;
    const char* digest;
};

// FIPS 180-4 examples (SHA-1, SHA-256) and the RFC 1321 test suite (MD5).
const Vector kVectors[] = {
    {&kSHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {&kSHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {&kSHA256, k448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {&kSHA256, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {&kSHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {&kSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {&kSHA1, k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {&kSHA1, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {&kMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {&kMD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
    {&kMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {&kMD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {&kMD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {&kMD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {&kMD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

std::string digestOf(NCrypt::IHash& h, size_t size)
{
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(h.final(out.data()));
    return Utils::bytesToHex(out.data(), size);
}

TEST(Hash, KnownAnswersOneShotAndIncremental)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string(v.algo->name) + " of " + std::to_string(v.input.size()) + " bytes");
        auto h = v.algo->make();
        h->update(v.input.data(), v.input.size());
        EXPECT_EQ(digestOf(*h, v.algo->size), v.digest);

        // The same bytes in uneven pieces, crossing the 64-byte block boundaries.
        for (size_t piece : {1u, 7u, 63u, 65u, 4096u}) {
            if (v.input.size() > 100000 && piece < 63) continue;
            h->reset();
            for (size_t at = 0; at < v.input.size(); at += piece)
                h->update(v.input.data() + at, std::min(piece, v.input.size() - at));
            EXPECT_EQ(digestOf(*h, v.algo->size), v.digest) << "piece " << piece;
        }
    }
}

TEST(Hash, NewObjectIsReadyAndResetStartsIndependentDigest)
{
    for (const Algo* a : {&kSHA256, &kSHA1, &kMD5}) {
        SCOPED_TRACE(a->name);
        auto fresh = a->make();
        std::string empty = digestOf(*fresh, a->size);

        auto h = a->make();
        h->update("abc", 3);
        std::string first = digestOf(*h, a->size);
        h->reset();
        EXPECT_EQ(digestOf(*h, a->size), empty); // nothing of "abc" is left after final + reset

        h->reset();
        h->update("xyz", 3);
        h->reset(); // reset mid-digest drops what was added
        h->update("abc", 3);
        EXPECT_EQ(digestOf(*h, a->size), first);
    }
}

TEST(Hash, SpentDigestFailsUntilReset)
{
    NCrypt::SHA256Hash h;
    uint8_t out[NCrypt::SHA256Hash::DigestSize];
    h.update("abc", 3);
    ASSERT_TRUE(h.final(out));
    EXPECT_FALSE(h.final(out));
    TestSupport::LogCapture captured;
    h.update("more", 4);
    EXPECT_EQ(captured.lines(), "Fail update WIN32 crypto hash error: 0x00000000\n");
    EXPECT_FALSE(h.final(out));
    h.reset();
    h.update("abc", 3);
    ASSERT_TRUE(h.final(out));
    EXPECT_EQ(Utils::bytesToHex(out, sizeof out), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Hash, DigestSizes)
{
    EXPECT_EQ(NCrypt::SHA256Hash::DigestSize, 32u);
    EXPECT_EQ(NCrypt::SHA1Hash::DigestSize, 20u);
    EXPECT_EQ(NCrypt::MD5Hash::DigestSize, 16u);
}

} // namespace

namespace {

TEST(Hash, FailedCreationIsLoggedAndFinalFails)
{
    TestSupport::LogCapture captured;
    NCrypt::DigestContext broken(nullptr, 0x800C, 32);
    broken.update("x", 1);
    uint8_t out[32];
    EXPECT_FALSE(broken.final(out));
    EXPECT_EQ(captured.lines(), "Fail create WIN32 crypto hash 0x0000800C, error: 0x00000000\n"
                                "Fail update WIN32 crypto hash error: 0x00000000\n");
}

} // namespace
