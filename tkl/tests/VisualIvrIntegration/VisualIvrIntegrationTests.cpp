// The visual call flow of a running call against the local service over TLS: the scripted steps
// of a call as the poller and the commands meet them.
#include "DevService/WebApi/IvrCallRoutes.h"
#include "DevService/WebApi/Module.h"
#include "RestSupport/DevServiceRuns.h"
#include "TKD/ManualScheduler.h"
#include "TKL/Ivr/TSRVisualIvrCommand.h"
#include "TKL/Ivr/TSRVisualIvrSetPayment.h"
#include "TKL/Ivr/VisualIvr.h"
#include "TKL/Ivr/VisualIvrPoller.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TKL;
using namespace TKL::Ivr;
using DevService::WebApi::IvrCallRoutes;

namespace {

// Joins real requests to the local service with a clock that moves only by hand: the tests decide
// when a poll is due, then wait for its actual answer.
class VisualIvrIntegrationTest : public RestSupport::DevServiceRuns {
protected:
    void SetUp() override
    {
        // Has to come first, because module and base are used right below.
        DevServiceRest::SetUp();
        account = module->demoSubscriptionId();
        token = QString::fromStdString(module->issueTokens(account).accessToken);
        host = VisualIvr::hostBase(base);
    }
    TallikWsServerRequest::TokenSource tokens()
    {
        // Reads the member at each call, so a request gets the token held at that moment and not
        // the one from when the source was made.
        return [this] { return token; };
    }
    // The cast is unchecked and relies on the context having been built with a manual scheduler.
    TKD::ManualScheduler& clock() { return static_cast<TKD::ManualScheduler&>(ctx->scheduler()); }
    // One tick of the poll and its answer (the previous poll has ended).
    void pollOnce()
    {
        // This is a reference to the shared response that each menu answer overwrites. The marker
        // serial is used by no step here and differs from the placeholder's "0", so even an answer
        // equal to the previous one is noticed.
        IvrResponse& last = ctx->single<VisualIvr>().lastResponse;
        last.serial = "pending";
        clock().advance(VisualIvrPoller::kPollMs);
        EXPECT_TRUE(waitFor([&] { return last.serial != "pending"; })) << "no poll answered";
    }
    // Counts only the GET lines of call 901, so commands posted to the call are left out and the
    // tests have to use that id.
    long polls() const
    {
        const auto log = module->requestLog();
        return std::count(log.begin(), log.end(), std::string("GET /ivr/api/calls/901"));
    }

    QString token;
    QString host;
    int64_t account = 0;
};

// Support is listed before Sales, so finding Sales as the first action shows that the keys were
// sorted.
const char* kMenu = R"({"type":"ivr","detached":true,"serial":"s2","session":{},"chain":[{"act":"ivr"}],"view":{},
    "config":{"extensions":{"2":{"type":"dial","name":"Support"},"1":{"type":"dial","name":"Sales"}}}})";
const char* kSay = R"({"type":"say","detached":false,"serial":"s3","session":{},"chain":[{"act":"ivr"},{"act":"say"}],
    "view":{},"config":{"message":{"prefer":"text","text":"Connecting you"}}})";

} // namespace

TEST_F(VisualIvrIntegrationTest, InitThenMenuThenCommandThenAttachedStepStopsThePoll)
{
    // As the polls below show, a count of 1 serves the step for one poll and then moves on, while
    // 0 keeps it until a command moves the call.
    IvrCallRoutes::setSteps(*module, "901", account, {{R"({"type":"init"})", 1}, {kMenu, 0}, {kSay, 0}});
    std::vector<IvrResponse> shown;
    VisualIvrPoller poller(*ctx, tokens(), host, [&](const IvrResponse& r) { shown.push_back(r); });
    poller.setCallId("901");

    pollOnce();
    EXPECT_TRUE(ctx->single<VisualIvr>().lastResponse.isPlaceholder);
    EXPECT_TRUE(shown.empty()) << "init is the placeholder";

    pollOnce();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].actions.size(), 2u);
    EXPECT_EQ(shown[0].actions[0].name, "Sales");
    EXPECT_TRUE(shown[0].isRootMenu);
    pollOnce();
    // The same menu came twice and was shown twice: the poller does not compare a response with
    // the one before.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(poller.isPolling()) << "the menu stays detached";

    // A stale serial is refused; the current one moves the call on.
    auto stale =
        run(std::make_shared<TSRVisualIvrCommand>(*ctx, tokens(), IvrActionItem{"s1", "1", "dial", ""}, host, "901"));
    // run gives back the failure, if any, so an empty value means success.
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->code, 6);
    // The action still carries serial s2 from the menu it was read from, which is the current
    // step, so the service accepts it.
    EXPECT_FALSE(run(std::make_shared<TSRVisualIvrCommand>(*ctx, tokens(), shown[0].actions[0], host, "901")));

    pollOnce();
    EXPECT_FALSE(poller.isPolling()) << "an attached step ends the poll";
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown.back().isSay());
    ASSERT_TRUE(shown.back().message);
    EXPECT_EQ(shown.back().message->text, "Connecting you");
    // One init, two menus and one say make four.
    EXPECT_EQ(polls(), 4);
    const long seen = polls();
    clock().advance(3000);
    // Lets a request that was wrongly started reach the service before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(polls(), seen);
}

TEST_F(VisualIvrIntegrationTest, ARefusedPaymentReportsTheServiceError)
{
    const char* charge = R"({"type":"charge","detached":true,"serial":"p1","session":{"amount":"12.5"},
        "chain":[{"act":"charge"}],"view":{},"config":{}})";
    // The third value makes the service refuse the payment, and it comes back as the error's code.
    IvrCallRoutes::Step refusing{charge, 0, 12};
    IvrCallRoutes::setSteps(*module, "901", account, {refusing});
    auto refused = run(std::make_shared<TSRVisualIvrSetPayment>(*ctx, tokens(), 1250, host, "901", "Dinner", "p1"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->type, 4);
    EXPECT_EQ(refused->code, 12);

    // Sets the script anew without the refusal, so the same amount and serial now go through.
    IvrCallRoutes::setSteps(*module, "901", account, {{charge, 0}});
    auto paid = std::make_shared<TSRVisualIvrSetPayment>(*ctx, tokens(), 1250, host, "901", "Dinner", "p1");
    EXPECT_FALSE(run(paid));
    EXPECT_TRUE(std::any_cast<bool>(paid->result()));
}

TEST_F(VisualIvrIntegrationTest, AnotherAccountDoesNotSeeTheCall)
{
    IvrCallRoutes::setSteps(*module, "901", account, {{kMenu, 0}});
    const int64_t other = module->createAccount("+15550199", "Eve");
    const QString otherToken = QString::fromStdString(module->issueTokens(other).accessToken);
    // Serial and digits fit the current menu, so only the account can cause the refusal; a stale
    // serial would have given code 6.
    auto command = std::make_shared<TSRVisualIvrCommand>(
        *ctx, [otherToken] { return otherToken; }, IvrActionItem{"s2", "1", "dial", ""}, host, "901");
    auto failure = run(command);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 1);
}
