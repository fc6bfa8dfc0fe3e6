// The web-API requests against the local service over TLS: signed calls after the server time,
// the phone-number sign-in with a real proof of work, device sessions, the token refresh,
// retries of server errors on the injected clock, the stale clock and a polled upload.
#include "../AppTestUtil/EngineTestUtil.h"
#include "../REST/RestTestUtil.h"

#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevWebApi.h"
#include "SSL/SSLEngine.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/FileUploader.h"
#include "TKE/REST/RequestVerificationCode.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/UI/DeviceSessionList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using namespace RestTest;
using namespace TKE::REST;

namespace {

// Runs the client's web-API request classes against a service module started in the same process,
// and compares what the client reports with what the service saw. The fixture starts the server,
// then the client environment, and points its base URL and client credentials at that server. A
// test gives each request a recorder, starts it, and pumps until the recorder is done; it then
// reads the recorder, the parsed reply and often the module's request log. The access token and
// device id live in the shared config, where signed-in calls need them before they are sent. The
// module also plays the faults: refused tokens, 503 answers, slow uploads.
struct WebApi : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, module, dir.file("service")));
        env.emplace();
        auto& e = Environment::get();
        // The base URL comes from the running server, so the server has to be started before the
        // environment is filled in.
        e.apiBaseURL = server->baseUrl() + "/api/v4/";
        e.clientId = module->settings().clientId;
        e.clientSecret = module->settings().clientSecret;
        TKE::IdentitySection id;
        // Loading the section before saving it keeps its other fields; setToken does the same, so
        // the device id survives a token change.
        config.loadSection(id);
        id.device_id = "dev-int-1";
        config.saveSection(id, 0);
    }
    void TearDown() override
    {
        // The client side goes first, while the service is still there, and the server is stopped
        // before the fixture lets go of the module.
        env.reset();
        server->stop();
        module.reset();
        server.reset();
    }
    // Skips the phone sign-in: the module issues tokens directly for the device id that SetUp
    // stored. Only the access token is kept, and it is saved before the waiting requests are
    // restarted so that they can go out with it.
    void signInDemo()
    {
        auto tokens = module->issueTokens(module->demoSubscriptionId(), "dev-int-1");
        setToken(tokens.accessToken);
        Request::postRestartWaiting();
    }
    void setToken(const std::string& token)
    {
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = token;
        config.saveSection(id, 0);
    }
    // Counts whole-line matches of method and path, so "GET /api/v4/sessions" does not count
    // "DELETE /api/v4/sessions/5".
    size_t logged(const std::string& line)
    {
        auto log = module->requestLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
    // The request argument is not used; the recorder alone decides. True means that the request
    // ended, not that it succeeded, so callers still check completed or failed.
    template <class R>
    bool run(const RefObj::Ptr<R>&, const Recorder::Ptr& rec)
    {
        return env->pump([&] { return rec->done(); });
    }
    // Asks for an SMS code for phone (psig, when given, gets the request's proof of work); the code
    // the service sent, or none after a failure is recorded.
    std::optional<std::string> requestSmsCode(const std::string& phone, std::string* psig = nullptr)
    {
        auto rv = env->recorder();
        auto smart = makeRef<RequestVerificationCode>(rv);
        smart->start(ChannelSMS, "US", phone, "");
        if (!run(smart, rv)) {
            // ASSERT macros return void and cannot be used in a function with a result, hence the
            // recorded failure and the empty optional, which callers must test.
            ADD_FAILURE() << "the code request did not end";
            return std::nullopt;
        }
        if (rv->completed != 1) {
            ADD_FAILURE() << "the code request failed: " << rv->error.description;
            return std::nullopt;
        }
        if (psig) *psig = smart->psig;
        return module->verificationCode(phone);
    }

    TestUtil::TempDir dir;
    TestUtil::MemConfig config;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::optional<Env> env;
};

