/*
 * Runs the web requests against the fake core and fires their replies by hand, from create and
 * start to reply, failure or dispose. The first tests check what reaches the native side and what
 * is read back before a callback runs. Others check how sign-in results are judged, how the list
 * of live requests is kept and how account requests receive their lists. Start takes the failure
 * callback before the success callback here, while some requests have a single callback for both
 * outcomes. The last test writes a sign-in result into a recording identity and checks the order
 * of the writes.
 */
#include "RequestsFixture.h"
#include "TKD/Rest/TkdIdentityWriter.h"
#include "TKD/Rest/TkdRESTConvertNumber.h"
#include "TKD/Rest/TkdRESTCreateQR.h"
#include "TKD/Rest/TkdRESTDeviceSessionRemoveRequest.h"
#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/Rest/TkdRESTGetAuthChannels.h"
#include "TKD/Rest/TkdRESTName.h"
#include "TKD/Rest/TkdRESTPullQR.h"
#include "TKD/Rest/TkdRESTRequestVerificationCode.h"
#include "TKD/Rest/TkdRESTSignupRequest.h"
#include "TKD/Rest/TkdRESTSubscriptionPhoneNumberUpdate.h"
#include "TKD/Rest/TkdRESTSubscriptionProfileUpdate.h"
#include "TKD/Rest/TkdRESTSubscriptionRemoveRequest.h"
#include "TKD/Rest/TkdRESTSubscriptionUpdate.h"
#include "TKD/Rest/TkdRESTVerifyCodeRequest.h"
#include "TKD/Rest/TkdRESTWidgetCreate.h"
#include "TKD/Rest/TkdRESTWidgetUpdateConfiguration.h"
#include "TKD/Rest/TkdRestState.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdSubscriptionList.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

using namespace TKD::Rest;

namespace {

using Strings = std::vector<std::string>;

class RestRequests : public RequestsFixture {
protected:
    // Number of web requests registered in this window. Disposing or completing a request lowers
    // it.
    int32_t live() { return ctx->single<TkdRestState>().instances.count(); }
    // Builds a native sign-in record with a fixed lifetime of 3600. The texts go through view(),
    // so they stay readable for the rest of the test.
    tkd_rest_LoginInfo login(uint64_t id, const char* ws, const char* access, const char* refresh, const char* type)
    {
        return {id, view(ws), view(access), view(refresh), view(type), 3600, 0};
    }
    // Lines of every level the fake logged.
    Strings allLogs() const
    {
        Strings out;
        for (const TKDFake::LogLine& l : fake().logs()) out.push_back(l.text);
        return out;
    }
};

} // namespace

