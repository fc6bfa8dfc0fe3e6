/*
 * Runs the captcha flow on a hand-moved clock and a scripted transport: a start request brings a
 * web page to open, then a status request goes out every five seconds until an answer, a failure
 * or a cancel ends the flow. Request 0 is the start and request n is the n-th poll, which is how
 * the tests index their answers. Each flow reports once through its callback, and the fixture
 * collects those reports. Time passes only through clock().advance, so the polls are counted
 * exactly.
 */
#include "ServiceFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Utils/CaptchaManager.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QFontMetrics>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace Tallik::Utils;
using Tallik::Widgets::TallikProgressDialog;

namespace {

// What one callback delivered. The pairs tell the three endings apart: a text with false is
// solved, nullopt with true is failed, nullopt with false is cancelled. The defaulted comparison
// lets whole result vectors be compared.
struct Result {
    std::optional<QString> answer;
    bool failed;
    bool operator==(const Result&) const = default;
};

class CaptchaManagerTest : public Services::ServiceFixture {
protected:
    CaptchaManager& manager() { return CaptchaManager::shared(ctx()); }
    // The callback writes into the fixture's results, so its size also shows how many times a flow
    // reported.
    CaptchaManager::Callback record()
    {
        return [this](const std::optional<QString>& a, bool f) { results.push_back({a, f}); };
    }
    void answer(size_t i, const std::string& body) { http().sent.at(i)->answer(200, body); }
    void started(const char* url = "https://captcha.test/s1")
    {
        // A fatal assertion returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(manager().passCaptchaWith(record()));
        http().sent.back()->answer(200, std::string(R"({"retcode":0,"captcha_session":{"id":"s1","url":")") + url +
                                            R"("}})");
    }
    // A session without a response text, which a poll reads as "not solved yet". The same body as
    // a start answer fails the flow, because it carries no page.
    static constexpr const char* kPending = R"({"retcode":0,"captcha_session":{"id":"s1"}})";
    size_t opened() const { return TKDFake::Core::instance().count("tkd_openUrl"); }

    std::vector<Result> results;
};

} // namespace

TEST_F(CaptchaManagerTest, PollsEveryFiveSecondsUntilTheAnswer)
{
    started();
    EXPECT_EQ(opened(), 1u);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    // 4999 ms after the last tick nothing may go out, and one more millisecond completes the
    // interval. In round 1 the count goes from 1, the start, to 2.
    for (size_t poll = 1; poll <= 2; ++poll) {
        clock().advance(4999);
        EXPECT_EQ(http().sent.size(), poll);
        clock().advance(1);
        ASSERT_EQ(http().sent.size(), poll + 1);
        EXPECT_TRUE(http().sent.back()->request.url.endsWith("captcha_sessions/s1"));
        answer(poll, kPending);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    }
    clock().advance(5000);
    // Index 3 is the third poll, after two pending ones.
    answer(3, R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"R1"}})");
    EXPECT_EQ(results, (std::vector<Result>{{"R1", false}}));
    EXPECT_FALSE(manager().isRunning());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // Four more intervals pass without a request, so the count stays at 4: the start and three
    // polls.
    clock().advance(20000);
    EXPECT_EQ(http().sent.size(), 4u);
}

TEST_F(CaptchaManagerTest, ThePageOpensAsSentThroughTheNativeOpenerWithoutALogLine)
{
    // The escaped slash and the ampersand would show any re-encoding on the way to the native
    // opener.
    started("https://captcha.test/s1?session=a%2Fb&lang=en");
    ASSERT_EQ(opened(), 1u);
    // The fake records a text argument quoted.
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_openUrl")->args.at(0),
              "\"https://captcha.test/s1?session=a%2Fb&lang=en\"");
    EXPECT_EQ(allLogs().find("Try open url"), std::string::npos) << allLogs();
}

TEST_F(CaptchaManagerTest, SecondStartIsRefusedAndTheFirstCallbackHears)
{
    started();
    int second = 0;
    // The refused callback is dropped, not queued: the counter stays 0 even after the running flow
    // ends.
    EXPECT_FALSE(manager().passCaptchaWith([&](const auto&, bool) { ++second; }));
    clock().advance(5000);
    answer(1, R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"R"}})");
    EXPECT_EQ(results, (std::vector<Result>{{"R", false}}));
    EXPECT_EQ(second, 0);
}

