// The SRTP contexts against libsrtp2 driven directly, for both suites.
#include "MTE/ARTPTransport.h"
#include "Log/Log.h"
#include "MediaEncryption.h"
#include "SRTP/AesIcmCipher.h"
#include "SRTP/HmacSha1Auth.h"
#include "TestSupport/LogCapture.h"
#include "VoIPException.h"

#include <gtest/gtest.h>

#include <srtp2/srtp.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string key(char fill)
{
    return std::string(30, fill);
}

// A libsrtp2 session of our own, as the other end would build it.
class RawSession {
public:
    RawSession(const std::string& k, qv::CryptoSuite suite, bool inbound)
    {
        std::memcpy(m_key, k.data(), k.size());
        srtp_policy_t policy;
        std::memset(&policy, 0, sizeof(policy));
        if (suite == qv::CS_AES_CM_128_HMAC_SHA1_32) {
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&policy.rtp);
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&policy.rtcp);
        } else {
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&policy.rtp);
            srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&policy.rtcp);
        }
        policy.ssrc.type = inbound ? ssrc_any_inbound : ssrc_any_outbound;
        policy.key = m_key;
        policy.window_size = 128;
        EXPECT_EQ(srtp_create(&m_session, &policy), srtp_err_status_ok);
    }
    ~RawSession() { srtp_dealloc(m_session); }
    srtp_t get() const { return m_session; }

private:
    unsigned char m_key[30];
    srtp_t m_session = nullptr;
};

std::vector<uint8_t> rtpPacket(uint16_t seq, size_t payload)
{
    std::vector<uint8_t> p(12 + payload, 0x5A);
    p[0] = 0x80;
    p[1] = 0;
    p[2] = uint8_t(seq >> 8);
    p[3] = uint8_t(seq);
    std::memset(&p[4], 0, 4);
    p[8] = 0x12, p[9] = 0x34, p[10] = 0x56, p[11] = 0x78;
    return p;
}

std::vector<uint8_t> rtcpPacket()
{
    // A receiver report without blocks, SSRC 0x12345678.
    return {0x80, 201, 0x00, 0x01, 0x12, 0x34, 0x56, 0x78};
}

class MediaEncryptionPairTest : public ::testing::TestWithParam<qv::CryptoSuite> {
protected:
    void SetUp() override { qv::MediaEncryption::initSRTP(); }
    qv::CryptoList list(char fill) { return {{2, GetParam(), key(fill)}}; }
    // Tag length of the suite.
    size_t tag() const { return GetParam() == qv::CS_AES_CM_128_HMAC_SHA1_32 ? 4 : 10; }
};

TEST_P(MediaEncryptionPairTest, ProtectedPacketsOpenWithTheOtherEndsSession)
{
    qv::MediaEncryption ours(list('L'), list('R'));
    RawSession theirRecv(key('L'), GetParam(), true);
    RawSession theirSend(key('R'), GetParam(), false);

    auto clear = rtpPacket(1, 160);
    uint8_t out[1520];
    uint32_t outLen = 0;
    ASSERT_TRUE(ours.encrypt(clear.data(), clear.size(), out, sizeof(out), outLen, false));
    EXPECT_EQ(outLen, clear.size() + tag());
    EXPECT_NE(std::memcmp(out + 12, clear.data() + 12, 160), 0);
    int len = static_cast<int>(outLen);
    ASSERT_EQ(srtp_unprotect(theirRecv.get(), out, &len), srtp_err_status_ok);
    ASSERT_EQ(len, static_cast<int>(clear.size()));
    EXPECT_EQ(std::memcmp(out, clear.data(), clear.size()), 0);

    auto rtcp = rtcpPacket();
    ASSERT_TRUE(ours.encrypt(rtcp.data(), rtcp.size(), out, sizeof(out), outLen, true));
    len = static_cast<int>(outLen);
    ASSERT_EQ(srtp_unprotect_rtcp(theirRecv.get(), out, &len), srtp_err_status_ok);
    EXPECT_EQ(std::memcmp(out, rtcp.data(), rtcp.size()), 0);

    uint8_t wire[1520];
    auto incoming = rtpPacket(9, 100);
    std::memcpy(wire, incoming.data(), incoming.size());
    len = static_cast<int>(incoming.size());
    ASSERT_EQ(srtp_protect(theirSend.get(), wire, &len), srtp_err_status_ok);
    ASSERT_TRUE(ours.decrypt(wire, static_cast<uint32_t>(len), out, sizeof(out), outLen, false));
    EXPECT_EQ(outLen, incoming.size());
    EXPECT_EQ(std::memcmp(out, incoming.data(), incoming.size()), 0);

    TestSupport::LogCapture log;
    EXPECT_FALSE(ours.decrypt(wire, static_cast<uint32_t>(len), out, sizeof(out), outLen, false));
    EXPECT_EQ(log.countContaining("MediaEncryption::decrypt"), 0u);
    auto next = rtpPacket(10, 100);
    std::memcpy(wire, next.data(), next.size());
    len = static_cast<int>(next.size());
    ASSERT_EQ(srtp_protect(theirSend.get(), wire, &len), srtp_err_status_ok);
    wire[20] ^= 1;
    EXPECT_FALSE(ours.decrypt(wire, static_cast<uint32_t>(len), out, sizeof(out), outLen, false));
    EXPECT_EQ(log.countContaining("MediaEncryption::decrypt - srtp_unprotect failed"), 1u);
}