// A bare bearer call whose path the tests pass to send(). The retry count excludes the first
// attempt: 3 allows four requests in all, 0 allows one.
class BearerGet : public ClientAPIRequiest<DeviceSessions> {
public:
    BearerGet(UIDelegate::Ptr d, int32_t retries) : ClientAPIRequiest("DeviceSessions", std::move(d))
    {
        flags |= Bearer;
        retriesLeft = retries;
    }
};

} // namespace

TEST_F(WebApi, ServerTimeFirstThenSignedCallsInOrder)
{
    auto ra = env->recorder();
    auto rb = env->recorder();
    auto a = makeRef<GetAuthChannelsRequest>(ra);
    auto b = makeRef<CreateQRSessionRequest>(rb);
    // Both calls start within one turn of the loop, so the second is already waiting while the
    // server time is being fetched, and one time request has to serve both.
    env->onLoop([&] {
        a->start("US");
        b->start();
    });
    ASSERT_TRUE(env->pump([&] { return ra->done() && rb->done(); }));
    EXPECT_EQ(ra->completed, 1) << ra->error.description;
    EXPECT_EQ(rb->completed, 1) << rb->error.description;
    EXPECT_EQ(a->reply.channels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(b->reply.id.empty());
    // The server time comes first; the two signed calls then go out together on their own
    // connections, so they may arrive in either order.
    auto log = module->requestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "GET /api/v4/time");
    // The sort leaves the time request in front and makes the other two comparable, as "GET" sorts
    // before "POST".
    std::sort(log.begin() + 1, log.end());
    EXPECT_EQ(log[1], "GET /api/v4/phone_number_auth/channels");
    EXPECT_EQ(log[2], "POST /api/v4/tallik/qr_auth_sessions");
}

TEST_F(WebApi, PhoneNumberSignInReturnsTokens)
{
    module->setHashDifficulty(3);
    const std::string phone = "+15550177";
    auto rc = env->recorder();
    auto channels = makeRef<GetAuthChannelsRequest>(rc);
    channels->start("US");
    ASSERT_TRUE(run(channels, rc));
    ASSERT_EQ(rc->completed, 1) << rc->error.description;

    std::string psig;
    auto code = requestSmsCode(phone, &psig);
    ASSERT_TRUE(code.has_value());
    // The difficulty is a lower bound: a proof may happen to have more leading zeros than the 3
    // asked for.
    EXPECT_GE(leadingZeros(psig), 3u);

    auto rvc = env->recorder();
    auto verify = makeRef<VerifyCodeRequest>(rvc);
    verify->start(phone, *code, "");
    ASSERT_TRUE(run(verify, rvc));
    ASSERT_EQ(rvc->completed, 1) << rvc->error.description;
    ASSERT_FALSE(verify->reply.signature.empty()); // a new number: the sign-up token

    auto rs = env->recorder();
    auto signup = makeRef<SignupRequest>(rs);
    // The sign-up hands back the signature and the timestamp of the verification reply together,
    // as its proof that the number was verified.
    signup->start(phone, verify->reply.signature, verify->reply.timestamp, "UTC", "Ann", "", true);
    ASSERT_TRUE(run(signup, rs));
    ASSERT_EQ(rs->completed, 1) << rs->error.description;
    EXPECT_NE(signup->reply.subscriptionId, 0u);
    EXPECT_FALSE(signup->reply.accessToken.empty());
    EXPECT_FALSE(signup->reply.refreshToken.empty());
    EXPECT_FALSE(signup->reply.wsToken.empty());
    EXPECT_GT(signup->reply.expiresAt, 1700000000u);
}

TEST_F(WebApi, WrongCodeIsRefused)
{
    auto code = requestSmsCode("+15550178");
    ASSERT_TRUE(code.has_value());
    auto r = env->recorder();
    auto verify = makeRef<VerifyCodeRequest>(r);
    // Picks a code that is sure to be wrong: normally "000000", but "111111" should the service
    // have sent "000000" itself.
    verify->start("+15550178", *code == "000000" ? "111111" : "000000", "");
    ASSERT_TRUE(run(verify, r));
    EXPECT_EQ(r->failed, 1);
    EXPECT_EQ(r->error.type, 4);
}

