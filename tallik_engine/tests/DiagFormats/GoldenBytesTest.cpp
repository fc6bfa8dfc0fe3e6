// The issue body and the event documents byte for byte, as written by hand from their formats.
#include "TKE/EventTracker/EventArray.h"
#include "TKE/EventTracker/InitiationEvent.h"
#include "TKE/EventTracker/Tracker.h"
#include "TKE/ReportProblem/Report.h"

#include <gtest/gtest.h>

namespace {

// The opening brace is placed by hand and the builder appends to the same string, so it must be
// closed before body is returned.
std::string issueBody(const TKE::ReportProblem::Report& report)
{
    std::string body = "{";
    JSON::ObjectBuilder root(body);
    report.write(root);
    root.close();
    return body;
}

TEST(GoldenBytes, AnIssueWithoutUploads)
{
    TKE::ReportProblem::Report report("Ann \"A\" <a@x.test>", "line one\nline\ttwo\x01", "", Utils::Version(6, 2, 17),
                                      Utils::Version(10, 0, 19045));
    // In raw strings a backslash is a literal byte, so \r\n here is four characters of JSON text.
    // The description's own separators are \r\n, while the newline typed by the user stays a plain
    // \n.
    EXPECT_EQ(issueBody(report),
              R"({"issue":{"subject":"User report: Tallik 6.2.17 win-10.0.19045",)"
              R"("description":"Contact: Ann \"A\" <a@x.test>\r\nInstallation ID: \r\nline one\nline\ttwo\u0001",)"
              R"("tracker_id":1,"status_id":1,"assigned_to_id":6,"priority_id":2,"project_id":1,"uploads":[]}})");
}

TEST(GoldenBytes, AnIssueWithTwoUploadsAndAnInstallationId)
{
    // An empty contact and an all-zero system version are still written, as "Contact: " and
    // "win-0.0.0".
    TKE::ReportProblem::Report report("", "x", "inst-7", Utils::Version(1, 0, 0), Utils::Version(0, 0, 0));
    report.uploads.push_back({"9.ab", "Logs.zip", "application/octet-stream"});
    // An empty content type drops its key from the upload altogether, where the first upload has
    // it.
    report.uploads.push_back({"3.cd", "shot.png", ""});
    EXPECT_EQ(issueBody(report),
              R"({"issue":{"subject":"User report: Tallik 1.0.0 win-0.0.0",)"
              R"("description":"Contact: \r\nInstallation ID: inst-7\r\nx",)"
              R"("tracker_id":1,"status_id":1,"assigned_to_id":6,"priority_id":2,"project_id":1,)"
              R"("uploads":[{"token":"9.ab","filename":"Logs.zip","content_type":"application/octet-stream"},)"
              R"({"token":"3.cd","filename":"shot.png"}]}})");
}

TEST(GoldenBytes, TwoEventsInQueueOrder)
{
    auto events = makeRef<TKE::EventTracker::EventArray>();
    auto first = makeRef<TKE::EventTracker::Event>();
    first->category = "profile";
    first->action = "error";
    first->client = "desktop";
    first->message = "tallik event";
    first->banner = "Say \"hi\" \\ \x1f";
    first->timestamp = 1700000001;
    auto second = makeRef<TKE::EventTracker::Event>();
    second->category = "profile";
    second->action = "error";
    // Client and message stay unset here, and the expected text has no keys for them; the session
    // id appears between banner and timestamp.
    second->banner = "b";
    second->sessionId = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    second->timestamp = 1700000002;
    events->add(first);
    events->add(second);
    // The argument becomes "_t", the time of the document, separate from each event's own
    // timestamp.
    EXPECT_EQ(events->document(1700000009),
              R"({"_t":1700000009,"events":[{"category":"profile","action":"error","client":"desktop",)"
              R"("message":"tallik event","banner":"Say \"hi\" \\ \u001f","timestamp":1700000001},)"
              R"({"category":"profile","action":"error","banner":"b",)"
              R"("session_id":"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","timestamp":1700000002}]})");
    events->clear();
    // An empty queue gives an empty string, not a document with an empty events array.
    EXPECT_EQ(events->document(1700000009), "");
}

TEST(GoldenBytes, AnInitiationEvent)
{
    TKE::EventTracker::Event base;
    base.category = "initiation";
    base.action = "session_gen";
    base.client = "desktop";
    base.message = "tallik event";
    base.sessionId = "00000000-0000-4000-8000-000000000000";
    base.timestamp = 42;
    // The fields of the base event carry over and are written first; the initiation event's own
    // fields follow the timestamp.
    auto event = makeRef<TKE::EventTracker::InitiationEvent>(base);
    event->osPlatform = "win";
    event->osVersion = "10.0.19045";
    event->appVersion = "6.2.17";
    event->deviceId = "dev-1";
    // This is text, so "0" counts as a value and is written in quotes, unlike a numeric timestamp
    // of 0, which is left out.
    event->subscriptionId = "0";
    auto events = makeRef<TKE::EventTracker::EventArray>();
    events->add(event);
    EXPECT_EQ(events->document(43),
              R"({"_t":43,"events":[{"category":"initiation","action":"session_gen","client":"desktop",)"
              R"("message":"tallik event","session_id":"00000000-0000-4000-8000-000000000000","timestamp":42,)"
              R"("os_platform":"win","os_version":"10.0.19045","app_version":"6.2.17","device_id":"dev-1",)"
              R"("subscription_id":"0"}]})");
}

TEST(GoldenBytes, AnEmptyEventIsAnEmptyObject)
{
    auto event = makeRef<TKE::EventTracker::Event>();
    // Zero stands for no timestamp: the key is omitted like the empty strings, yet the event still
    // takes its place in the array as {}.
    event->timestamp = 0;
    auto events = makeRef<TKE::EventTracker::EventArray>();
    events->add(event);
    EXPECT_EQ(events->document(5), R"({"_t":5,"events":[{}]})");
}

TEST(GoldenBytes, SessionIdsAreVersionFourUuids)
{
    std::array<uint8_t, 16> bytes;
    // All ones show which bits are cleared: byte 6 turns from ff into 4f for the version, byte 8
    // from ff into bf for the variant.
    bytes.fill(0xFF);
    EXPECT_EQ(TKE::EventTracker::Tracker::formatUuid(bytes), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    // All zeros show the bits that are set: byte 6 becomes 40 and byte 8 becomes 80, with the
    // other bytes untouched.
    bytes.fill(0x00);
    EXPECT_EQ(TKE::EventTracker::Tracker::formatUuid(bytes), "00000000-0000-4000-8000-000000000000");
}

} // namespace