// Only a packet seen already goes unlogged: one whose index is behind the replay window is a
// refusal like any other.
TEST_P(MediaEncryptionPairTest, APacketBehindTheReplayWindowIsLogged)
{
    qv::MediaEncryption ours(list('L'), list('R'));
    uint8_t out[1520];
    uint32_t outLen = 0;
    // Two senders under the peer's key, so that neither protects one index after a later one.
    auto sent = [&](uint16_t seq) {
        RawSession theirSend(key('R'), GetParam(), false);
        auto packet = rtpPacket(seq, 100);
        packet.resize(packet.size() + 16);
        int len = static_cast<int>(packet.size() - 16);
        EXPECT_EQ(srtp_protect(theirSend.get(), packet.data(), &len), srtp_err_status_ok);
        packet.resize(static_cast<size_t>(len));
        return packet;
    };
    const auto early = sent(1000);
    const auto late = sent(1000 + 32768);
    ASSERT_TRUE(ours.decrypt(late.data(), late.size(), out, sizeof(out), outLen, false));

    TestSupport::LogCapture log;
    EXPECT_FALSE(ours.decrypt(early.data(), early.size(), out, sizeof(out), outLen, false));
    EXPECT_EQ(log.count(Log::FLT, "MediaEncryption::decrypt - srtp_unprotect failed: 10 (packet size: " +
                                      std::to_string(early.size()) + ")"),
              1u);
    EXPECT_EQ(ours.replayDrops(), 1u);
    EXPECT_FALSE(ours.decrypt(late.data(), late.size(), out, sizeof(out), outLen, false));
    EXPECT_EQ(log.countContaining("MediaEncryption::decrypt"), 1u) << "a packet seen already is not logged";
    EXPECT_EQ(ours.replayDrops(), 2u);
}

TEST_P(MediaEncryptionPairTest, PacketsThatDoNotFitTheWorkBufferAreDroppedAndCounted)
{
    qv::MediaEncryption ours(list('L'), list('R'));
    constexpr uint32_t work = qv::MTE::ARTPTransport::kWorkBuffer;
    uint8_t out[work];
    uint32_t outLen = 0;
    auto fits = rtpPacket(1, work - 12 - qv::MediaEncryption::kTrailerRoom);
    EXPECT_TRUE(ours.encrypt(fits.data(), fits.size(), out, work, outLen, false));
    auto tooLong = rtpPacket(2, work - 12);
    EXPECT_FALSE(ours.encrypt(tooLong.data(), tooLong.size(), out, work, outLen, false));
    std::vector<uint8_t> gatewayFrame(32768, 0x80);
    EXPECT_FALSE(ours.decrypt(gatewayFrame.data(), gatewayFrame.size(), out, work, outLen, false));
    EXPECT_EQ(ours.oversizeDrops(), 2u);
}

