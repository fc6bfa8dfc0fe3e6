// The UI's web requests through the exports against the local service: every kind with its
// result record, the failure types, no callback after destroy, and the restriction check of the
// current subscription that reaches window 1.
#include "UxServiceSupport/UxServiceFixture.h"
#include "TKD/Handle.h"

#include "REST/UxAPIRequest.h"
#include "TKD/CheckSubscriptionRequest.h"
#include "TKD/UxDeviceSessionList.h"
#include "TKD/UxSubscriptionList.h"
#include "TKE/REST/AuthAPI.h"
#include "TKETest/WakingQueue.h"

#include <fstream>

using namespace UxService;

namespace {

void onCompleted(int32_t refId)
{
    Journal::get().add("done " + std::to_string(refId));
}

void onFailed(int32_t refId, int32_t type, int32_t code, tkd_EString description, tkd_EString message)
{
    Journal::get().add("failed " + std::to_string(refId) + " " + std::to_string(type) + " " + std::to_string(code) +
                       " " + str(description) + "|" + str(message));
}

void onWindowRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    Journal::get().add("request " + std::to_string(code) + " " + std::to_string(requestId) + " " +
                       std::to_string(senderId) + " " + std::string(payload, static_cast<size_t>(length)));
}

void onSubscriptionChanged(uint64_t id)
{
    Journal::get().add("subscription " + std::to_string(id));
}

void onSessionRevoked(uint32_t id)
{
    Journal::get().add("revoked " + std::to_string(id));
}

void onSessionsChanged()
{
    Journal::get().add("sessions changed");
}

class WebRequests : public Fixture {
protected:
    // Links the request with refId and starts it with start; waits for its end; the journal line.
    std::string run(tkd_rest* request, int32_t refId, const std::function<void(tkd_rest*)>& start)
    {
        const tkd_rest_Link link{-1, onCompleted, onFailed};
        onUi([&] {
            tkd_rest_setLink(request, &link);
            tkd_rest_setRefId(request, refId);
            start(request);
        });
        const std::string id = std::to_string(refId);
        std::string seen;
        waitFor([&] {
            for (const std::string& l : Journal::get().lines())
                if (l == "done " + id || l.rfind("failed " + id + " ", 0) == 0) seen = l;
            return !seen.empty();
        });
        return seen;
    }
    tkd_queue* queue() { return TKD::handleOf<tkd_queue>(window->queue().get()); }
    void destroy(tkd_rest* request)
    {
        onUi([&] { tkd_rest_destroy(request); });
    }
    // The device sessions of this device and of other, loaded into a list linked to the journal.
    RefObj::Ptr<TKD::UxDeviceSessionList> loadedSessions(const std::string& self, const std::string& other)
    {
        storeIdentity(self);
        api->issueTokens(api->demoSubscriptionId(), other);
        auto list = makeRef<TKD::UxDeviceSessionList>();
        const tkd_dsl_Link link{onSessionRevoked, onSessionsChanged};
        onUi([&] {
            tkd_dsl_setLink(TKD::handleOf<tkd_dsl>(list.get()), &link);
            tkd_dsl_load(TKD::handleOf<tkd_dsl>(list.get()));
        });
        EXPECT_TRUE(waitLine("sessions changed"));
        return list;
    }
};

template <class Kind>
bool madeAs(TKE::REST::ClientRequest* request)
{
    return dynamic_cast<REST::UxAPIRequest<Kind>*>(request) != nullptr;
}

