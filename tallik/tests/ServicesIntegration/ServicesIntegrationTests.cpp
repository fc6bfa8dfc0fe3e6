// The block list and the captcha flow against the local service over verified TLS.
#include "DevService/WebApi/UiRoutes.h"
#include "RestSupport/DevServiceRest.h"
#include "TKD/ManualScheduler.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Utils/CaptchaManager.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/AccessToken.h"

#include <optional>

using namespace Tallik::Utils;
using Contact = BlockList::Contact;

namespace {

// Fixture with an account and a valid token on the local service. The network is real, so the
// tests wait with waitFor, while timers run on a manual clock and fire when a test advances it.
class ServicesIntegration : public RestSupport::DevServiceRest {
protected:
    void SetUp() override
    {
        // The base has to run first, because it makes the module and the context used below.
        DevServiceRest::SetUp();
        userId = module->createAccount("+15550111", "Ann");
        token = QString::fromStdString(module->issueTokens(userId).accessToken);
        // The token is read through the fixture at each request, so a test could change the member
        // later.
        ctx->single<TallikRest::AccessTokenSource>().read = [this] { return token; };
    }
    // The reference cast throws std::bad_cast if the context has another kind of scheduler.
    TKD::ManualScheduler& clock() { return dynamic_cast<TKD::ManualScheduler&>(ctx->scheduler()); }
    // Counts the status requests that reached the service, which is its view of the polling and
    // not the client's. The GET condition leaves out requests of other methods.
    size_t polls()
    {
        size_t n = 0;
        for (const auto& r : module->ui().requests())
            if (r.method == "GET" && r.target.find("captcha_sessions/") != std::string::npos) ++n;
        return n;
    }

    int64_t userId = 0;
    QString token;
};

} // namespace

TEST_F(ServicesIntegration, BlockANumberFindItUnderItsDigitsAndUnblock)
{
    BlockList& list = BlockList::of(*ctx);
    bool done = false;
    // done is set after the reload that follows the block, so the contact is already listed when
    // the wait ends.
    list.block({}, {"+15550199"}, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(list.contacts().size(), 1u);
    const uint64_t key = 15550199ull | (uint64_t(1) << 56);
    EXPECT_EQ(TKD::Zaz::ZazUser::makePstnUID("+15550199"), key);
    const Contact* found = list.findBlockedByUserId(key);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(*ctx));

    // unblockContact takes no callback here, so the test waits for the local list to become empty.
    list.unblockContact(found->id);
    ASSERT_TRUE(waitFor([&] { return list.contacts().empty(); }));
    EXPECT_EQ(list.findBlockedByUserId(key), nullptr);

    done = false;
    // The local removal says nothing about the service. A fresh load shows that the contact is
    // gone there as well.
    list.loadBlockedContacts([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(list.contacts().empty()) << "the service unblocked it too";
}

TEST_F(ServicesIntegration, CaptchaSolvedAfterThreePollsThenCancelled)
{
    CaptchaManager& captcha = CaptchaManager::shared(*ctx);
    std::optional<std::pair<std::optional<QString>, bool>> result;
    ASSERT_TRUE(captcha.passCaptchaWith([&](const std::optional<QString>& a, bool f) { result = {a, f}; }));
    // The page opens when the start request has been answered. Moving the clock before that would
    // not bring a poll.
    ASSERT_TRUE(waitFor([&] { return TKDFake::Core::instance().count("tkd_openUrl") == 1; }));
    for (size_t poll = 1; poll <= 3; ++poll) {
        // One tick sends one poll, and the wait for its answer keeps the next tick from sending a
        // second one beside it.
        clock().advance(CaptchaManager::kPollMs);
        EXPECT_TRUE(captcha.isPolling());
        ASSERT_TRUE(waitFor([&] { return !captcha.isPolling(); })) << poll;
        // Polls 1 and 2 are answered as pending; the third brings the solution.
        EXPECT_EQ(result.has_value(), poll == 3) << poll;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(polls(), 3u);
    EXPECT_TRUE(result->first.has_value());
    EXPECT_FALSE(result->second);

    // Cleared so that the second flow's report cannot be mistaken for the first one's. The
    // counters go on: the second page is openUrl call 2 and the next poll is number 4.
    result.reset();
    ASSERT_TRUE(captcha.passCaptchaWith([&](const std::optional<QString>& a, bool f) { result = {a, f}; }));
    ASSERT_TRUE(waitFor([&] { return TKDFake::Core::instance().count("tkd_openUrl") == 2; }));
    clock().advance(CaptchaManager::kPollMs);
    ASSERT_TRUE(waitFor([&] { return polls() == 4; })); // the poll that is out when cancelled
    captcha.cancel();
    // No wait is needed, because cancel calls back before it returns.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::make_pair(std::optional<QString>(), false));
    EXPECT_FALSE(captcha.isRunning());
    // Three intervals, each of which would have sent a poll had the timer survived the cancel.
    clock().advance(3 * CaptchaManager::kPollMs);
    EXPECT_FALSE(captcha.isPolling()) << "no poll after cancel";
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(*ctx));
}
