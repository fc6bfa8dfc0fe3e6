/*
 * Checks how an event packet becomes a resolver task. EventTask::read collects the entries that
 * the packet's code uses into a Values record, and EventTask::make returns the matching task, or
 * null when the code is unknown or an entry has the wrong type. The last test covers the time
 * stamp that SyncEventsRequest reads from an answer. Packets and tasks are adopted into smart
 * pointers, which release them.
 */
#include "ZAZ/UI/Session/EventTask.h"

#include "UCP/PKT/EventPacket.h"
#include "ZAZ/UI/Session/ResolvTask.h"
#include "ZAZ/UI/Session/SyncEventsRequest.h"
#include "UCP/PKT/Ok.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

using ZAZ::UI::EventTask;

namespace {

UCP::PKT::EventPacket* event(uint32_t code)
{
    return new UCP::PKT::EventPacket(0, code, 64);
}

TEST(EventTaskTest, CodesOutsideTheTableMakeNoTask)
{
    // 99 and 108 are the direct neighbours of the valid range 100 to 107, so a bound that is off
    // by one shows up here.
    for (uint32_t code : {0u, 99u, 108u, 1000u}) {
        RefObj::Ptr<UCP::PKT::EventPacket> p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(event(code));
        EXPECT_EQ(EventTask::make(*p), nullptr) << code;
    }
    for (uint32_t code = 100; code <= 107; ++code) {
        RefObj::Ptr<UCP::PKT::EventPacket> p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(event(code));
        ZAZ::UI::ResolvTask::Ptr task = ZAZ::UI::ResolvTask::Ptr::adopt(EventTask::make(*p));
        ASSERT_TRUE(task) << code;
    }
}

TEST(EventTaskTest, ValuesByCode)
{
    struct Case {
        uint32_t code;
        uint64_t meeting, version, peer, stamp;
        bool kind;
        const char* taskName;
    } cases[] = {
        {100, 5, 9, 0, 0, false, "MeetingEvent"},    {102, 5, 9, 0, 0, false, "MeetingEvent"},
        {103, 5, 0, 0, 0, false, "MeetingEvent"}, // 103 ignores the version
        {104, 0, 9, 0, 0, false, "ChatRemoveEvent"}, {105, 0, 0, 77, 123, true, "CHIAlertClearEvent"},
        {106, 0, 9, 0, 0, false, "ftask"},           {107, 0, 0, 0, 0, false, "ftask"},
    };
    // Each code gets the same full set of entries, so a 0 in the table means that the code leaves
    // the entry alone. For 103 the version is sent as 9 and still has to read as 0.
    for (const Case& c : cases) {
        auto p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(event(c.code));
        p->addU64(UCP::Key::MeetingId, 5);
        p->addU64(UCP::Key::Version, 9);
        p->addChatID(UCP::Key::ChatId, UCP::ChatID{0x1000000000000001ull, 2});
        p->addU64(UCP::Key::UserId, 77);
        p->addU32(UCP::Key::Intent, 2);
        p->addU64(UCP::Key::TimeStamp, 123);
        p->addU32(999, 1); // unused by every code: logged and skipped
        EventTask::Values v;
        ASSERT_TRUE(EventTask::read(*p, v));
        // For 107 the values are not compared; only the task's name is.
        if (c.code != 107) {
            EXPECT_EQ(v.meetingId, c.meeting) << c.code;
            EXPECT_EQ(v.version, c.version) << c.code;
            EXPECT_EQ(v.peer, c.peer) << c.code;
            EXPECT_EQ(v.timeStamp, c.stamp) << c.code;
            EXPECT_EQ(v.kindFlag, c.kind) << c.code;
        }
        if (c.code == 104) {
            EXPECT_EQ(v.chatFirst, 0x1000000000000001ull);
        }
        auto task = ZAZ::UI::ResolvTask::Ptr::adopt(EventTask::make(*p));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->taskName(), c.taskName) << c.code;
    }
}

TEST(EventTaskTest, KindFlagOnlyForTwoAndLaterEntryWins)
{
    auto p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(event(105));
    p->addU32(UCP::Key::Intent, 2);
    // The first entry raises the flag and this one has to clear it again. A reader that kept the
    // first, or took any value but 0, would leave it set.
    p->addU32(UCP::Key::Intent, 1);
    EventTask::Values v;
    ASSERT_TRUE(EventTask::read(*p, v));
    EXPECT_FALSE(v.kindFlag);
}

TEST(EventTaskTest, MistypedEntryGivesNoTask)
{
    auto p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(event(106));
    p->addU32(UCP::Key::Version, 9); // version must be U64
    EXPECT_EQ(EventTask::make(*p), nullptr);
}

TEST(EventTaskTest, SyncAnswerStampIsTheTopLevelEntryEleven)
{
    using ZAZ::UI::SyncEventsRequest;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*fill)(UCP::PKT::KVPacket&);
        uint64_t stamp;
    } cases[] = {
        {"absent", [](UCP::PKT::KVPacket&) {}, 0},
        {"top level", [](UCP::PKT::KVPacket& p) { p.addU64(UCP::Key::TimeStamp, 7); }, 7},
        {"inside a group only",
         [](UCP::PKT::KVPacket& p) {
             p.beginGroup(30);
             p.addU64(UCP::Key::TimeStamp, 5);
             p.endGroup();
         },
         0},
        {"after a group holding one",
         [](UCP::PKT::KVPacket& p) {
             // The stamp 5 inside the group must be passed over without ending the search, so that
             // the 9 behind the group is found. In the case before, nothing follows the group and
             // the result is 0.
             p.beginGroup(30);
             p.addU64(UCP::Key::TimeStamp, 5);
             p.endGroup();
             p.addU64(UCP::Key::TimeStamp, 9);
         },
         9},
    };
    for (const Case& c : cases) {
        auto ok = RefObj::Ptr<UCP::PKT::Ok>::adopt(new UCP::PKT::Ok(64));
        c.fill(*ok);
        EXPECT_EQ(SyncEventsRequest::answerStamp(*ok), c.stamp) << c.name;
    }
}

} // namespace