TEST_F(WebRequests, SignInKindsAreMadeAsTheInterfaceRequestOfTheirKind)
{
    namespace R = TKE::REST;
    const struct {
        tkd_rest* (*create)(tkd_queue*);
        bool (*isKind)(R::ClientRequest*);
    } kinds[] = {
        {tkd_rest_gac_create, madeAs<R::GetAuthChannelsRequest>},
        {tkd_rest_cqr_create, madeAs<R::CreateQRSessionRequest>},
        {tkd_rest_pqr_create, madeAs<R::PullQRSessionRequest>},
        {tkd_rest_signup_create, madeAs<R::SignupRequest>},
        {tkd_rest_vcr_create, madeAs<R::VerifyCodeRequest>},
        {tkd_rest_cn_create, madeAs<R::ConvertNumberRequest>},
    };
    for (size_t i = 0; i < std::size(kinds); ++i) {
        tkd_rest* request = onUiValue<tkd_rest*>([&] { return kinds[i].create(queue()); });
        ASSERT_NE(request, nullptr) << i;
        EXPECT_TRUE(kinds[i].isKind(TKD::objectOrNull<R::ClientRequest>(request))) << i;
        destroy(request);
    }
}

TEST_F(WebRequests, SignInWithACodeAndSignUpCarryTheirRecords)
{
    api->setAuthChannels({"sms"}, {});
    api->setHashDifficulty(1);
    const std::string phone = "+15550190";

    tkd_rest* gac = onUiValue<tkd_rest*>([&] { return tkd_rest_gac_create(queue()); });
    ASSERT_NE(gac, nullptr);
    Str country("US");
    EXPECT_EQ(run(gac, 1, [&](tkd_rest* r) { tkd_rest_gac_start(r, country.h()); }), "done 1");
    tkd_rest_AuthChannelsInfo channels = onUiValue<tkd_rest_AuthChannelsInfo>([&] { return tkd_rest_gac_info(gac); });
    EXPECT_EQ(channels.channel0, 1) << "one channel, then zeros";
    EXPECT_EQ(channels.channel1, 0);
    EXPECT_EQ(channels.captchaChannel0, 0);
    EXPECT_EQ(channels.captchaChannel1, 0);
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_rest_getRefId(gac); }), 1);
    destroy(gac);

    tkd_rest* rvc = onUiValue<tkd_rest*>([&] { return tkd_rest_rvc_create(queue()); });
    Str number(phone), captcha;
    EXPECT_EQ(run(rvc, 2, [&](tkd_rest* r) { tkd_rest_rvc_start(r, 1, country.h(), number.h(), captcha.h()); }),
              "done 2");
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_rest_rvc_phoneNumberError(rvc); }), 0);
    EXPECT_EQ(str(onUiValue<tkd_EString>([&] { return tkd_rest_rvc_challengeSession(rvc); })), "");
    destroy(rvc);

    auto code = api->verificationCode(phone);
    ASSERT_TRUE(code.has_value());
    tkd_rest* vcr = onUiValue<tkd_rest*>([&] { return tkd_rest_vcr_create(queue()); });
    Str session, codeText(*code);
    EXPECT_EQ(run(vcr, 3, [&](tkd_rest* r) { tkd_rest_vcr_start(r, session.h(), number.h(), codeText.h()); }),
              "done 3");
    std::string signature;
    uint64_t timestamp = 0;
    tkd_rest_LoginInfo none{};
    onUi([&] {
        tkd_rest_SignupToken token = tkd_rest_vcr_signupToken(vcr);
        signature = str(token.signature);
        timestamp = token.timestamp;
        none = tkd_rest_vcr_loginInfo(vcr);
    });
    EXPECT_FALSE(signature.empty()) << "a number without an account gets a sign-up token";
    EXPECT_NE(timestamp, 0u);
    EXPECT_EQ(none.subscriptionId, 0u);
    destroy(vcr);

    tkd_rest* signup = onUiValue<tkd_rest*>([&] { return tkd_rest_signup_create(queue()); });
    Str sig(signature), zone("UTC"), first("Ann"), bio("");
    EXPECT_EQ(run(signup, 4,
                  [&](tkd_rest* r) {
                      tkd_rest_signup_start(r, number.h(), sig.h(), timestamp, zone.h(), first.h(), bio.h(), 1);
                  }),
              "done 4");
    tkd_rest_LoginInfo login{};
    std::string access, refresh, ws, type;
    onUi([&] {
        login = tkd_rest_signup_loginInfo(signup);
        access = str(login.accessToken);
        refresh = str(login.refreshToken);
        ws = str(login.wsToken);
        type = str(login.tokenType);
    });
    EXPECT_NE(login.subscriptionId, 0u);
    EXPECT_FALSE(access.empty());
    EXPECT_FALSE(refresh.empty());
    EXPECT_FALSE(ws.empty());
    EXPECT_GT(login.expiresIn, 0u);
    EXPECT_LE(login.expiresIn, api->settings().accessTokenTtlSec);
    destroy(signup);
    EXPECT_EQ(Journal::get().offThread(), 0) << "every callback ran on window 1's UI thread";
}

