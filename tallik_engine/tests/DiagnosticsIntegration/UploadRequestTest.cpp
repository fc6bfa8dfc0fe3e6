// One file as the body of a POST to the issue tracker's upload endpoint: chunks and progress, the
// announced length, a missing file, a refusal, and a file that shrinks while it is sent.
#include "DiagFixture.h"
#include "DiagTestUtil/DiagFiles.h"

#include "Auth/BaseHTTP.h"
#include "TKE/HTTPUploadRequest.h"

#include <atomic>
#include <future>

namespace fs = std::filesystem;
using DevService::Tracker::UploadKnob;

namespace {

// On success the error, code and stateAtError keep their defaults, so a state of -1 means that no
// failure was recorded.
struct Outcome {
    bool success = false;
    std::string error;
    int32_t code = 0;
    // The request's own state while the delegate hears the failure.
    int32_t stateAtError = -1;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
};

// Hands the result from the callbacks to the test thread through a promise: what is written before
// the promise is fulfilled is visible once wait() has seen it ready. Only the first final call is
// recorded.
class Delegate : public TKE::HTTPUploadRequest::HTTPRequestDelegate {
public:
    void onSuccess(TKE::HTTPUploadRequest*) override
    {
        if (!m_done) {
            m_outcome.success = true;
            finish();
        }
    }
    void onError(TKE::HTTPUploadRequest* request, const std::string& text, int32_t code) override
    {
        // Counted before the check, so a repeated failure shows up even though its text is not
        // recorded.
        ++errors;
        if (!m_done) {
            m_outcome.error = text;
            m_outcome.code = code;
            m_outcome.stateAtError = request->uploadState();
            finish();
        }
    }
    void onProgress(TKE::HTTPUploadRequest*, uint64_t sent, uint64_t total) override
    {
        m_outcome.progress.emplace_back(sent, total);
        // Runs inside the callback, before the next chunk is read, so a test can change the file
        // between two chunks.
        if (onChunk) onChunk();
    }
    Outcome wait()
    {
        // An expectation rather than an ASSERT, which cannot be used in a function that returns a
        // value. After a timeout the outcome is returned as it stands.
        EXPECT_EQ(m_future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return m_outcome;
    }
    std::function<void()> onChunk;
    std::atomic<int> errors{0};

private:
    // A promise can be fulfilled once and throws the second time; m_done keeps later calls away
    // from it.
    void finish()
    {
        m_done = true;
        m_promise.set_value();
    }
    Outcome m_outcome;
    bool m_done = false;
    // Must stay above m_future, whose initialiser uses it: members are initialised in the order of
    // declaration.
    std::promise<void> m_promise;
    std::future<void> m_future = m_promise.get_future();
};

struct UploadRequestTest : DiagTest::DiagFixture {
    void SetUp() override
    {
        DiagFixture::SetUp();
        loop.start();
    }
    void TearDown() override
    {
        // The loop ends before the base TearDown stops the server, so no request is still being
        // worked on when its peer goes.
        loop.stop(true);
        DiagFixture::TearDown();
    }
    Outcome upload(const fs::path& file, Delegate& delegate)
    {
        // The local pointer holds the request until the drain below is through. The delegate is
        // passed as a plain pointer and has to outlive the request.
        auto request = TKE::HTTPUploadRequest::Ptr::adopt(new TKE::HTTPUploadRequest(loop, file.string(), &delegate));
        request->setURL(tracker->baseUrl() + "/uploads.json");
        request->setPlugin(new Auth::BaseHTTP(tracker->settings().user, tracker->settings().key), true);
        request->start();
        Outcome outcome = delegate.wait();
        // The request's last steps run on the loop; let them finish before the delegate goes.
        TestUtil::drain(loop);
        return outcome;
    }
    fs::path file(const std::string& name) const { return fs::path(dir.path) / name; }

