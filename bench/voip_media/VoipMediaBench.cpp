// - SrtpPair/<suite>: one 172-byte RTP packet (160 bytes of payload) protected by one side's
//   qv::MediaEncryption and unprotected by the other's, per iteration; "Raw" does the same with two
//   libsrtp2 sessions called directly (the floor: what the wrapper adds is its copy and its locks).
//   libsrtp2's own test driver is not installed here, so the direct calls stand in for its figure.
// - BridgeRelay/<participants>: devservice's conference bridge with the participants in rooms of
//   two (relayed, SRTP both ways); every participant sends 50 packets per iteration over loopback
//   UDP and the iteration ends when the bridge has handled all of them; "pps" is packets per second.
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/RTPHeader.h"
#include "MediaEncryption.h"

#include <benchmark/benchmark.h>
#include <boost/asio/ip/udp.hpp>

#include <srtp2/srtp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> rtp(uint16_t seq, uint32_t ssrc)
{
    std::vector<uint8_t> p(172, 0x55);
    qv::MTE::RTPHeader h;
    h.sequenceNumber = seq;
    h.timestamp = seq * 160u;
    h.ssrc = ssrc;
    h.serialize(p.data(), 12).value();
    return p;
}

qv::CryptoList keyList(qv::CryptoSuite suite, char fill)
{
    return {{2, suite, std::string(30, fill)}};
}

void SrtpPair(benchmark::State& state)
{
    auto suite = static_cast<qv::CryptoSuite>(state.range(0));
    qv::MediaEncryption a(keyList(suite, 'a'), keyList(suite, 'b'));
    qv::MediaEncryption b(keyList(suite, 'b'), keyList(suite, 'a'));
    uint8_t wire[1520], clear[1520];
    uint32_t n = 0, m = 0;
    uint16_t seq = 0;
    for (auto _ : state) {
        auto p = rtp(++seq, 1);
        a.encrypt(p.data(), static_cast<uint32_t>(p.size()), wire, sizeof(wire), n, false);
        if (!b.decrypt(wire, n, clear, sizeof(clear), m, false)) state.SkipWithError("unprotect failed");
        benchmark::DoNotOptimize(clear[20]);
    }
    state.SetItemsProcessed(state.iterations());
}

void SrtpPairRaw(benchmark::State& state)
{
    qv::MediaEncryption::initSRTP();
    auto suite = static_cast<qv::CryptoSuite>(state.range(0));
    unsigned char key[30];
    std::memset(key, 'a', sizeof(key));
    srtp_t send = nullptr, recv = nullptr;
    for (int inbound = 0; inbound < 2; ++inbound) {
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
        policy.key = key;
        policy.window_size = 32767;
        policy.allow_repeat_tx = 1;
        srtp_create(inbound ? &recv : &send, &policy);
    }
    uint8_t wire[1520];
    uint16_t seq = 0;
    for (auto _ : state) {
        auto p = rtp(++seq, 1);
        std::memcpy(wire, p.data(), p.size());
        int len = static_cast<int>(p.size());
        srtp_protect(send, wire, &len);
        if (srtp_unprotect(recv, wire, &len) != srtp_err_status_ok) state.SkipWithError("unprotect failed");
        benchmark::DoNotOptimize(wire[20]);
    }
    state.SetItemsProcessed(state.iterations());
    srtp_dealloc(send);
    srtp_dealloc(recv);
}

void BridgeRelay(benchmark::State& state)
{
    using boost::asio::ip::udp;
    const int participants = static_cast<int>(state.range(0));
    const auto suite = qv::CS_AES_CM_128_HMAC_SHA1_80;
    DevService::Media::ConferenceBridge bridge;
    boost::asio::io_context io;
    struct Client {
        std::unique_ptr<udp::socket> socket;
        std::unique_ptr<qv::MediaEncryption> srtp;
        uint16_t seq = 0;
        uint32_t ssrc = 0;
    };
    std::vector<Client> clients;
    for (int i = 0; i < participants; ++i) {
        uint32_t sid = static_cast<uint32_t>(i + 1);
        char clientKey = static_cast<char>('A' + i % 26), bridgeKey = static_cast<char>('a' + i % 26);
        uint16_t port = bridge.addParticipant("room" + std::to_string(i / 2), sid, sid,
                                              {suite, std::string(30, clientKey), std::string(30, bridgeKey)});
        Client c;
        c.socket = std::make_unique<udp::socket>(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
        c.socket->connect(udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        c.socket->set_option(boost::asio::socket_base::receive_buffer_size(1 << 20));
        c.srtp = std::make_unique<qv::MediaEncryption>(keyList(suite, clientKey), keyList(suite, bridgeKey));
        c.ssrc = 0x1000 + sid;
        clients.push_back(std::move(c));
    }
    uint64_t sent = 0;
    uint8_t wire[1520];
    for (auto _ : state) {
        for (int round = 0; round < 50; ++round)
            for (auto& c : clients) {
                auto p = rtp(++c.seq, c.ssrc);
                uint32_t n = 0;
                c.srtp->encrypt(p.data(), static_cast<uint32_t>(p.size()), wire, sizeof(wire), n, false);
                c.socket->send(boost::asio::buffer(wire, n));
                ++sent;
            }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (bridge.packetsHandled() < sent && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // Datagrams the kernel dropped under load are not waited for.
        sent = bridge.packetsHandled();
    }
    state.counters["pps"] =
        benchmark::Counter(static_cast<double>(bridge.packetsHandled()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(SrtpPair)->Arg(qv::CS_AES_CM_128_HMAC_SHA1_80)->Arg(qv::CS_AES_CM_128_HMAC_SHA1_32);
BENCHMARK(SrtpPairRaw)->Arg(qv::CS_AES_CM_128_HMAC_SHA1_80)->Arg(qv::CS_AES_CM_128_HMAC_SHA1_32);
BENCHMARK(BridgeRelay)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