TEST_F(WebApi, DeviceSessionsLoadAndDelete)
{
    signInDemo();
    // A second session for the same subscription, so that one can be deleted while the signed-in
    // device keeps its own.
    module->issueTokens(module->demoSubscriptionId(), "other-device");
    auto list = makeRef<TKE::UI::DeviceSessionList>();
    list->load();
    ASSERT_TRUE(env->pump([&] { return list->sessions.size() >= 2; }));
    int32_t other = list->findDevicePos("other-device");
    ASSERT_GE(other, 0);
    // The id is copied out now because positions in the list shift once an entry is removed.
    uint32_t id = list->sessions[static_cast<size_t>(other)].id;
    size_t before = list->sessions.size();
    auto rec = env->recorder();
    auto remove = makeRef<DeviceSessionRemoveRequest>(rec, id);
    remove->setDeviceSessionList(list.get());
    remove->start();
    // Waits for the list as well as the recorder, since the test needs the local list to have lost
    // its entry, not just the service to have answered.
    ASSERT_TRUE(env->pump([&] { return rec->done() && list->sessions.size() == before - 1; }));
    EXPECT_EQ(rec->completed, 1) << rec->error.description;
    EXPECT_EQ(list->findPos(id), -1);
    EXPECT_EQ(logged("DELETE /api/v4/sessions/" + std::to_string(id)), 1u);

    // A fresh list is filled from the service, which shows that the session is gone there and not
    // merely from the first list. Waiting for a non-empty list works because the device's own
    // session remains.
    auto again = makeRef<TKE::UI::DeviceSessionList>();
    again->load();
    ASSERT_TRUE(env->pump([&] { return !again->sessions.empty(); }));
    EXPECT_EQ(again->findDevicePos("other-device"), -1);
}

TEST_F(WebApi, InvalidTokenRefreshesOnceAndRerunsHeldCalls)
{
    signInDemo();
    // Plays the refresh: the new token is stored first, then the held requests are restarted.
    env->refresher.action = [this] {
        setToken(module->issueTokens(module->demoSubscriptionId(), "dev-int-1").accessToken);
        Request::postRestartWaiting();
    };
    module->failNextBearer(1);
    auto ra = env->recorder();
    auto rb = env->recorder();
    auto a = makeRef<BearerGet>(ra, 0);
    auto b = makeRef<BearerGet>(rb, 0);
    // The capture copies the earlier action before the assignment replaces it; calling
    // env->refresher.action from inside would make the lambda call itself without end.
    env->refresher.action = [&, action = env->refresher.action] {
        // The second call is sent in the middle of the refresh, before a new token exists, so it
        // has to be held rather than start another refresh.
        b->send("/sessions", "");
        env->onLoop([] {});
        action();
    };
    a->send("/sessions", "");
    ASSERT_TRUE(env->pump([&] { return ra->done() && rb->done(); }));
    EXPECT_EQ(env->refresher.refreshes.load(), 1);
    EXPECT_EQ(ra->completed, 1) << ra->error.description;
    EXPECT_EQ(rb->completed, 1) << rb->error.description;
    EXPECT_FALSE(a->reply.sessions.empty());
    // Three requests: the refused one, its rerun, and the held call sent once. Both calls have no
    // retries left, so the rerun after a refresh does not use one up.
    EXPECT_EQ(logged("GET /api/v4/sessions"), 3u);
}

TEST_F(WebApi, ServerErrorsRetriedFiveSecondsApartThenType3)
{
    signInDemo();
    // Four failures cover the first attempt and all three retries, so no attempt can succeed.
    module->failNext503(4);
    auto rec = env->recorder();
    auto r = makeRef<BearerGet>(rec, 3);
    r->send("/sessions", "");
    ASSERT_TRUE(run(r, rec));
    EXPECT_EQ(rec->error.type, 3);
    EXPECT_EQ(rec->error.code, 503);
    EXPECT_EQ(logged("GET /api/v4/sessions"), 4u);
    auto times = env->delayTimeList();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 5000u);
    EXPECT_EQ(times[2] - times[1], 5000u);
}