TEST_F(WebRequests, QRSessionIsCreatedAndPulledOnceApproved)
{
    tkd_rest* cqr = onUiValue<tkd_rest*>([&] { return tkd_rest_cqr_create(queue()); });
    EXPECT_EQ(run(cqr, 7, [](tkd_rest* r) { tkd_rest_cqr_start(r); }), "done 7");
    std::string id, clientId;
    onUi([&] {
        tkd_rest_QRSession qr = tkd_rest_cqr_info(cqr);
        id = str(qr.id);
        clientId = str(qr.clientId);
    });
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(clientId, api->settings().clientId);
    destroy(cqr);

    api->approveQrSession(id, api->demoSubscriptionId());
    tkd_rest* pqr = onUiValue<tkd_rest*>([&] { return tkd_rest_pqr_create(queue()); });
    Str sessionId(id);
    EXPECT_EQ(run(pqr, 8, [&](tkd_rest* r) { tkd_rest_pqr_start(r, sessionId.h()); }), "done 8");
    uint64_t subscription = 0;
    std::string pulledId, access;
    onUi([&] {
        tkd_rest_LoginInfo login = tkd_rest_pqr_loginInfo(pqr);
        subscription = login.subscriptionId;
        access = str(login.accessToken);
        pulledId = str(tkd_rest_pqr_sessionId(pqr));
    });
    EXPECT_EQ(subscription, static_cast<uint64_t>(api->demoSubscriptionId()));
    EXPECT_FALSE(access.empty());
    EXPECT_EQ(pulledId, id);
    destroy(pqr);
}