// A packet index protected a second time under the send key gives the keystream of the first:
// whoever knows one clear payload reads the other. Other content under a sent index is refused,
// quietly. A stream that sends packets again (video answering NACKs) gets the same packet back in
// its first protected form, which tells nobody anything new; any other stream (audio) keeps no
// copies, and a packet sent again is refused like other content.
TEST_P(MediaEncryptionPairTest, AnIndexIsNeverProtectedTwice)
{
    for (const bool resends : {true, false}) {
        SCOPED_TRACE(resends ? "a stream that sends packets again" : "a stream that never does");
        qv::MediaEncryption ours(list('L'), list('R'), resends);
        TestSupport::LogCapture log;
        uint8_t out[1520];
        uint32_t outLen = 0;
        auto first = rtpPacket(5, 160);
        ASSERT_TRUE(ours.encrypt(first.data(), first.size(), out, sizeof(out), outLen, false));
        const std::vector<uint8_t> sent(out, out + outLen);
        auto zeros = rtpPacket(5, 160);
        std::memset(zeros.data() + 12, 0, 160);
        EXPECT_FALSE(ours.encrypt(zeros.data(), zeros.size(), out, sizeof(out), outLen, false));
        EXPECT_EQ(ours.repeatedDrops(), 1u);
        outLen = 0;
        EXPECT_EQ(ours.encrypt(first.data(), first.size(), out, sizeof(out), outLen, false), resends) << "sent again";
        if (resends) {
            EXPECT_EQ(std::vector<uint8_t>(out, out + outLen), sent) << "in its first protected form";
        }
        EXPECT_EQ(ours.resent(), resends ? 1u : 0u);
        EXPECT_EQ(ours.repeatedDrops(), resends ? 1u : 2u);
        auto next = rtpPacket(6, 160);
        EXPECT_TRUE(ours.encrypt(next.data(), next.size(), out, sizeof(out), outLen, false));
        EXPECT_EQ(log.countContaining("MediaEncryption::encrypt"), 0u);
    }
}

// A media line's contexts are made again at every answered offer (a re-INVITE): under the same
// local key the send context goes on, rollover counter included, so an index the line sent before
// is never protected again with other content; under another key the contexts start anew.
TEST_P(MediaEncryptionPairTest, AContextMadeAgainUnderItsKeyGoesOnWithItsIndexes)
{
    uint8_t out[1520];
    uint32_t outLen = 0;
    auto send = [&](qv::MediaEncryption& m, uint16_t seq, uint8_t fill) {
        auto p = rtpPacket(seq, 160);
        std::memset(p.data() + 12, fill, 160);
        outLen = 0;
        const bool ok = m.encrypt(p.data(), p.size(), out, sizeof(out), outLen, false);
        return ok ? std::vector<uint8_t>(out, out + outLen) : std::vector<uint8_t>();
    };
    // One context that never ends: the bytes every index must go out as.
    qv::MediaEncryption reference(list('L'), list('R'));
    auto first = std::make_unique<qv::MediaEncryption>(list('L'), list('R'));
    for (uint16_t seq : {65534, 65535, 0}) { // past the wrap: rollover counter 1
        ASSERT_EQ(send(*first, seq, 0x11), send(reference, seq, 0x11));
    }
    qv::MediaEncryption again(list('L'), list('X'), false, first.get());
    EXPECT_TRUE(again.sharesSendContext(*first));
    first.reset(); // the old contexts go; the send context stays with the new ones
    EXPECT_TRUE(send(again, 65535, 0x00).empty()) << "an index sent before, with other content";
    EXPECT_EQ(again.repeatedDrops(), 1u);
    EXPECT_EQ(send(again, 1, 0x11), send(reference, 1, 0x11)) << "the next index, under the counter 1";

    qv::MediaEncryption rekeyed(list('M'), list('R'), false, &again);
    EXPECT_FALSE(rekeyed.sharesSendContext(again));
    EXPECT_FALSE(send(rekeyed, 65535, 0x00).empty()) << "a new key starts its indexes anew";
}

INSTANTIATE_TEST_SUITE_P(BothSuites, MediaEncryptionPairTest,
                         ::testing::Values(qv::CS_AES_CM_128_HMAC_SHA1_80, qv::CS_AES_CM_128_HMAC_SHA1_32));