TEST_F(RestRequests, StartsPassTheirTextsInTheHeadersArgumentOrder)
{
    // Handed to the sign-up request at create, not at start, yet its two parts have to turn up
    // among the start arguments.
    const TkdRESTSignupToken token{"sig-1", 1700000000123};
    struct Case {
        // Returns the handle after the request itself has gone out of scope. That works because
        // only the address is compared, and the fixture keeps the handle's memory.
        std::function<void*()> run;
        std::string start;
        Strings args; // after the handle
    } cases[] = {
        {[&] {
             // The captcha is the first text of start but the last native argument, and the
             // leading 3 comes from create. All texts share one type, so a swap would compile
             // unnoticed; distinct values in each position expose it.
             auto r = TkdRESTRequestVerificationCode::create(*ctx, 3, false);
             r->start("captcha-t", "US", "+15550100", nullptr, nullptr);
             return r->handle();
         },
         "tkd_rest_rvc_start",
         {"3", quoted("US"), quoted("+15550100"), quoted("captcha-t")}},
        {[&] {
             // The session is the last argument here and the first one on the native side, with
             // the code at the end.
             auto r = TkdRESTVerifyCodeRequest::create(*ctx);
             r->start("4321", nullptr, nullptr, "+15550100", "sess-9");
             return r->handle();
         },
         "tkd_rest_vcr_start",
         {quoted("sess-9"), quoted("+15550100"), quoted("4321")}},
        {[&] {
             auto r = TkdRESTConvertNumber::create(*ctx);
             r->start("8765", "+15550199", nullptr, nullptr, "sess-2");
             return r->handle();
         },
         "tkd_rest_cn_start",
         {quoted("sess-2"), quoted("+15550199"), quoted("8765")}},
        {[&] {
             // The bio comes before the name here and after it on the native side. The time zone
             // depends on the machine, so the expected text is asked from the same function the
             // request uses.
             auto r = TkdRESTSignupRequest::create(*ctx, token);
             r->start("my bio", "Ann", nullptr, nullptr, "+15550100");
             return r->handle();
         },
         "tkd_rest_signup_start",
         {quoted("+15550100"), quoted("sig-1"), "1700000000123",
          quoted(TkdRESTSignupRequest::timeZoneName().toStdString()), quoted("Ann"), quoted("my bio"), "1"}},
        {[&] {
             auto r = TkdRESTGetAuthChannels::create(*ctx);
             r->start("DE", nullptr, nullptr);
             return r->handle();
         },
         "tkd_rest_gac_start",
         {quoted("DE")}},
        {[&] {
             auto r = TkdRESTPullQR::create(*ctx);
             r->start(nullptr, nullptr, "qr-1");
             return r->handle();
         },
         "tkd_rest_pqr_start",
         {quoted("qr-1")}},
        {[&] {
             auto r = TkdRESTFileUploader::create(*ctx);
             // The named file kind reaches the native side as 12.
             r->start("/tmp/map.png", TkdRESTFileUploader::kUserContent, nullptr);
             return r->handle();
         },
         "tkd_rest_fu_start",
         {quoted("/tmp/map.png"), "12"}},
    };
    for (const Case& c : cases) {
        auto* h = c.run();
        Strings expected{arg(h)};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(argsOf(c.start), expected) << c.start;
    }
    // Without this the sign-up case would also pass with an empty time zone, since both sides of
    // that comparison use the same function.
    EXPECT_FALSE(TkdRESTSignupRequest::timeZoneName().isEmpty());
    // Every create takes the window queue (first).
    for (const char* create :
         {"tkd_rest_rvc_create", "tkd_rest_vcr_create", "tkd_rest_cn_create", "tkd_rest_signup_create",
          "tkd_rest_gac_create", "tkd_rest_pqr_create", "tkd_rest_fu_create"})
        EXPECT_EQ(argsOf(create), (Strings{arg(ctx->channel.queue())})) << create;
}

TEST_F(RestRequests, TheReplysCodeIsReadOnlyInQABuildsAndNeverLogged)
{
    for (const int32_t qa : {0, 1}) {
        // Each round needs a fresh fake, because the call counts and the logs of the first round
        // would spoil the second. The first TearDown ends the setup made by the test framework.
        TearDown();
        SetUp();
        TKD_FAKE_ON(tkd_isQaBuild, [qa]() { return qa; });
        TKD_FAKE_ON(tkd_rest_rvc_code, [this](void*) { return view("583920"); });
        TKD_FAKE_ON(tkd_rest_rvc_challengeCode, [this](void*) { return view("77"); });
        TKD_FAKE_ON(tkd_rest_rvc_challengeSession, [this](void*) { return view("cs-1"); });
        auto r = TkdRESTRequestVerificationCode::create(*ctx, 1, true);
        auto* h = r->handle();
        bool done = false;
        // The first callback is for failure and may be null; the second is for success.
        r->start("", "US", "+15550100", nullptr, [&](TkdRESTRequest&) { done = true; });
        restComplete(h);
        EXPECT_TRUE(done);
        EXPECT_TRUE(r->succeeded());
        EXPECT_TRUE(r->resend());
        EXPECT_EQ(r->code(), qa ? "583920" : "") << qa;
        // Outside QA builds the getter is not called at all. Reading the code and throwing it away
        // would also leave code() empty, so the count is checked too.
        EXPECT_EQ(fake().count("tkd_rest_rvc_code"), qa ? 1u : 0u);
        EXPECT_EQ(r->challengeCode(), "77");
        EXPECT_EQ(r->challengeSessionId(), "cs-1");
        // Searches the lines of all levels, in both kinds of build, so a debug line with the code
        // in it would fail as well.
        for (const std::string& line : allLogs()) EXPECT_EQ(line.find("583920"), std::string::npos) << line;
    }
}