TEST_F(WebRequests, AccountKindsUpdateTheAttachedLists)
{
    storeIdentity();
    auto list = makeRef<TKD::UxSubscriptionList>();
    list->widgetsDelayMs = 0;
    const tkd_sl_Link slLink{onSubscriptionChanged};
    const uint64_t demo = static_cast<uint64_t>(api->demoSubscriptionId());
    onUi([&] {
        tkd_sl_setLink(TKD::handleOf<tkd_sl>(list.get()), &slLink);
        list->load(demo);
    });
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<int32_t>([&] { return tkd_sl_listSize(TKD::handleOf<tkd_sl>(list.get())); }) == 2;
    })) << "the main subscription and the demo persona";

    // Profile: the five texts and the flag, exchanged with the caller's strings.
    tkd_rest* spu = onUiValue<tkd_rest*>([&] { return tkd_rest_spu_create(queue(), demo); });
    Str first("Anna"), last("Lee"), bio("Hi"), email("anna@example.test"), avatar("");
    Str proto("telegram"), label("work"), ident("@anna");
    onUi([&] {
        tkd_rest_subr_swapInfo(spu, first.h(), last.h(), bio.h(), email.h(), avatar.h(), 0);
        tkd_rest_subr_addSocialId(spu, proto.h(), label.h(), ident.h());
        tkd_rest_subr_setSubscriptionList(spu, TKD::handleOf<tkd_sl>(list.get()));
    });
    EXPECT_EQ(first.text(), "") << "swapped, not copied";
    EXPECT_EQ(run(spu, 11, [](tkd_rest* r) { tkd_rest_spu_start(r); }), "done 11");
    ASSERT_TRUE(waitLine("subscription " + std::to_string(demo)));
    std::string firstName, socialValue;
    uint32_t socialCount = 0;
    onUi([&] {
        tkd_SubscriptionInfo info = tkd_sl_at(TKD::handleOf<tkd_sl>(list.get()), 0);
        firstName = str(info.firstName);
        socialCount = info.socialIdsCount;
        if (socialCount) socialValue = str(tkd_sl_atSocialId(TKD::handleOf<tkd_sl>(list.get()), 0, 0).value);
    });
    EXPECT_EQ(firstName, "Anna");
    EXPECT_EQ(socialCount, 1u);
    EXPECT_EQ(socialValue, "@anna");
    destroy(spu);

    // Country.
    tkd_rest* su = onUiValue<tkd_rest*>([&] { return tkd_rest_su_create(queue(), demo); });
    Str countryId("DE");
    onUi([&] {
        tkd_rest_subr_setCountryId(su, countryId.h());
        tkd_rest_subr_setSubscriptionList(su, TKD::handleOf<tkd_sl>(list.get()));
    });
    EXPECT_EQ(run(su, 12, [](tkd_rest* r) { tkd_rest_su_start(r); }), "done 12");
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<std::string>([&] { return str(tkd_sl_at(TKD::handleOf<tkd_sl>(list.get()), 0).countryId); }) ==
               "DE";
    }));
    destroy(su);

    // A widget: created, configured, removed.
    tkd_rest* wcr = onUiValue<tkd_rest*>([&] { return tkd_rest_wcr_create(queue(), 2); });
    onUi([&] { tkd_rest_subr_setSubscriptionList(wcr, TKD::handleOf<tkd_sl>(list.get())); });
    EXPECT_EQ(run(wcr, 13, [](tkd_rest* r) { tkd_rest_wcr_start(r); }), "done 13");
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<int32_t>([&] { return tkd_sl_listSize(TKD::handleOf<tkd_sl>(list.get())); }) == 3;
    }));
    uint64_t widget = 0;
    uint32_t category = 0;
    onUi([&] {
        tkd_SubscriptionInfo info = tkd_sl_at(TKD::handleOf<tkd_sl>(list.get()), 2);
        widget = info.id;
        category = info.category;
    });
    EXPECT_EQ(category, 2u) << "a call flow";
    destroy(wcr);

    tkd_rest* wuc = onUiValue<tkd_rest*>([&] { return tkd_rest_wuc_create(queue(), widget); });
    Str configuration(R"({"greeting":"hello"})");
    onUi([&] {
        tkd_rest_wuc_swapConfiguration(wuc, configuration.h());
        tkd_rest_subr_setSubscriptionList(wuc, TKD::handleOf<tkd_sl>(list.get()));
    });
    EXPECT_EQ(run(wuc, 14, [](tkd_rest* r) { tkd_rest_wuc_start(r); }), "done 14");
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<std::string>([&] {
                   return str(tkd_sl_configuration(TKD::handleOf<tkd_sl>(list.get()),
                                                   tkd_sl_findPos(TKD::handleOf<tkd_sl>(list.get()), widget)));
               }).find("hello") != std::string::npos;
    }));
    destroy(wuc);

    tkd_rest* srr = onUiValue<tkd_rest*>([&] { return tkd_rest_srr_create(queue(), widget); });
    onUi([&] { tkd_rest_srr_setSubscriptionList(srr, TKD::handleOf<tkd_sl>(list.get())); });
    EXPECT_EQ(run(srr, 15, [](tkd_rest* r) { tkd_rest_srr_start(r); }), "done 15");
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<int32_t>([&] { return tkd_sl_findPos(TKD::handleOf<tkd_sl>(list.get()), widget); }) == -1;
    }));
    destroy(srr);
    onUi([&] { list->clear(); });
    EXPECT_EQ(Journal::get().offThread(), 0);
}