// The counter-mode cipher and the HMAC over OpenSSL that initSRTP puts in place give the bytes
// libsrtp's own gave (taken from libsrtp 2.5 over NSS) for an RTP and an RTCP packet of each suite.
TEST(MediaEncryptionTest, TheProtectedBytesAreThoseOfLibsrtpsOwnCipher)
{
    struct Case {
        qv::CryptoSuite suite;
        std::vector<uint8_t> rtp, rtcp;
    };
    const std::vector<uint8_t> rtpHead = {0x80, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78};
    const std::vector<uint8_t> payload = {0xcf, 0x60, 0x53, 0x3c, 0x40, 0x82, 0x56, 0x47, 0xd8, 0x74,
                                          0x4f, 0xd5, 0xe8, 0xef, 0x3b, 0xa2, 0xd1, 0x7e, 0x19, 0x07};
    const std::vector<uint8_t> rtcpHead = {0x80, 0xc9, 0x00, 0x01, 0x12, 0x34, 0x56, 0x78,
                                           0x80, 0x00, 0x00, 0x01, 0x98, 0xcc, 0xb1, 0x00};
    auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b, const std::vector<uint8_t>& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    const Case cases[] = {
        {qv::CS_AES_CM_128_HMAC_SHA1_80,
         join(rtpHead, payload, {0x70, 0x89, 0x17, 0x64, 0xd4, 0x12, 0xe4, 0xa1, 0xbf, 0x03}),
         join(rtcpHead, {0x0e, 0x67, 0x17, 0x16, 0x64, 0x8c}, {})},
        {qv::CS_AES_CM_128_HMAC_SHA1_32, join(rtpHead, payload, {0x70, 0x89, 0x17, 0x64}), rtcpHead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suite);
        qv::MediaEncryption ours({{2, c.suite, key('k')}}, {{2, c.suite, key('r')}});
        const auto clear = rtpPacket(1, 20), rtcp = rtcpPacket();
        uint8_t out[1520];
        uint32_t outLen = 0;
        ASSERT_TRUE(ours.encrypt(clear.data(), clear.size(), out, sizeof(out), outLen, false));
        EXPECT_EQ(std::vector<uint8_t>(out, out + outLen), c.rtp);
        ASSERT_TRUE(ours.encrypt(rtcp.data(), rtcp.size(), out, sizeof(out), outLen, true));
        EXPECT_EQ(std::vector<uint8_t>(out, out + outLen), c.rtcp);
    }
    // libsrtp takes them again: its self tests (RFC 3711's key stream, RFC 2202's tag) pass.
    EXPECT_TRUE(qv::SRTP::AesIcmCipher::install());
    EXPECT_TRUE(qv::SRTP::HmacSha1Auth::install());
}

TEST(MediaEncryptionTest, KeyLengthTable)
{
    struct Case {
        size_t length;
        bool builds;
    } cases[] = {{20, true}, {30, true}, {64, true}, {0, false}, {65, false}};
    for (const auto& c : cases) {
        qv::CryptoList l{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(c.length, 'k')}};
        qv::CryptoList r{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key('r')}};
        if (c.builds) {
            EXPECT_NO_THROW(qv::MediaEncryption(l, r)) << c.length;
        } else {
            try {
                qv::MediaEncryption e(l, r);
                ADD_FAILURE() << c.length;
            } catch (const qv::VoIPException& e) {
                EXPECT_STREQ(e.what(), "wrong crypto key length");
            }
        }
    }
}

} // namespace

namespace {

// A packet one context protects opens with the other end's, both made in this process.
bool roundTripOnNewContexts()
{
    const qv::CryptoList a{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key('A')}};
    const qv::CryptoList b{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key('B')}};
    qv::MediaEncryption sender(a, b);
    qv::MediaEncryption receiver(b, a);
    const auto clear = rtpPacket(1, 160);
    uint8_t wire[1520], out[1520];
    uint32_t wireLen = 0, outLen = 0;
    return sender.encrypt(clear.data(), clear.size(), wire, sizeof(wire), wireLen, false) &&
           receiver.decrypt(wire, wireLen, out, sizeof(out), outLen, false) && outLen == clear.size() &&
           std::memcmp(out, clear.data(), clear.size()) == 0;
}

} // namespace

// The service's start leaves libsrtp alone: the first contexts of a process start it themselves.
// Run in a process of its own (the program run again for this test), where nothing started it.
TEST(MediaEncryption, FirstContextsOfAProcessStartTheLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(roundTripOnNewContexts() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The library's start is logged once, with its status.
TEST(MediaEncryption, TheLibrarysStartIsLoggedOnceWithItsStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto startLogged = [] {
        TestSupport::LogCapture log;
        const bool ok = roundTripOnNewContexts() && roundTripOnNewContexts();
        return ok && log.count("libsrtp is initialized with status=0") == 1;
    };
    EXPECT_EXIT(std::exit(startLogged() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
