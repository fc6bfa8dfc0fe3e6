/*
 * Checks the payment requests and the file download: what they send, and how the answer turns into
 * result(). run() clears the last failure and starts a request; the test then gives the answer,
 * after which either failure is set or result() holds a std::any of the request's own type. A cast
 * to another type would throw, so the casts check that type as well.
 */
#include "RestSupport/RestFixture.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TKL/TSRDownloadFile.h"

#include <any>

using namespace TKL;
using namespace TKL::Stripe;

namespace {

class StripeRequestTest : public RestSupport::RestFixture {
protected:
    const QString base = "https://api.test/v4";
    TallikWsServerRequest::TokenSource token = [] { return QString("tok"); };
    std::optional<TSRError> failure;
    int successes = 0;
    void run(const std::shared_ptr<TallikServerRequest>& r)
    {
        // A request can be run twice, so the failure of an earlier run must not be taken for this
        // one's.
        failure.reset();
        r->start([this](TallikServerRequest&) { ++successes; },
                 [this](TallikServerRequest&, const TSRError& e) { failure = e; });
    }
};

} // namespace

TEST_F(StripeRequestTest, BankStatusDefaultsAndEquality)
{
    // A missing and a null field give the same defaults. "onboarding" counts as uncompleted even
    // while active is true, so active alone does not settle it.
    struct Case {
        std::string body;
        QString status;
        bool active;
        bool uncompleted;
    } cases[] = {
        {R"({"retcode":0})", "not_connected", false, false},
        {R"({"retcode":0,"status":null,"active":null})", "not_connected", false, false},
        {R"({"retcode":0,"status":"onboarding","active":true})", "onboarding", true, true},
        {R"({"retcode":0,"status":"requirements_errors"})", "requirements_errors", false, true},
    };
    for (const Case& c : cases) {
        auto r = std::make_shared<TSRStripeGetBankStatus>(ctx(), token, base, 4242);
        run(r);
        EXPECT_EQ(http().sent.back()->request.url,
                  "https://api.test/v4/tallik/stripe/connect/account_status?subscription_id=4242");
        http().sent.back()->answer(200, c.body);
        ASSERT_FALSE(failure.has_value()) << c.body;
        const auto s = std::any_cast<TSRStripeBankStatus>(r->result());
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.active, c.active);
        EXPECT_EQ(s.isUncompleted(), c.uncompleted);
    }
    TSRStripeBankStatus a, b;
    EXPECT_TRUE(a.equals(&b));
    b.active = true;
    EXPECT_FALSE(a.equals(&b));
    EXPECT_FALSE(a.equals(nullptr));

    auto bad = std::make_shared<TSRStripeGetBankStatus>(ctx(), token, base, 1);
    run(bad);
    // A field of the wrong type is not defaulted like a null one: the string "yes" makes the whole
    // answer an unexpected one.
    http().sent.back()->answer(200, R"({"retcode":0,"active":"yes"})");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 4);
    EXPECT_EQ(failure->code, 100);
}

TEST_F(StripeRequestTest, AccountLinkNeedsItsAddress)
{
    auto r = std::make_shared<TSRStripeGetAccountUrl>(ctx(), token, base);
    run(r);
    EXPECT_EQ(http().sent.back()->request.method, "POST");
    http().sent.back()->answer(200, R"({"retcode":0,"url":"https://connect.test/a"})");
    EXPECT_EQ(std::any_cast<QString>(r->result()), "https://connect.test/a");
    run(r);
    // retcode 0 is not enough here: without url there is no result to give, so the run ends as a
    // failure.
    http().sent.back()->answer(200, R"({"retcode":0})");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->mess.value_or(""), "Unexpected server response");
}

TEST_F(StripeRequestTest, SendMoneyCarriesReceiverPersonaAndOnlyAmountAndDescription)
{
    // The persona id is above 2^53. As a double it would be rounded to a multiple of 16, ending in
    // 984 and not 979, so the exact header below shows that it stays an integer.
    auto r = std::make_shared<TSRStripeSendMoney>(ctx(), token, base, 1250, "Lunch", 77, 72057594037927979ull);
    run(r);
    auto& s = *http().sent.back();
    EXPECT_EQ(s.request.url, "https://api.test/v4/tallik/stripe/connect/checkout?subscription_id=77");
    EXPECT_EQ(s.header("X-Persona-Id"), "72057594037927979");
    EXPECT_EQ(s.header("Content-Type"), "application/json");
    EXPECT_EQ(s.request.body, R"({"amount":1250,"description":"Lunch"})");
    s.answer(200, R"({"retcode":0,"stripe_account":"acct","client_secret":null})");
    ASSERT_FALSE(failure.has_value());
    // url may be missing here, unlike in the account link.
    EXPECT_FALSE(std::any_cast<TSRStripeSendMoneyData>(r->result()).url.has_value());
}

TEST_F(StripeRequestTest, DeleteAndDownload)
{
    auto del = std::make_shared<TSRStripeDeleteBank>(ctx(), token, base);
    run(del);
    EXPECT_EQ(http().sent.back()->request.method, "DELETE");
    http().sent.back()->answer(200, R"({"retcode":0})");
    EXPECT_TRUE(std::any_cast<bool>(del->result()));

    auto dl = std::make_shared<TSRDownloadFile>(ctx(), "https://files.test/map.png");
    run(dl);
    // The download is given no token source and sends no headers, so the token does not reach the
    // file's server.
    EXPECT_TRUE(http().sent.back()->request.headers.empty());
    // The length 6 is given because the data holds a zero byte, at which a plain C string would
    // end after 4.
    http().sent.back()->answer(200, std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(std::any_cast<QByteArray>(dl->result()), QByteArray("\x89PNG\0\1", 6));
    run(dl);
    http().sent.back()->answer(404, "nope", {}, "Not Found");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 3);
    EXPECT_EQ(failure->code, 404);
}
