/*
 * Checks how an API request ends when it is cancelled in the queue, when the resolver that queues
 * it is reset, and when it is aborted directly. A recording subclass writes each ending into a log
 * that belongs to the test, and the log is compared after the network-side work has run.
 */
#include "ZAZ/UI/Session/Resolver.h"

#include "ClientSupport/ClientHarness.h"
#include "UCP/PKT/APIRequest.h"
#include "ZAZ/UI/Session/APIRequest.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using namespace ZAZ::UI;

namespace {

// An API request that records how it ended.
class RecordingApiRequest : public APIRequest {
public:
    RecordingApiRequest(NetClient* nc, std::vector<std::string>& log, const char* tag)
        : APIRequest("TestAPIRequest", nc, new UCP::PKT::APIRequest(1, 0)), m_log(log), m_tag(tag)
    {}
    void onCompleted(int32_t code, const std::string&) override
    {
        m_log.push_back(std::string(m_tag) + " completed " + std::to_string(code));
    }
    void onError(ZAZ::ProgressStatus* result) override
    {
        m_log.push_back(std::string(m_tag) + " error " + std::to_string(result ? result->errorCode : 0));
    }

private:
    std::vector<std::string>& m_log;
    const char* m_tag;
};

class ApiRequestQueueTest : public ClientFixture {};

TEST_F(ApiRequestQueueTest, QueuedUntilSessionReadyCancelledOrAbortedOnLoss)
{
    std::vector<std::string> log;
    w.io.run([&] {
        Resolver* r = nc->mainResolver();
        auto* a = new RecordingApiRequest(nc, log, "a");
        auto* b = new RecordingApiRequest(nc, log, "b");
        r->queueRequest(a);
        r->queueRequest(b);
        r->cancelRequest(a);
        r->cancelRequest(a); // not queued any more: logged only
        // The creator's reference is given up only here, so the pointer stays valid through both
        // cancels.
        a->release();
        // Only b is still queued, so the reset ends b alone, through onError with 65540. The
        // cancelled a has already ended through onCompleted with 2.
        r->reset();
        b->release();
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a completed 2", "b error 65540"}));
}

TEST_F(ApiRequestQueueTest, AbortCompletesThroughTheErrorPathAsCommandAborted)
{
    std::vector<std::string> log;
    w.io.run([&] {
        auto* a = new RecordingApiRequest(nc, log, "a");
        a->abort();
        a->release();
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a error 65540"}));
}

} // namespace