TEST_F(WebRequests, DeviceSessionRemovalRevokesItInTheList)
{
    auto list = loadedSessions("ux-desk-1", "other-desk");
    Str other("other-desk");
    int32_t pos =
        onUiValue<int32_t>([&] { return tkd_dsl_findDevicePos(TKD::handleOf<tkd_dsl>(list.get()), other.h()); });
    ASSERT_GE(pos, 0);
    uint32_t id = 0;
    std::string deviceId;
    onUi([&] {
        tkd_DeviceSession s = tkd_dsl_at(TKD::handleOf<tkd_dsl>(list.get()), pos);
        id = s.id;
        deviceId = str(s.deviceId);
    });
    EXPECT_EQ(deviceId, "other-desk");
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_dsl_findPos(TKD::handleOf<tkd_dsl>(list.get()), id); }), pos);

    tkd_rest* dsrr = onUiValue<tkd_rest*>([&] { return tkd_rest_dsrr_create(queue(), id); });
    onUi([&] { tkd_rest_dsrr_setDeviceSessionList(dsrr, TKD::handleOf<tkd_dsl>(list.get())); });
    EXPECT_EQ(run(dsrr, 21, [](tkd_rest* r) { tkd_rest_dsrr_start(r); }), "done 21");
    ASSERT_TRUE(waitLine("revoked " + std::to_string(id)));
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_dsl_findPos(TKD::handleOf<tkd_dsl>(list.get()), id); }), -1);
    destroy(dsrr);
}

TEST_F(WebRequests, TheNullListDetachesTheListARequestWasGiven)
{
    auto list = loadedSessions("ux-desk-2", "third-desk");
    Str other("third-desk");
    uint32_t id = 0;
    onUi([&] {
        tkd_dsl* l = TKD::handleOf<tkd_dsl>(list.get());
        id = tkd_dsl_at(l, tkd_dsl_findDevicePos(l, other.h())).id;
    });
    ASSERT_NE(id, 0u);

    tkd_rest* dsrr = onUiValue<tkd_rest*>([&] { return tkd_rest_dsrr_create(queue(), id); });
    UxTest::LogCapture::get().clear();
    onUi([&] {
        tkd_rest_dsrr_setDeviceSessionList(dsrr, TKD::handleOf<tkd_dsl>(list.get()));
        tkd_rest_dsrr_setDeviceSessionList(dsrr, nullptr);
    });
    EXPECT_EQ(UxTest::LogCapture::get().countContaining("tkd_rest_dsrr_setDeviceSessionList failed"), 0u)
        << "the null handle is an argument, not a fault";
    // The list update would run on the main queue before the completion that follows it.
    EXPECT_EQ(run(dsrr, 22, [](tkd_rest* r) { tkd_rest_dsrr_start(r); }), "done 22");
    EXPECT_FALSE(Journal::get().has("revoked " + std::to_string(id))) << "no list is attached any more";
    EXPECT_GE(onUiValue<int32_t>([&] { return tkd_dsl_findPos(TKD::handleOf<tkd_dsl>(list.get()), id); }), 0);
    destroy(dsrr);
}

TEST_F(WebRequests, UploadReportsItsProgressAndTheFileURL)
{
    storeIdentity();
    const std::string path = dir + "/avatar.png";
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
    tkd_rest* fu = onUiValue<tkd_rest*>([&] { return tkd_rest_fu_create(queue()); });
    EXPECT_EQ(onUiValue<uint32_t>([&] { return tkd_rest_fu_progress(fu); }), 0u) << "before the body is prepared";
    Str file(path);
    EXPECT_EQ(run(fu, 31, [&](tkd_rest* r) { tkd_rest_fu_start(r, file.h(), 1); }), "done 31");
    EXPECT_EQ(onUiValue<uint32_t>([&] { return tkd_rest_fu_progress(fu); }), 1000u);
    EXPECT_FALSE(onUiValue<std::string>([&] { return str(tkd_rest_fu_fileURL(fu)); }).empty());
    destroy(fu);
}