    ASIO::Processor loop{"UPLOADTEST"};
};

TEST_F(UploadRequestTest, AFileGoesInChunksWithItsProgress)
{
    // One byte more than a chunk of 32768, so the second chunk is the single 'z'. Progress is
    // cumulative: 32768 of 32769, then 32769 of 32769.
    std::string bytes(32769, 'a');
    bytes.back() = 'z';
    DiagTest::writeFile(file("f.bin"), bytes);
    Delegate delegate;
    Outcome outcome = upload(file("f.bin"), delegate);
    EXPECT_TRUE(outcome.success) << outcome.error;
    EXPECT_EQ(outcome.progress, (std::vector<std::pair<uint64_t, uint64_t>>{{32768, 32769}, {32769, 32769}}));
    auto uploads = tracker->uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].bytes, bytes);
}

TEST_F(UploadRequestTest, AnEmptyFileAnnouncesNoBytes)
{
    DiagTest::writeFile(file("empty.bin"), "");
    Delegate delegate;
    Outcome outcome = upload(file("empty.bin"), delegate);
    EXPECT_TRUE(outcome.success) << outcome.error;
    // With no bytes there is no chunk and so no progress call, yet the request succeeds and the
    // tracker records an empty upload.
    EXPECT_TRUE(outcome.progress.empty());
    ASSERT_EQ(tracker->uploads().size(), 1u);
    EXPECT_EQ(tracker->uploads()[0].bytes, "");
}

TEST_F(UploadRequestTest, AMissingFileFailsWithoutAConnectionAndOnce)
{
    Delegate delegate;
    // Built here rather than through upload(), because the test still needs the request after its
    // failure.
    auto request =
        TKE::HTTPUploadRequest::Ptr::adopt(new TKE::HTTPUploadRequest(loop, file("none.bin").string(), &delegate));
    request->setURL(tracker->baseUrl() + "/uploads.json");
    request->start();
    Outcome outcome = delegate.wait();
    EXPECT_EQ(outcome.error, "Failed to open file");
    EXPECT_EQ(outcome.code, -1);
    // The failure is told while the request is still opening; only then is it over.
    EXPECT_EQ(outcome.stateAtError, TKE::HTTPUploadRequest::Opening);
    ASSERT_TRUE(TestUtil::drain(loop));
    EXPECT_EQ(request->uploadState(), TKE::HTTPUploadRequest::UploadFailed);
    // Once failed, a second start does nothing.
    DiagTest::writeFile(file("none.bin"), "now there");
    request->start();
    ASSERT_TRUE(TestUtil::drain(loop));
    EXPECT_EQ(delegate.errors, 1);
    // Neither start reached the tracker, not even the second one, when the file existed.
    EXPECT_TRUE(tracker->requestLog().empty());
}

TEST_F(UploadRequestTest, ARefusalCarriesItsStatus)
{
    DiagTest::writeFile(file("f.bin"), "bytes");
    tracker->setNextUpload(UploadKnob::Refuse413AfterBody);
    Delegate delegate;
    Outcome outcome = upload(file("f.bin"), delegate);
    EXPECT_FALSE(outcome.success);
    // A refusal by the tracker gives its HTTP status, while failures of the local file give -1.
    EXPECT_EQ(outcome.code, 413);
    EXPECT_NE(outcome.error.find("413"), std::string::npos) << outcome.error;
}

TEST_F(UploadRequestTest, AFileThatShrinksFailsAtOnce)
{
    // Three full chunks, 98304 bytes. The first progress call cuts the file to 10 bytes, so the
    // next read, at offset 32768, finds nothing and the announced length can no longer be met.
    DiagTest::writeFile(file("f.bin"), std::string(3 * 32768, 'q'));
    Delegate delegate;
    delegate.onChunk = [this] { fs::resize_file(file("f.bin"), 10); };
    Outcome outcome = upload(file("f.bin"), delegate);
    EXPECT_EQ(outcome.error, "Failed to read file");
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.progress.size(), 1u);
    // The body broke off after one chunk, so the tracker must not record it as an upload.
    EXPECT_TRUE(tracker->uploads().empty());
}

} // namespace