TEST_F(RestRequests, ACallChallengeReadsItsCallIdAndAConversionItsNumberIdBeforeTheCallback)
{
    TKD_FAKE_ON(tkd_rest_rvc_challengeCallSid, [this](void*) { return view("CA-17"); });
    auto code = TkdRESTRequestVerificationCode::create(*ctx, 3, false);
    auto* codeHandle = code->handle();
    QString seen;
    code->start("", "US", "+15550100", nullptr, [&](TkdRESTRequest& req) {
        // The callback receives the request as its base class. The cast is valid because this
        // callback was given to a request of exactly that type.
        seen = static_cast<TkdRESTRequestVerificationCode&>(req).callSid();
    });
    restComplete(codeHandle);
    EXPECT_EQ(seen, "CA-17");

    size_t readFirst = 0;
    TKD_FAKE_ON(tkd_rest_cn_phoneNumberId, [](void*) { return uint64_t(4711); });
    auto convert = TkdRESTConvertNumber::create(*ctx);
    auto* convertHandle = convert->handle();
    convert->start("1234", "+15550100", nullptr,
                   [&](TkdRESTRequest&) { readFirst = fake().count("tkd_rest_cn_phoneNumberId"); }, "cs-1");
    restComplete(convertHandle);
    EXPECT_EQ(readFirst, 1u);
}

TEST_F(RestRequests, AFailedCodeRequestReadsThePhoneNumberErrorBeforeItsCallback)
{
    TKD_FAKE_ON(tkd_rest_rvc_phoneNumberError, [](void*) { return int32_t(3); });
    auto r = TkdRESTRequestVerificationCode::create(*ctx, 1, false);
    auto* h = r->handle();
    // Starts at a value the fake does not return, so a callback that never ran cannot pass for one
    // that saw an error.
    int32_t seen = -1;
    std::optional<TkdRESTError> told;
    r->start(
        "", "US", "+15550100",
        [&](TkdRESTRequest& req, const TkdRESTError& e) {
            // The detail has to be on the request already when the failure callback runs, since a
            // caller picks its message from it there.
            seen = static_cast<TkdRESTRequestVerificationCode&>(req).phoneNumberError();
            told = e;
        },
        nullptr);
    // The short text is the description and the readable one the message; they land in desc and
    // mess in that order.
    restFail(h, 4, 21, "HTTP 400", "Not a mobile number");
    EXPECT_EQ(seen, TkdRESTRequestVerificationCode::NotMobile);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->type, 4);
    EXPECT_EQ(told->code, 21);
    EXPECT_EQ(told->desc, QString("HTTP 400"));
    EXPECT_EQ(told->mess, QString("Not a mobile number"));
    // finished() is true after either outcome, so success has to be asked for separately with
    // succeeded().
    EXPECT_TRUE(r->finished());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->handle(), nullptr);
    EXPECT_EQ(fake().count("tkd_rest_destroy"), 1u);
}

TEST_F(RestRequests, VerifyKeepsTheSignInResultOrElseTheSignupToken)
{
    // The first case has both a valid sign-in and a token, and the sign-in wins. The token counts
    // only when there is no valid sign-in. With neither, a panic is logged, but the success
    // callback still runs, so a caller must be ready to find both empty.
    struct Case {
        bool validLogin;
        std::string token;
        bool keepsLogin, keepsToken, panics;
    } cases[] = {{true, "sig", true, false, false},
                 {false, "sig", false, true, false},
                 {false, "", false, false, true}};
    for (const Case& c : cases) {
        // A new fake for each case, so that panics() below holds the lines of this case alone.
        TearDown();
        SetUp();
        TKD_FAKE_ON(tkd_rest_vcr_loginInfo, [this, c](void*) {
            // The id 0 and the empty texts make the record invalid, which is how a reply without a
            // sign-in looks.
            return c.validLogin ? login(9, "ws", "acc", "ref", "Bearer") : login(0, "", "", "", "");
        });
        TKD_FAKE_ON(tkd_rest_vcr_signupToken, [this, c](void*) { return tkd_rest_SignupToken{view(c.token), 99}; });
        auto r = TkdRESTVerifyCodeRequest::create(*ctx);
        auto* h = r->handle();
        bool done = false;
        r->start(
            "1234", nullptr, [&](TkdRESTRequest&) { done = true; }, "+1555", "");
        restComplete(h);
        EXPECT_TRUE(done);
        EXPECT_EQ(r->loginInfo().has_value(), c.keepsLogin);
        EXPECT_EQ(r->signupToken().has_value(), c.keepsToken);
        if (c.keepsToken) {
            EXPECT_EQ(*r->signupToken(), (TkdRESTSignupToken{"sig", 99}));
        }
        if (c.keepsLogin) {
            EXPECT_EQ(r->loginInfo()->tokenType, "Bearer");
        }
        EXPECT_EQ(panics(), c.panics ? Strings{"Subscription and signup token not found in code verification response"}
                                     : Strings{});
    }
}

