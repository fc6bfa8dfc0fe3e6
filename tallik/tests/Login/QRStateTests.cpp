/*
 * Tests the QR polling state on its own, without a page. A created session starts a pull, and the
 * outcome of that pull decides whether another pull starts, a new session is requested or polling
 * stops. The fakes answer from the fixture's fields, so a test fills these before it completes a
 * request. Request results change the state at once, while listeners hear of them on the next
 * turn, with several changes joined into one notice.
 */
#include "LoginFixture.h"
#include "Tallik/Login/LoginQRState.h"

using namespace Tallik::Login;

namespace {

class QRState : public Login::LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        TKD_FAKE_ON(tkd_rest_cqr_info, [this](void*) { return tkd_rest_QRSession{view(nextSession), view("client")}; });
        TKD_FAKE_ON(tkd_rest_pqr_sessionId, [this](void*) { return view(pulledSession); });
        TKD_FAKE_ON(tkd_rest_pqr_loginInfo, [this](void*) { return pulledLogin; });
        state = std::make_unique<LoginQRState>(ctx());
        state->addListener([this] { ++notices; });
    }
    void TearDown() override
    {
        state.reset();
        LoginFixture::TearDown();
    }
    // Arguments are recorded as text with their quotation marks, which is why the expected ids are
    // written with escaped quotes.
    std::string pulledWith() const { return TKDFake::Core::instance().last("tkd_rest_pqr_start")->args.at(1); }
    void sessionCreated(const std::string& id)
    {
        // Set before the request completes, because the fake reads it while the state handles the
        // completion.
        nextSession = id;
        complete(lastTwin("cqr"));
    }

    std::unique_ptr<LoginQRState> state;
    int notices = 0;
    std::string nextSession = "qr-1";
    std::string pulledSession;
    tkd_rest_LoginInfo pulledLogin{};
};

TEST_F(QRState, TheFirstShowAsksForOneSessionAndLaterCallsDoNothing)
{
    state->initIfNeed();
    state->initIfNeed();
    EXPECT_EQ(created("cqr"), 1u);
    EXPECT_FALSE(state->qrCodeImageURL());
    EXPECT_EQ(notices, 0) << "listeners hear it on the next turn";
    turn();
    EXPECT_EQ(notices, 1);
    sessionCreated("qr-1");
    EXPECT_EQ(state->qrCodeImageURL(), std::string(Login::kApi).append("tallik/qr_auth_sessions/qr-1/image").c_str());
    EXPECT_EQ(created("pqr"), 1u);
    EXPECT_EQ(pulledWith(), "\"qr-1\"");
    state->initIfNeed();
    EXPECT_EQ(created("cqr"), 1u) << "a failed or finished create request is kept";
}

TEST_F(QRState, ChangesWithinOneTurnGiveOneNotice)
{
    state->initIfNeed();
    state->restart();
    // The first request and two restarts make three changes, but the posted flag is already set
    // after the first, so one notice covers them all.
    state->restart();
    EXPECT_TRUE(state->updatePosted());
    turn();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(state->updatePosted());
}

TEST_F(QRState, APullThatNamesTheSameSessionStartsTheNextPullAtOnce)
{
    state->initIfNeed();
    sessionCreated("qr-1");
    const auto url = state->qrCodeImageURL();
    pulledSession = "qr-1";
    // The created session starts the first pull and the three completions start one more apiece,
    // which makes four created. A finished pull is released, so only one is left alive.
    for (int i = 0; i < 3; ++i) complete(lastTwin("pqr"));
    EXPECT_EQ(created("pqr"), 4u);
    EXPECT_EQ(twins("pqr").size(), 1u) << "one pull at a time";
    EXPECT_EQ(created("cqr"), 1u);
    EXPECT_EQ(state->qrCodeImageURL(), url);
}

TEST_F(QRState, APullThatNamesAnotherSessionAsksForANewCode)
{
    state->initIfNeed();
    sessionCreated("qr-1");
    pulledSession = "qr-other";
    complete(lastTwin("pqr"));
    EXPECT_EQ(created("cqr"), 2u);
    EXPECT_FALSE(state->qrCodeImageURL()) << "loading until the new session exists";
    // The old pull is dropped together with the address, so nothing polls until the new session
    // exists.
    EXPECT_FALSE(state->pullRequest());
    sessionCreated("qr-2");
    EXPECT_NE(state->qrCodeImageURL()->indexOf("qr-2"), -1);
    EXPECT_EQ(pulledWith(), "\"qr-2\"");
}

TEST_F(QRState, ASignInResultEndsThePolling)
{
    state->initIfNeed();
    sessionCreated("qr-1");
    turn();
    // Taken after a turn, so the notice about the created session is already counted and the
    // sign-in must add exactly one.
    const int before = notices;
    pulledLogin = login(42, "ws", "access", "refresh");
    complete(lastTwin("pqr"));
    turn();
    EXPECT_EQ(notices, before + 1);
    ASSERT_TRUE(state->pullRequest()->loginInfo());
    EXPECT_EQ(state->pullRequest()->loginInfo()->subscriptionId, 42u);
    // No further pull starts, and the finished one is kept because listeners read the sign-in
    // result from it.
    EXPECT_EQ(created("pqr"), 1u);
}

TEST_F(QRState, AFailedRequestStopsThePollingUntilRestart)
{
    state->initIfNeed();
    sessionCreated("qr-1");
    fail(lastTwin("pqr"), 4, 1);
    // The failed pull stays available so that its error can be read; restart() is what lets go of
    // it and asks for a second session.
    EXPECT_TRUE(state->pullRequest()->error()->isObjectNotFound());
    EXPECT_EQ(created("pqr"), 1u);
    state->restart();
    EXPECT_FALSE(state->pullRequest());
    EXPECT_EQ(created("cqr"), 2u);
}

TEST_F(QRState, DisposedRequestsNeverCallBackAndALatePostedNoticeIsHarmless)
{
    state->initIfNeed();
    auto* create = lastTwin("cqr");
    state->dispose();
    EXPECT_TRUE(destroyed(create));
    EXPECT_EQ(state->listenerCount(), 0u);
    // The notice posted by initIfNeed() is still waiting when the state is freed. The turn below
    // delivers it, and it must neither touch the freed state nor reach the listener.
    state.reset();
    turn();
    EXPECT_EQ(notices, 0);
}

TEST_F(QRState, ASessionIdStaysOnePathSegment)
{
    state->initIfNeed();
    // Slashes become %2F and the question mark %3F, while dots stay as they are. Unescaped, the id
    // would add path segments and start a query, and the address would point to something other
    // than the session's image.
    sessionCreated("../../subscriptions/7?x");
    EXPECT_EQ(state->qrCodeImageURL(),
              std::string(Login::kApi).append("tallik/qr_auth_sessions/..%2F..%2Fsubscriptions%2F7%3Fx/image").c_str());
}

} // namespace