TEST_F(WebRequests, UploadStaysAt999UntilTheAnswerArrives)
{
    storeIdentity();
    const std::string path = dir + "/greeting.wav";
    std::ofstream(path, std::ios::binary) << std::string(20000, 'w');
    api->silenceNext(1); // the upload is read whole and never answered
    tkd_rest* fu = onUiValue<tkd_rest*>([&] { return tkd_rest_fu_create(queue()); });
    const tkd_rest_Link link{-1, onCompleted, onFailed};
    Str file(path);
    onUi([&] {
        tkd_rest_setLink(fu, &link);
        tkd_rest_setRefId(fu, 32);
        tkd_rest_fu_start(fu, file.h(), 6);
    });
    ASSERT_TRUE(waitFor([&] { return onUiValue<uint32_t>([&] { return tkd_rest_fu_progress(fu); }) == 999u; }));
    EXPECT_TRUE(Journal::get().lines().empty()) << "no end without the answer";
    EXPECT_EQ(onUiValue<std::string>([&] { return str(tkd_rest_fu_fileURL(fu)); }), "");
    destroy(fu);
}

TEST_F(WebRequests, ConvertedNumberGivesItsId)
{
    storeIdentity();
    api->setHashDifficulty(1);
    const std::string phone = "+15550191";
    tkd_rest* rvc = onUiValue<tkd_rest*>([&] { return tkd_rest_rvc_create(queue()); });
    Str country("US"), number(phone), captcha;
    ASSERT_EQ(run(rvc, 41, [&](tkd_rest* r) { tkd_rest_rvc_start(r, 1, country.h(), number.h(), captcha.h()); }),
              "done 41");
    destroy(rvc);
    auto code = api->verificationCode(phone);
    ASSERT_TRUE(code.has_value());
    tkd_rest* cn = onUiValue<tkd_rest*>([&] { return tkd_rest_cn_create(queue()); });
    Str session, codeText(*code);
    EXPECT_EQ(run(cn, 42, [&](tkd_rest* r) { tkd_rest_cn_start(r, session.h(), number.h(), codeText.h()); }),
              "done 42");
    EXPECT_NE(onUiValue<uint64_t>([&] { return tkd_rest_cn_phoneNumberId(cn); }), 0u);
    destroy(cn);
}

TEST_F(WebRequests, PhoneNumberUpdateGivesTheAccountANewSignIn)
{
    storeIdentity();
    api->setHashDifficulty(1);
    const std::string phone = "+15550193";
    tkd_rest* rvc = onUiValue<tkd_rest*>([&] { return tkd_rest_rvc_create(queue()); });
    Str country("US"), number(phone), captcha;
    ASSERT_EQ(run(rvc, 71, [&](tkd_rest* r) { tkd_rest_rvc_start(r, 1, country.h(), number.h(), captcha.h()); }),
              "done 71");
    destroy(rvc);
    auto code = api->verificationCode(phone);
    ASSERT_TRUE(code.has_value());
    tkd_rest* vcr = onUiValue<tkd_rest*>([&] { return tkd_rest_vcr_create(queue()); });
    Str session, codeText(*code);
    ASSERT_EQ(run(vcr, 72, [&](tkd_rest* r) { tkd_rest_vcr_start(r, session.h(), number.h(), codeText.h()); }),
              "done 72");
    std::string signature;
    uint64_t timestamp = 0;
    onUi([&] {
        tkd_rest_SignupToken token = tkd_rest_vcr_signupToken(vcr);
        signature = str(token.signature);
        timestamp = token.timestamp;
    });
    destroy(vcr);

    Str sig(signature);
    tkd_rest* spnu =
        onUiValue<tkd_rest*>([&] { return tkd_rest_spnu_create(queue(), number.h(), sig.h(), timestamp); });
    EXPECT_EQ(run(spnu, 73, [](tkd_rest* r) { tkd_rest_spnu_start(r); }), "done 73");
    uint64_t subscription = 0;
    std::string access;
    onUi([&] {
        tkd_rest_LoginInfo login = tkd_rest_spnu_loginInfo(spnu);
        subscription = login.subscriptionId;
        access = str(login.accessToken);
    });
    EXPECT_EQ(subscription, static_cast<uint64_t>(api->demoSubscriptionId()));
    EXPECT_FALSE(access.empty());
    EXPECT_NE(access, tokens.accessToken) << "the tokens were rotated";
    destroy(spnu);
}