TEST_F(CaptchaManagerTest, StartWithoutAWebPageFailsAndOpensNothing)
{
    // Three starts that give no page to open: no address, a service error, and an address that is
    // a local file. A new start is accepted in each round only because the failed one before it
    // has ended.
    for (const char* body : {R"({"retcode":0,"captcha_session":{"id":"s1"}})", R"({"retcode":3})",
                             R"({"retcode":0,"captcha_session":{"id":"s1","url":"file:///etc/passwd"}})"}) {
        results.clear();
        ASSERT_TRUE(manager().passCaptchaWith(record()));
        http().sent.back()->answer(200, body);
        EXPECT_EQ(results, (std::vector<Result>{{std::nullopt, true}})) << body;
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
        EXPECT_FALSE(manager().isRunning());
    }
    EXPECT_EQ(opened(), 0u);
}

TEST_F(CaptchaManagerTest, FailedPollEndsTheFlow)
{
    started();
    clock().advance(5000);
    answer(1, kPending);
    clock().advance(5000);
    // Index 2 is the second poll. A transport failure there ends the flow as failed, and two more
    // intervals bring no further request.
    http().sent.at(2)->refuse();
    EXPECT_EQ(results, (std::vector<Result>{{std::nullopt, true}}));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    clock().advance(10000);
    EXPECT_EQ(http().sent.size(), 3u);
}

TEST_F(CaptchaManagerTest, CancelWhilePollingStopsAndDropsTheLateAnswer)
{
    started();
    clock().advance(5000);
    ASSERT_EQ(http().sent.size(), 2u);
    // Cancelled with poll 1 still unanswered. The callback runs within cancel and reports neither
    // text nor failure.
    manager().cancel();
    EXPECT_EQ(results, (std::vector<Result>{{std::nullopt, false}}));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The late answer even holds a solution, yet it must not produce a second report.
    answer(1, R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"late"}})");
    clock().advance(10000);
    EXPECT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(results.size(), 1u) << "one callback per flow";
}

TEST_F(CaptchaManagerTest, CancelWhileStartingOpensNoBrowserLater)
{
    ASSERT_TRUE(manager().passCaptchaWith(record()));
    manager().cancel();
    // The start's answer arrives after the cancel with a valid page, and the page must stay
    // closed.
    answer(0, R"({"retcode":0,"captcha_session":{"id":"s1","url":"https://captcha.test/s1"}})");
    EXPECT_EQ(opened(), 0u);
    clock().advance(10000);
    EXPECT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(results, (std::vector<Result>{{std::nullopt, false}}));

    // A new flow is not disturbed by the old one's answers.
    started();
    // The one result is still the cancel of the first flow; the second has reported nothing so
    // far.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(CaptchaManagerTest, EveryTickAsksEvenWhileAnEarlierStatusRequestIsOut)
{
    started();
    // Two ticks pass with no answer between them, so polls 1 and 2 are both out.
    clock().advance(5000);
    clock().advance(5000);
    EXPECT_EQ(http().sent.size(), 3u) << "the second tick does not wait for the first answer";
    EXPECT_TRUE(manager().isPolling());
    answer(1, kPending);
    EXPECT_TRUE(manager().isPolling()) << "the second request is still out";
    // The answer of the second poll solves the captcha, and with no request left out isPolling
    // turns false.
    answer(2, R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"tok"}})");
    EXPECT_EQ(results, (std::vector<Result>{{QString("tok"), false}}));
    EXPECT_FALSE(manager().isPolling());
}

TEST_F(CaptchaManagerTest, TheWaitSaysWhatToDoAndItsCancelEndsTheFlow)
{
    // The caption is measured with its own font further down, so the test first makes sure that
    // the fonts are there.
    EXPECT_TRUE(Tallik::Style::AssetStore::of(ctx()).fontsRegistered());
    QWidget root;
    root.resize(800, 600);
    // Set before the flow starts and cleared on the last line, because root is a local widget and
    // the context must not keep its address.
    Tallik::Widgets::OverlayRoot::set(ctx(), &root);
    root.show();
    started();
    TallikProgressDialog* dialog = TallikProgressDialog::current(ctx());
    ASSERT_NE(dialog, nullptr);
    auto* caption = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(dialog, "progressCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->shownLines().join(" "), "Complete captcha in web browser");
    // Checks each wrapped line against the label's width, since a line that is too wide would be
    // faded at its end.
    for (const QString& line : caption->shownLines())
        EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(line), caption->width())
            << "not faded: " << line.toStdString();
    ASSERT_NE(dialog->cancelButton(), nullptr);
    UiSupport::UiFixture::grab(root, "captcha_wait");
    clock().advance(5000);
    ASSERT_EQ(http().sent.size(), 2u);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(results, (std::vector<Result>{{std::nullopt, false}}));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_FALSE(manager().isRunning());
    clock().advance(10000);
    EXPECT_EQ(http().sent.size(), 2u) << "no poll after Cancel";
    // Carries out the pending deleteLater calls while root still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}