TEST_F(RestRequests, ASignInResultNeedsTheSubscriptionAndAllThreeTokens)
{
    // The first case is valid although its token type is empty. Each of the others lacks one
    // required part: the id, the ws token, the access token or the refresh token.
    struct Case {
        uint64_t id;
        const char *ws, *access, *refresh, *type;
        bool valid;
    } cases[] = {{9, "w", "a", "r", "", true},
                 {0, "w", "a", "r", "Bearer", false},
                 {9, "", "a", "r", "Bearer", false},
                 {9, "w", "", "r", "Bearer", false},
                 {9, "w", "a", "", "Bearer", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TkdRESTLoginInfo::fromNative(login(c.id, c.ws, c.access, c.refresh, c.type)).isValid(), c.valid)
            << c.id << c.ws << c.access << c.refresh;
}

TEST_F(RestRequests, SignupAndPullQRKeepOnlyValidSignInResults)
{
    // Complete except for the id 0, which is enough to reject it. After a sign-up that is logged
    // as a panic; the success callback runs all the same and loginInfo() stays empty.
    TKD_FAKE_ON(tkd_rest_signup_loginInfo, [this](void*) { return login(0, "w", "a", "r", "t"); });
    auto signup = TkdRESTSignupRequest::create(*ctx, {"sig", 1});
    auto* hs = signup->handle();
    bool done = false;
    signup->start(
        "", "Ann", nullptr, [&](TkdRESTRequest&) { done = true; }, "+1555");
    restComplete(hs);
    EXPECT_TRUE(done);
    EXPECT_FALSE(signup->loginInfo());
    EXPECT_EQ(panics(), (Strings{"Recive invalid login info after signup"}));

    // An invalid sign-in is an ordinary answer to a pull. The request then keeps the session id of
    // the reply, "qr-next", in place of a result.
    TKD_FAKE_ON(tkd_rest_pqr_sessionId, [this](void*) { return view("qr-next"); });
    TKD_FAKE_ON(tkd_rest_pqr_loginInfo, [this](void*) { return login(0, "", "", "", ""); });
    auto pending = TkdRESTPullQR::create(*ctx);
    auto* hp = pending->handle();
    pending->start(nullptr, nullptr, "qr-1");
    restComplete(hp);
    EXPECT_FALSE(pending->loginInfo());
    EXPECT_EQ(pending->sessionId(), "qr-next");

    // With a valid sign-in the session id is left empty, although the fake would still answer
    // "qr-next". A caller can therefore tell the two outcomes apart by loginInfo().
    TKD_FAKE_ON(tkd_rest_pqr_loginInfo, [this](void*) { return login(4, "w", "a", "r", "t"); });
    auto approved = TkdRESTPullQR::create(*ctx);
    auto* ha = approved->handle();
    approved->start(nullptr, nullptr, "qr-1");
    restComplete(ha);
    ASSERT_TRUE(approved->loginInfo());
    EXPECT_EQ(approved->loginInfo()->subscriptionId, 4u);
    EXPECT_EQ(approved->sessionId(), "");

    // The created session arrives as a record of two texts, and its first one becomes sessionId().
    TKD_FAKE_ON(tkd_rest_cqr_info, [this](void*) { return tkd_rest_QRSession{view("qr-7"), view("client")}; });
    auto created = TkdRESTCreateQR::create(*ctx);
    auto* hc = created->handle();
    created->start(nullptr, nullptr);
    restComplete(hc);
    EXPECT_EQ(created->sessionId(), "qr-7");
}

TEST_F(RestRequests, AuthChannelsKeepOnlyTheChannelsThatAreSet)
{
    // The record has two places for channels and two for those that need a captcha, with 0 for an
    // unused place. Unused places are dropped wherever they stand: 0, 2, 0, 2 gives channel 2 and
    // captcha channel 2, with no gap in front.
    struct Case {
        tkd_rest_AuthChannelsInfo record;
        std::vector<int32_t> channels, captcha;
    } cases[] = {{{1, 0, 0, 0}, {1}, {}}, {{1, 3, 3, 0}, {1, 3}, {3}}, {{0, 2, 0, 2}, {2}, {2}}};
    for (const Case& c : cases) {
        TKD_FAKE_ON(tkd_rest_gac_info, [c](void*) { return c.record; });
        auto r = TkdRESTGetAuthChannels::create(*ctx);
        auto* h = r->handle();
        std::optional<TkdAuthChannelInfo> got;
        // The success callback gets the finished channel list as a second argument, so it need not
        // ask the request for it.
        r->start("FR", nullptr, [&](TkdRESTRequest&, const TkdAuthChannelInfo& info) { got = info; });
        restComplete(h);
        ASSERT_TRUE(got);
        // The reply holds numbers only; the country is the one passed to start.
        EXPECT_EQ(got->countryCode, "FR");
        EXPECT_EQ(got->channels, c.channels);
        EXPECT_EQ(got->captchaChannels, c.captcha);
        // True in the second case alone, where channel 3 needs a captcha.
        EXPECT_EQ(got->isNeedCaptchaFor(3), c.record.captchaChannel0 == 3);
    }
}

TEST_F(RestRequests, AuthChannelsLetGoOfTheirCallbacksWhenDisposed)
{
    // The three ways a request can end: a failure, a reply and a dispose without either. All have
    // to let go of the callbacks.
    const std::function<void(TkdRESTGetAuthChannels&)> ends[] = {
        [this](TkdRESTGetAuthChannels& r) { restFail(r.handle(), 1, 0, "timeout", ""); },
        [this](TkdRESTGetAuthChannels& r) { restComplete(r.handle()); },
        [](TkdRESTGetAuthChannels& r) { r.dispose(); },
    };
    for (size_t i = 0; i < std::size(ends); ++i) {
        // Each callback captures a copy of this pointer, so the count is 3 after start. Back at 1,
        // both callbacks have been destroyed, although the request itself is still held. Otherwise
        // whatever a callback captured would live as long as the request.
        auto held = std::make_shared<int>(0);
        auto r = TkdRESTGetAuthChannels::create(*ctx);
        r->start(
            "DE", [held](TkdRESTRequest&, const TkdRESTError&) { ++*held; },
            [held](TkdRESTRequest&, const TkdAuthChannelInfo&) { ++*held; });
        ends[i](*r);
        EXPECT_EQ(r->handle(), nullptr) << i;
        EXPECT_EQ(held.use_count(), 1) << i;
    }
}

TEST_F(RestRequests, NameSplitTakesTheFirstWordAndTheTrimmedRest)
{
    // Spaces around the name are dropped, but those inside the rest stay: "  Ann  Marie   Lee  "
    // gives "Ann" and "Marie   Lee". A tab separates words too, and blank or empty input gives two
    // empty parts.
    const std::tuple<QString, QString, QString> cases[] = {{"  Ann  Marie   Lee  ", "Ann", "Marie   Lee"},
                                                           {"Ann", "Ann", ""},
                                                           {"   ", "", ""},
                                                           {"", "", ""},
                                                           {"Ann\tLee", "Ann", "Lee"}};
    for (const auto& [full, first, last] : cases)
        EXPECT_EQ(TkdRESTName::split(full), (TkdRESTName{first, last})) << full.toStdString();
}

TEST_F(RestRequests, ARequestDisposedBeforeItsReplyNeverCallsBack)
{
    auto r = TkdRESTCreateQR::create(*ctx);
    auto* h = r->handle();
    // A copy taken before dispose, used below to deliver replies that come too late.
    const tkd_rest_Link link = restTwins.at(h).link;
    bool called = false;
    r->start([&](TkdRESTRequest&, const TkdRESTError&) { called = true; }, [&](TkdRESTRequest&) { called = true; });
    r->dispose();
    // The second dispose finds no handle and does nothing, so the native request is destroyed
    // once.
    r->dispose();
    // The id 0 was valid until dispose and 5 was never given out. Both are refused in the same
    // way: a panic names the id and the number of live requests, and no callback runs.
    link.onCompleted(0);
    link.onFailed(5, 1, 0, view(""), view(""));
    EXPECT_FALSE(called);
    EXPECT_FALSE(r->finished());
    EXPECT_EQ(fake().count("tkd_rest_destroy"), 1u);
    EXPECT_EQ(panics(), (Strings{"Strange request ref id 0 for \"completed\", instances 0",
                                 "Strange request ref id 5 for \"failed\", instances 0"}));
}

TEST_F(RestRequests, DisposingTheFirstOfThreeMovesTheThirdIntoItsPlace)
{
    auto a = TkdRESTCreateQR::create(*ctx);
    auto b = TkdRESTCreateQR::create(*ctx);
    auto c = TkdRESTCreateQR::create(*ctx);
    // The last request takes the free place, so a, b, c becomes c, b. The id of c changes from 2
    // to 0 and b keeps 1.
    a->dispose();
    EXPECT_EQ(c->getRefId(), 0);
    EXPECT_EQ(b->getRefId(), 1);
    EXPECT_EQ(live(), 2);
    bool done = false;
    c->start(nullptr, [&](TkdRESTRequest&) { done = true; });
    // Fires with c's new id. If the native side still held 2, the reply would match nothing and
    // done would stay false.
    restComplete(c->handle());
    EXPECT_TRUE(done);
    EXPECT_EQ(live(), 1);
}

TEST_F(RestRequests, DisposeWithAStrangeRefIdStillDestroysTheNativeRequest)
{
    auto r = TkdRESTCreateQR::create(*ctx);
    auto* h = r->handle();
    // Makes the native side report an id that fits none of the registered requests; the one live
    // request has 0.
    restTwins.at(h).refId = 7;
    r->dispose();
    ASSERT_EQ(panics().size(), 1u);
    // The rest of this line is an address that changes from run to run, so only its start is
    // compared.
    EXPECT_EQ(panics()[0].rfind("Strange request ref id 7 for 0x", 0), 0u) << panics()[0];
    EXPECT_NE(panics()[0].find(", instances 1"), std::string::npos);
    // No entry is removed, because with a wrong id it is unknown which one belongs to this
    // request, and removing a guess could drop another. The native request is destroyed even so,
    // and the handle is cleared.
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(argsOf("tkd_rest_destroy"), (Strings{arg(h)}));
    EXPECT_EQ(r->handle(), nullptr);
}

TEST_F(RestRequests, AccountRequestsGetTheCurrentListsAfterTheirLink)
{
    int sl = 0, dsl = 0;
    // Created before any list exists. The setter is called even then, with null, so the native
    // request is told that there is none.
    auto none = TkdRESTSubscriptionUpdate::create(*ctx, 11);
    EXPECT_EQ(argsOf("tkd_rest_subr_setSubscriptionList"), (Strings{arg(none->handle()), "null"}));
    // Creating the two lists is enough to make them current in this window. The requests below
    // find them through the context; nobody passes them along.
    auto subscriptions = TKD::TkdSubscriptionList::create(*ctx, TKDFake::Handle{&sl}, 11);
    auto devices = TKD::TkdDeviceSessionList::create(*ctx, TKDFake::Handle{&dsl});
    struct Case {
        // Removal requests have a list setter of their own, and the device session one takes the
        // device list. The update, profile, phone number and widget requests share one setter.
        std::function<void*()> make;
        std::string create, setList;
        Strings createArgs;
        std::string list;
    } cases[] = {
        {[&] { return TkdRESTSubscriptionUpdate::create(*ctx, 11)->handle(); },
         "tkd_rest_su_create",
         "tkd_rest_subr_setSubscriptionList",
         {"11"},
         arg(&sl)},
        {[&] { return TkdRESTSubscriptionProfileUpdate::create(*ctx, 12)->handle(); },
         "tkd_rest_spu_create",
         "tkd_rest_subr_setSubscriptionList",
         {"12"},
         arg(&sl)},
        {[&] { return TkdRESTSubscriptionPhoneNumberUpdate::create(*ctx, "+1555", "sig", 5)->handle(); },
         "tkd_rest_spnu_create",
         "tkd_rest_subr_setSubscriptionList",
         {quoted("+1555"), quoted("sig"), "5"},
         arg(&sl)},
        {[&] { return TkdRESTWidgetCreate::create(*ctx, 3)->handle(); },
         "tkd_rest_wcr_create",
         "tkd_rest_subr_setSubscriptionList",
         {"3"},
         arg(&sl)},
        {[&] { return TkdRESTSubscriptionRemoveRequest::create(*ctx, 13)->handle(); },
         "tkd_rest_srr_create",
         "tkd_rest_srr_setSubscriptionList",
         {"13"},
         arg(&sl)},
        {[&] { return TkdRESTDeviceSessionRemoveRequest::create(*ctx, 14)->handle(); },
         "tkd_rest_dsrr_create",
         "tkd_rest_dsrr_setDeviceSessionList",
         {"14"},
         arg(&dsl)},
    };
    for (const Case& c : cases) {
        // Marks the end of the call record, so the order check below sees only the calls of this
        // case.
        const size_t before = fake().calls().size();
        auto* h = c.make();
        Strings created{arg(ctx->channel.queue())};
        created.insert(created.end(), c.createArgs.begin(), c.createArgs.end());
        EXPECT_EQ(argsOf(c.create), created) << c.create;
        EXPECT_EQ(argsOf(c.setList), (Strings{arg(h), c.list})) << c.create;
        Strings order;
        // Text conversion can add calls of its own between the ones that matter; they are left out
        // so that the order can be compared exactly.
        for (size_t i = before; i < fake().calls().size(); ++i)
            if (fake().calls()[i].name != "tkd_stdStringSetSize") order.push_back(fake().calls()[i].name);
        // The link has to be set before the list is handed over, and both after the create.
        EXPECT_EQ(order, (Strings{c.create, "tkd_rest_setLink", c.setList})) << c.create;
    }
}

TEST_F(RestRequests, OneCallbackRequestsGetTheErrorOrNothing)
{
    auto ok = TkdRESTWidgetUpdateConfiguration::create(*ctx, "{\"flow\":1}", 21);
    EXPECT_EQ(argsOf("tkd_rest_wuc_create"), (Strings{arg(ctx->channel.queue()), "21"}));
    // The configuration does not go through the create call. It is passed separately once the
    // native request exists.
    EXPECT_EQ(argsOf("tkd_rest_wuc_swapConfiguration"), (Strings{arg(ok->handle()), quoted("{\"flow\":1}")}));
    // An optional per call: the one callback reports success as an empty value and failure as an
    // error.
    std::vector<std::optional<TkdRESTError>> told;
    auto* hok = ok->handle();
    ok->start([&](const std::optional<TkdRESTError>& e) { told.push_back(e); });
    EXPECT_EQ(fake().count("tkd_rest_wuc_start"), 1u);
    restComplete(hok);
    auto bad = TkdRESTSubscriptionRemoveRequest::create(*ctx, 5);
    auto* hbad = bad->handle();
    bad->start([&](const std::optional<TkdRESTError>& e) { told.push_back(e); });
    restFail(hbad, 4, 11, "403", "Forbidden");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[0]);
    ASSERT_TRUE(told[1]);
    // Type 4 with code 11 is what isForbidden() recognises.
    EXPECT_TRUE(told[1]->isForbidden());
    EXPECT_EQ(told[1]->mess, QString("Forbidden"));
    // The error also stays on the request after the callback, with the short text in desc.
    EXPECT_EQ(bad->error()->desc, QString("403"));
}