TEST_F(WebRequests, FailureTypesReachOnFailedAndResultsReadEmpty)
{
    storeIdentity();
    const uint64_t demo = static_cast<uint64_t>(api->demoSubscriptionId());
    struct Case {
        const char* name;
        std::function<tkd_rest*(tkd_queue* queue)> make;
        void (*start)(tkd_rest*) noexcept;
        std::function<void()> before;
        std::string expected; // "failed <ref> <type> <code> " prefix
    };
    const Case cases[] = {
        {"a configuration that is not an object is refused here",
         [&](tkd_queue* q) {
             auto* r = tkd_rest_wuc_create(q, demo + 1000);
             Str bad("[1]");
             tkd_rest_wuc_swapConfiguration(r, bad.h());
             return r;
         },
         tkd_rest_wuc_start, [] {}, "failed 51 2 -1 "},
        {"an HTTP error status", [&](tkd_queue* q) { return tkd_rest_spu_create(q, demo); }, tkd_rest_spu_start,
         [&] { api->failNext503(1); }, "failed 52 3 503 "},
        {"the service refuses with its retcode", [&](tkd_queue* q) { return tkd_rest_spu_create(q, demo + 1000); },
         tkd_rest_spu_start, [] {}, "failed 53 4 1 subscription not found|"},
    };
    int32_t ref = 51;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        tkd_rest* request = onUiValue<tkd_rest*>([&] { return c.make(queue()); });
        ASSERT_NE(request, nullptr);
        const std::string seen = run(request, ref++, c.start);
        EXPECT_EQ(seen.rfind(c.expected, 0), 0u) << seen;
        destroy(request);
    }

    // A refused code: type 4 with the service's texts, and the sign-in result reads as zeros.
    tkd_rest* vcr = onUiValue<tkd_rest*>([&] { return tkd_rest_vcr_create(queue()); });
    Str session, number("+15550192"), code("000000");
    const std::string seen =
        run(vcr, 54, [&](tkd_rest* r) { tkd_rest_vcr_start(r, session.h(), number.h(), code.h()); });
    EXPECT_EQ(seen.rfind("failed 54 4 ", 0), 0u) << seen;
    tkd_rest_LoginInfo login = onUiValue<tkd_rest_LoginInfo>([&] { return tkd_rest_vcr_loginInfo(vcr); });
    EXPECT_EQ(login.subscriptionId, 0u);
    EXPECT_EQ(login.accessToken.len, 0);
    destroy(vcr);
}

TEST_F(WebRequests, RefusedNumberGivesItsPhoneNumberErrorAfterTheFailure)
{
    api->setAuthChannels({"sms"}, {});
    api->setHashDifficulty(1);
    const struct {
        const char* error;
        int32_t expected;
    } cases[] = {{"tallik_number", 2}, {"invalid_carrier", 3}, {"landline", 1}};
    int32_t ref = 61;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        api->rejectNextNumber(c.error);
        tkd_rest* rvc = onUiValue<tkd_rest*>([&] { return tkd_rest_rvc_create(queue()); });
        Str country("US"), number("+15550193"), captcha;
        const std::string seen = run(
            rvc, ref++, [&](tkd_rest* r) { tkd_rest_rvc_start(r, 1, country.h(), number.h(), captcha.h()); });
        EXPECT_EQ(seen.rfind("failed ", 0), 0u) << seen;
        EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_rest_rvc_phoneNumberError(rvc); }), c.expected);
        EXPECT_EQ(str(onUiValue<tkd_EString>([&] { return tkd_rest_rvc_challengeSession(rvc); })), "")
            << "the other results of a failed request read empty";
        destroy(rvc);
    }
}

