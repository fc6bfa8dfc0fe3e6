// The problem reporter's flow with stand-in attachments on a loop the test runs: uploads in the
// order they finish, attachments that start nothing, refusals while a report runs, late outcomes,
// and the reporter that is not configured. Every report ends in exactly one result.
#include "TKE/ReportProblem/Reporter.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Application.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

using TestUtil::LogCapture;

namespace {

class StandIn : public TKE::ReportProblem::Attachment {
public:
    explicit StandIn(bool starts) : m_starts(starts) {}
    bool upload() override
    {
        ++uploads;
        return m_starts;
    }
    int uploads = 0;

private:
    bool m_starts;
};

// Keeps the issue body instead of sending it.
class Capturing : public TKE::ReportProblem::Reporter {
public:
    explicit Capturing(ASIO::EventLoop* loop) : Reporter(loop) {}
    void sendReport(TKE::ReportProblem::ReportRequest::Ptr& request, bool) override
    {
        // The base builds the request but is passed false whatever the caller gave. It takes the
        // pointer by reference and may leave it empty, hence the check before the body is read.
        Reporter::sendReport(request, false);
        if (request) bodies.push_back(request->getBody());
    }
    std::vector<std::string> bodies;
};

struct ReporterTest : ::testing::Test {
    void SetUp() override
    {
        // The running flag belongs to the process, so an earlier test could have left it changed.
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        reporter.configure({"https://tracker.test", "tk", "k3yk3yk3y0", ""});
        reporter.deliverHook = [this](const std::string& text) { results.push_back(text); };
    }
    void run() { TestSupport::drain(loop.ioContext()); }
    RefObj::Ptr<StandIn> add(bool starts)
    {
        auto a = makeRef<StandIn>(starts);
        reporter.addAttachment(a);
        return a;
    }
    // The "uploads" array of the n-th issue body.
    std::string uploadsOf(size_t n) const
    {
        const std::string& body = reporter.bodies.at(n);
        size_t at = body.find("\"uploads\":");
        // Skips the 10 characters of the key with its colon and drops the last two characters of
        // the body, which follow the array. This holds only while "uploads" is the last member.
        return at == std::string::npos ? std::string() : body.substr(at + 10, body.size() - at - 12);
    }

    // Declared before the reporter, which keeps a pointer to it and is therefore destroyed first.
    ASIO::EventLoop loop{false};
    Capturing reporter{&loop};
    std::vector<std::string> results;
};

TEST_F(ReporterTest, UploadsStandInTheOrderTheyFinished)
{
    auto a = add(true);
    auto b = add(true);
    reporter.report("c", "t");
    run();
    EXPECT_EQ(a->uploads, 1);
    EXPECT_EQ(b->uploads, 1);
    EXPECT_EQ(a->url, "https://tracker.test/uploads.json");
    // The second attachment finishes first. One upload is still open, so no issue may go out yet;
    // the first one's token then completes the pair and lands behind it.
    reporter.onAttachmentUploaded(b.get(), "tb");
    EXPECT_TRUE(reporter.bodies.empty());
    reporter.onAttachmentUploaded(a.get(), "ta");
    ASSERT_EQ(reporter.bodies.size(), 1u);
    EXPECT_EQ(uploadsOf(0), R"([{"token":"tb","content_type":"application/octet-stream"},)"
                            R"({"token":"ta","content_type":"application/octet-stream"}])");
}

TEST_F(ReporterTest, AnAttachmentThatStartsNothingLeavesTheCount)
{
    add(false);
    auto b = add(true);
    reporter.report("c", "t");
    run();
    // Two were added and one refused to start, so the count drops to 1 and the other upload alone
    // completes the report.
    EXPECT_EQ(reporter.attachmentCount(), 1u);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "the issue goes without it"));
    reporter.onAttachmentUploaded(b.get(), "tb");
    ASSERT_EQ(reporter.bodies.size(), 1u);
    EXPECT_EQ(uploadsOf(0), R"([{"token":"tb","content_type":"application/octet-stream"}])");
}

TEST_F(ReporterTest, WithoutStartedUploadsTheIssueGoesAtOnce)
{
    // With no upload started there will be no outcome to wait for, so draining the loop must be
    // enough to send the issue.
    add(false);
    add(false);
    reporter.report("c", "t");
    run();
    ASSERT_EQ(reporter.bodies.size(), 1u);
    EXPECT_EQ(uploadsOf(0), "[]");
}

TEST_F(ReporterTest, ASecondReportAndALateAttachmentAreRefused)
{
    auto a = add(true);
    reporter.report("c", "first");
    run();
    auto late = add(true);
    // The refusal must leave the first report as it was: its attachment stays counted, the late
    // one is never started, and processing goes on.
    reporter.report("c", "second");
    run();
    EXPECT_EQ(results, std::vector<std::string>{"Couldn't send a report. Problem report is already processing"});
    EXPECT_EQ(late->uploads, 0);
    EXPECT_EQ(reporter.attachmentCount(), 1u);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT,
                                      "Couldn't attach a new attachment. Problem report is already processing"));
    EXPECT_TRUE(reporter.isProcessing());
}

TEST_F(ReporterTest, AFailureEndsTheReportAndLateOutcomesChangeNothing)
{
    auto a = add(true);
    auto b = add(true);
    reporter.report("c", "t");
    run();
    reporter.onAttachmentFailed(a.get(), "Bad HTTP response status 413 [Request Entity Too Large]", 413);
    // The other upload was still under way when the report failed. The test's own references keep
    // both attachments alive after the reporter has emptied its list.
    reporter.onAttachmentUploaded(b.get(), "tb");
    reporter.onAttachmentFailed(b.get(), "late", -1);
    run();
    // Exactly one result: the late success and the late failure add neither a second text nor an
    // issue.
    EXPECT_EQ(results, std::vector<std::string>{"Bad HTTP response status 413 [Request Entity Too Large]"});
    EXPECT_TRUE(reporter.bodies.empty());
    EXPECT_FALSE(reporter.isProcessing());
    EXPECT_EQ(reporter.attachmentCount(), 0u);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Attachment upload error: Bad HTTP response status 413"));

    // The next report starts from an empty list.
    reporter.report("c", "again");
    run();
    ASSERT_EQ(reporter.bodies.size(), 1u);
    EXPECT_EQ(uploadsOf(0), "[]");
}

TEST_F(ReporterTest, WithoutTrackerSettingsEveryReportIsAnsweredAtOnce)
{
    reporter.configure({"https://tracker.test", "tk", "", ""});
    add(true);
    reporter.report("c", "t");
    // Checked before the loop runs, as the empty third setting makes report() answer directly. The
    // attachment list is checked only after the drain.
    EXPECT_EQ(results, std::vector<std::string>{"Problem reporting is not configured"});
    run();
    EXPECT_EQ(reporter.attachmentCount(), 0u);
    EXPECT_TRUE(reporter.bodies.empty());
}

} // namespace