TEST_F(RestRequests, ProfileChangesSplitTheNameAndWriteTheCountryInDecimal)
{
    auto r = TkdRESTSubscriptionProfileUpdate::create(*ctx, 8);
    auto* h = r->handle();
    // The full name goes in as one text and comes out in two, " Ann  de Vries " as "Ann" and "de
    // Vries". The order changes as well: the picture is first here and the last text on the native
    // side.
    r->setProfile("https://a/1.png", "bio", true, "a@b.c", " Ann  de Vries ");
    EXPECT_EQ(argsOf("tkd_rest_subr_swapInfo"), (Strings{arg(h), quoted("Ann"), quoted("de Vries"), quoted("bio"),
                                                         quoted("a@b.c"), quoted("https://a/1.png"), "1"}));
    // The id travels as text and has to be plain digits, "2250", with no grouping.
    r->setCountryId(2250);
    EXPECT_EQ(argsOf("tkd_rest_subr_setCountryId"), (Strings{arg(h), quoted("2250")}));
    r->addSocialId("telegram", "Work", "@ann");
    EXPECT_EQ(argsOf("tkd_rest_subr_addSocialId"),
              (Strings{arg(h), quoted("telegram"), quoted("Work"), quoted("@ann")}));
}

TEST_F(RestRequests, AnUploaderReportsProgressAndTheFileURL)
{
    // The native progress counts in thousandths, so 250 reads as 0.25.
    TKD_FAKE_ON(tkd_rest_fu_progress, [](void*) { return uint32_t(250); });
    TKD_FAKE_ON(tkd_rest_fu_fileURL, [this](void*) { return view("https://files/1"); });
    auto r = TkdRESTFileUploader::create(*ctx);
    auto* h = r->handle();
    std::optional<QString> url;
    bool failed = false;
    // The one callback gets both outcomes: an error and no address on failure, an address and no
    // error on success.
    r->start("/tmp/a.png", 12, [&](const std::optional<TkdRESTError>& e, const std::optional<QString>& u) {
        failed = e.has_value();
        url = u;
    });
    EXPECT_DOUBLE_EQ(r->progress(), 0.25);
    restComplete(h);
    EXPECT_FALSE(failed);
    EXPECT_EQ(url, "https://files/1");
    // The fake would still answer 250. After completion the native request is gone, so the request
    // reports 1.0 by itself.
    EXPECT_DOUBLE_EQ(r->progress(), 1.0);

    auto dropped = TkdRESTFileUploader::create(*ctx);
    auto* hd = dropped->handle();
    dropped->start("/tmp/b.png", 12, [&](const std::optional<TkdRESTError>& e, const std::optional<QString>& u) {
        failed = e.has_value();
        url = u;
    });
    restFail(hd, 1, 0, "timeout", "");
    EXPECT_TRUE(failed);
    // url still held the address of the first upload, so an empty value proves that the callback
    // ran and passed none.
    EXPECT_FALSE(url);
}