TEST_F(WebApi, StaleClockFetchesServerTimeAgain)
{
    // The first pass has no server time yet and fetches it. The second runs 1,801,000 ms later,
    // just over half an hour, and must fetch it again.
    for (uint64_t advance : {0ull, 1801ull * 1000}) {
        env->clockMs += advance;
        auto rec = env->recorder();
        auto r = makeRef<GetAuthChannelsRequest>(rec);
        r->start("US");
        ASSERT_TRUE(run(r, rec));
        EXPECT_EQ(rec->completed, 1) << rec->error.description;
    }
    EXPECT_EQ(logged("GET /api/v4/time"), 2u);
    EXPECT_EQ(logged("GET /api/v4/phone_number_auth/channels"), 2u);
}

TEST_F(WebApi, UploadArrivesWholeAndIsPolled)
{
    signInDemo();
    module->setUploadUrlAfterPolls(2);
    std::string bytes;
    // The pattern repeats every 251 bytes, which does not line up with power-of-two block sizes,
    // so a lost or swapped block would change the content.
    for (int i = 0; i < 150000; ++i) bytes.push_back(static_cast<char>(i * 7 % 251));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the upload opens it.
    std::ofstream(dir.file("greeting.wav"), std::ios::binary) << bytes;
    auto rec = env->recorder();
    auto up = makeRef<FileUploader>(rec);
    up->start(dir.file("greeting.wav"), 6);
    ASSERT_TRUE(run(up, rec));
    ASSERT_EQ(rec->completed, 1) << rec->error.description;
    EXPECT_FALSE(up->file.fileUrl.empty());
    EXPECT_EQ(up->progress(), 1000);
    auto stored = module->storedFile(up->file.fileId);
    ASSERT_TRUE(stored.has_value());
    // Compared as a boolean so that a mismatch does not print 150,000 bytes.
    EXPECT_TRUE(*stored == bytes);
    // One wait of 1250 ms for each of the two polls that the module was told to leave without a
    // URL.
    EXPECT_EQ(env->delayList(), (std::vector<uint32_t>{1250, 1250}));
}

TEST_F(WebApi, KnownNumberVerifiesStraightToTokens)
{
    const std::string phone = "+12025550100"; // the demo account
    auto code = requestSmsCode(phone);
    ASSERT_TRUE(code.has_value());
    auto r = env->recorder();
    auto verify = makeRef<VerifyCodeRequest>(r);
    verify->start(phone, *code, "");
    ASSERT_TRUE(run(verify, r));
    ASSERT_EQ(r->completed, 1) << r->error.description;
    EXPECT_EQ(verify->reply.subscriptionId, static_cast<uint64_t>(module->demoSubscriptionId()));
    EXPECT_FALSE(verify->reply.accessToken.empty());
    // The counterpart of the sign-up test: a known number gets its tokens at once and no sign-up
    // signature.
    EXPECT_TRUE(verify->reply.signature.empty());
}

TEST_F(WebApi, QRSessionSignIn)
{
    auto rc = env->recorder();
    auto create = makeRef<CreateQRSessionRequest>(rc);
    create->start();
    ASSERT_TRUE(run(create, rc));
    ASSERT_EQ(rc->completed, 1) << rc->error.description;
    ASSERT_FALSE(create->reply.id.empty());
    // The module approves the session in place of a signed-in device. This comes before the pull,
    // so a single pull already finds the tokens.
    module->approveQrSession(create->reply.id, module->demoSubscriptionId());
    auto rp = env->recorder();
    auto pull = makeRef<PullQRSessionRequest>(rp);
    pull->start(create->reply.id);
    ASSERT_TRUE(run(pull, rp));
    ASSERT_EQ(rp->completed, 1) << rp->error.description;
    EXPECT_EQ(pull->reply.qrSessionId, create->reply.id);
    EXPECT_FALSE(pull->reply.accessToken.empty());
    EXPECT_EQ(pull->reply.subscriptionId, static_cast<uint64_t>(module->demoSubscriptionId()));
}