// A UI queue the test thread drains by hand; waitWoken() tells that a task waits.
class HandQueue : public TKETest::WakingQueue {
public:
    using WakingQueue::waitWoken;
    bool waitWoken() { return waitWoken(std::chrono::steady_clock::now() + 20s); }
};

TEST_F(WebRequests, NoCallbackAfterDestroyEvenWhenTheEndWasAlreadyQueued)
{
    // The test thread is this queue's UI thread.
    Journal::get().setUiThread(std::this_thread::get_id());
    auto hand = makeRef<HandQueue>();
    auto* cqr = tkd_rest_cqr_create(TKD::handleOf<tkd_queue>(hand.get()));
    const tkd_rest_Link link{-1, onCompleted, onFailed};
    tkd_rest_setLink(cqr, &link);
    tkd_rest_setRefId(cqr, 61);
    tkd_rest_cqr_start(cqr);
    ASSERT_TRUE(hand->waitWoken()) << "the end was queued";
    tkd_rest_destroy(cqr);
    hand->runAll();
    EXPECT_TRUE(Journal::get().lines().empty());

    // The same request kind, not destroyed, reports through the same queue.
    auto other = makeRef<HandQueue>();
    auto* later = tkd_rest_cqr_create(TKD::handleOf<tkd_queue>(other.get()));
    tkd_rest_setLink(later, &link);
    tkd_rest_setRefId(later, 62);
    tkd_rest_cqr_start(later);
    ASSERT_TRUE(other->waitWoken());
    other->runAll();
    EXPECT_EQ(Journal::get().lines(), std::vector<std::string>{"done 62"});
    tkd_rest_destroy(later);
    // A request destroyed before it started reports nothing either.
    tkd_rest_destroy(tkd_rest_gac_create(TKD::handleOf<tkd_queue>(other.get())));
    other->runAll();
    hand->runAll();
    EXPECT_EQ(Journal::get().lines().size(), 1u);
}

// The restriction check reads the current subscription's fraud status.
class ObservedCheck : public TKD::CheckSubscriptionRequest {
public:
    void onResponse(Utils::StrSlice body) override
    {
        CheckSubscriptionRequest::onResponse(body);
        Journal::get().add("check answered");
    }
};

TEST_F(WebRequests, RestrictionCheckSendsCodeFiveToWindowOneOnlyForARestriction)
{
    storeIdentity();
    const tkd_wnd_Link link{onWindowRequest, nullptr, nullptr};
    onUi([&] { tkd_wnd_setLink(1, &link); });

    api->setFraudDetected("restricted");
    app->checkSubscription();
    ASSERT_TRUE(waitLine("request 5 0 0 restricted"));

    for (const char* status : {"Warning", "", "none", "warning "}) {
        SCOPED_TRACE(status);
        Journal::get().clear();
        api->setFraudDetected(status);
        makeRef<ObservedCheck>()->start();
        ASSERT_TRUE(waitLine("check answered"));
        onUi([] {}); // whatever the check posted to window 1 has run
        EXPECT_EQ(Journal::get().startingWith("request "), 0u);
    }
    Journal::get().clear();
    api->setFraudDetected("warning");
    makeRef<ObservedCheck>()->start();
    ASSERT_TRUE(waitLine("request 5 0 0 warning"));
    EXPECT_TRUE(UxTest::LogCapture::get().has(Log::WRN, "Fraud detected is [warning] for current subscription"));
    EXPECT_STREQ(makeRef<ObservedCheck>()->name, "CheckSubscription") << "its name in the request's log lines";
}

} // namespace