namespace {

// Notes each write as a line of text in one shared list, so the order across the different setters
// can be checked, with the flush included.
struct RecordingIdentity : TkdIdentityWriter {
    bool session = false;
    Strings writes;
    // Lets a test pretend that somebody is already signed in.
    bool hasUserSession() const override { return session; }
    void setSubscriptionId(uint64_t id) override { writes.push_back("subscriptionId=" + std::to_string(id)); }
    void setWsToken(const QString& t) override { writes.push_back("wsToken=" + t.toStdString()); }
    void setAccessToken(const QString& t) override { writes.push_back("accessToken=" + t.toStdString()); }
    void setRefreshToken(const QString& t) override { writes.push_back("refreshToken=" + t.toStdString()); }
    void setTokenType(const QString& t) override { writes.push_back("tokenType=" + t.toStdString()); }
    void setExpiresAt(uint32_t e) override { writes.push_back("expiresAt=" + std::to_string(e)); }
    void flush() override { writes.push_back("flush"); }
};

} // namespace

TEST_F(RestRequests, ASignInResultIsWrittenInIdentityOrderThenFlushed)
{
    const TkdRESTLoginInfo info{9, "ws", "acc", "ref", "Bearer", 3600};
    RecordingIdentity identity;
    // The expiry is computed from the real clock, not from nowMs, so its exact value is unknown
    // here. The times before and after the call give the range it has to fall in.
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(populateAppConfig(*ctx, identity, info));
    const int64_t after = QDateTime::currentSecsSinceEpoch();
    // Must stop the test when it fails, since entry 5 is read directly below.
    ASSERT_EQ(identity.writes.size(), 7u);
    // The reply's lifetime becomes the time the token expires at.
    const int64_t expiresAt = std::stoll(identity.writes[5].substr(identity.writes[5].find('=') + 1));
    EXPECT_GE(expiresAt, before + 3600);
    EXPECT_LE(expiresAt, after + 3600);
    // The number has been checked and differs from run to run; the bare name lets the whole list
    // be compared at once. The flush has to be last, after all the values are in place.
    identity.writes[5] = "expiresAt";
    EXPECT_EQ(identity.writes, (Strings{"subscriptionId=9", "wsToken=ws", "accessToken=acc", "refreshToken=ref",
                                        "tokenType=Bearer", "expiresAt", "flush"}));
    // A lifetime of 0 is written as 0. Adding it to the current time would store a moment in the
    // present instead of "none given".
    RecordingIdentity noLifetime;
    EXPECT_TRUE(populateAppConfig(*ctx, noLifetime, {9, "ws", "acc", "ref", "Bearer", 0}));
    EXPECT_EQ(noLifetime.writes.at(5), "expiresAt=0") << "none given: refreshed at once";
    // With a session present the function returns false and writes nothing, not even a flush, so
    // the existing sign-in cannot end up half replaced.
    RecordingIdentity busy;
    busy.session = true;
    EXPECT_FALSE(populateAppConfig(*ctx, busy, info));
    EXPECT_TRUE(busy.writes.empty());
    EXPECT_EQ(panics(), (Strings{"LoginWidget.populateAppConfig - user session already exists"}));
}
