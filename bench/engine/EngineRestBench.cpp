// Proof of work at difficulties 1-5, SHA-256 of one pre-image (raw and as hex) and signed web-API
// requests per second against devservice. compare_openssl.sh puts the raw digest rates next to
// `openssl speed` on the same machine.
#include "AppTestUtil/EngineTestUtil.h"
#include "REST/RestTestUtil.h"

#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "NCrypt/SHA256Hash.h"
#include "SSL/SSLEngine.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/RequestVerificationCode.h"
#include "TKE/REST/RestUtil.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* kId = "5d1e7a0c93b24f68";
const char* kSecret = "9f3c2a71e8b04d56a1c7e2f90b3d4a58c6e1f2a3b4c5d6e7";

// One search per iteration with a fresh nonce; the counter is the number of hashes tried.
void BM_ProofOfWork(benchmark::State& state)
{
    const uint32_t difficulty = static_cast<uint32_t>(state.range(0));
    uint64_t hashes = 0;
    uint64_t n = 0;
    for (auto _ : state) {
        auto proof = TKE::REST::findProofOfWork(kId, "nonce" + std::to_string(n++), kSecret, difficulty);
        hashes += static_cast<uint64_t>(proof.counter);
        benchmark::DoNotOptimize(proof);
    }
    state.counters["hashes_per_second"] = benchmark::Counter(static_cast<double>(hashes), benchmark::Counter::kIsRate);
    state.counters["hashes_per_search"] = benchmark::Counter(static_cast<double>(hashes) / static_cast<double>(n));
}
BENCHMARK(BM_ProofOfWork)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// One pre-image of the proof: id, nonce, an 8-digit counter and the secret, 80 bytes.
std::string preImage80()
{
    return std::string(kId) + "nonce123" + "12345678" + kSecret;
}

// The raw 32-byte digest of one pre-image on a reused context, as each try of the search does:
// the like of `openssl speed -bytes 80 sha256`.
void BM_PreImageDigest(benchmark::State& state)
{
    const std::string preImage = preImage80();
    NCrypt::SHA256Hash hash;
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    for (auto _ : state) {
        hash.reset();
        hash.update(preImage.data(), preImage.size());
        if (!hash.final(digest)) state.SkipWithError("SHA-256 failed");
        benchmark::DoNotOptimize(digest);
        benchmark::ClobberMemory();
    }
    state.counters["hashes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(preImage.size());
}
BENCHMARK(BM_PreImageDigest);

// The same digest as 64 hex digits in a new string on a new context (sha256Hex, what a request
// signature costs): more work than a raw digest, not comparable with openssl's rate.
void BM_PreImageHex(benchmark::State& state)
{
    const std::string preImage = preImage80();
    for (auto _ : state) benchmark::DoNotOptimize(TKE::REST::sha256Hex(preImage));
    state.counters["hashes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(preImage.size());
}
BENCHMARK(BM_PreImageHex);

// Signed GET "/phone_number_auth/channels" one after another over TLS (a new connection each).
void BM_SignedRequests(benchmark::State& state)
{
    TestUtil::TempDir dir;
    TestUtil::MemConfig config;
    DevService::Server server(DevService::Server::Options{dir.file("service")});
    DevService::WebApi::Settings settings;
    settings.printCodes = false;
    settings.downloadHost = false;
    auto module = DevService::WebApi::install(server, settings);
    server.start();
    SSLEngine::instance()->addTrustedCAFile(server.certs().caCertPath());
    {
        RestTest::Env env;
        auto& e = TKE::REST::Environment::get();
        e.apiBaseURL = server.baseUrl() + "/api/v4/";
        e.clientId = module->settings().clientId;
        e.clientSecret = module->settings().clientSecret;
        e.monotonicMs = nullptr;
        int64_t failures = 0;
        for (auto _ : state) {
            auto rec = env.recorder();
            auto r = makeRef<TKE::REST::GetAuthChannelsRequest>(rec);
            r->start("US");
            env.pump([&] { return rec->done(); });
            failures += rec->failed;
        }
        state.counters["requests_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["failures"] = static_cast<double>(failures);
    }
    server.stop();
    module.reset();
}
BENCHMARK(BM_SignedRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
