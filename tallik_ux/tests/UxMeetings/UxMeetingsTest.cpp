// A persona's meetings through the exports, against the local service: create, the info of an
// unknown meeting asked for twice, attendees, a refused update kept as the meeting's error; the
// dial target, the time to start and the call-now rule; the records' offsets. Every callback runs
// from a drain of the window's queue.
#include "DevService/Chat/Meetings.h"
#include "TKD/Handle.h"
#include "UxTestSupport/UxModelClient.h"
#include "ZAZ/UI/Meetings/AMeeting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace ClientTest;
using namespace UxTest;
using DevService::Chat::Meeting;
using DevService::Chat::Meetings;

namespace {

// "<what> <refId> <meeting address>" of each callback.
SeenEvents g_seen;

// The meeting's address stands for the meeting, so a test can count the callbacks of one handle.
// The pointer is turned into a number and never followed, which keeps this usable for a meeting
// that was just removed. For example, event("updated", 3, m) gives "updated 3 " and the address in
// decimal.
std::string event(const char* what, int32_t refId, tkd_zaz_mo* meeting)
{
    return std::string(what) + " " + std::to_string(refId) + " " + std::to_string(reinterpret_cast<uintptr_t>(meeting));
}

void onAdded(int32_t refId, tkd_zaz_mo* m)
{
    g_seen.add(event("added", refId, m));
}
void onUpdated(int32_t refId, tkd_zaz_mo* m)
{
    g_seen.add(event("updated", refId, m));
}
void onRemoved(int32_t refId, tkd_zaz_mo* m)
{
    g_seen.add(event("removed", refId, m));
}

// Sets the callbacks every test of this fixture listens with. The link is filled in SetUp, before
// a test body calls startAlice, and its first value 3 is the refId that each expected event line
// names.
class UxMeetings : public DevServiceTest {
protected:
    void SetUp() override
    {
        DevServiceTest::SetUp();
        // g_seen is a global of this file, so without the clear a test would count the events of
        // the test before it.
        g_seen.clear();
        g_meetingsLink = {3, &onAdded, &onUpdated, &onRemoved};
    }
    void TearDown() override
    {
        // The link outlives the fixture object. It is emptied so that a later test in the same
        // program does not inherit these callbacks.
        g_meetingsLink = {};
        DevServiceTest::TearDown();
    }
    // The handle and s.client->meetings() are the same manager, so a test can act through the
    // exports and then look at the manager directly.
    tkd_zaz_mm* mm(UxSession& s) { return TKD::handleOf<tkd_zaz_mm>(s.client->meetings()); }
    // Counts the packets of type 43 that the service received with this command. The command is
    // the two bytes at offset 16, hence the minimum size of 18; a shorter packet is not read and
    // keeps c at 0. memcpy is used because the bytes carry no alignment for a uint16_t.
    size_t requests(uint16_t command)
    {
        size_t n = 0;
        for (const auto& p : chat->received()) {
            uint16_t c = 0;
            if (p.type == 43 && p.bytes.size() >= 18) std::memcpy(&c, p.bytes.data() + 16, 2);
            n += p.type == 43 && c == command ? 1 : 0;
        }
        return n;
    }
};

// Needs neither service nor session, so it is a plain TEST. The sizes follow from the offsets: the
// link's first member takes 8 bytes with its padding and three pointers take 24, which makes 32;
// text4 at 88 and a 16-byte string make 104.
TEST(UxMeetingRecords, OffsetsMatchTheirDescription)
{
    expectLayout({
        {"sizeof tkd_zaz_mm_Link", sizeof(tkd_zaz_mm_Link), 32},
        {"tkd_zaz_mm_Link.onMeetingRemoved", offsetof(tkd_zaz_mm_Link, onMeetingRemoved), 24},
        {"sizeof tkd_zaz_MeetingInfo", sizeof(tkd_zaz_MeetingInfo), 104},
        {"tkd_zaz_MeetingInfo.value3", offsetof(tkd_zaz_MeetingInfo, value3), 28},
        {"tkd_zaz_MeetingInfo.status", offsetof(tkd_zaz_MeetingInfo, status), 36},
        {"tkd_zaz_MeetingInfo.title", offsetof(tkd_zaz_MeetingInfo, title), 40},
        {"tkd_zaz_MeetingInfo.text4", offsetof(tkd_zaz_MeetingInfo, text4), 88},
        {"sizeof tkd_zaz_MeetingAttendee", sizeof(tkd_zaz_MeetingAttendee), 16},
        {"tkd_zaz_MeetingAttendee.state", offsetof(tkd_zaz_MeetingAttendee, state), 8},
    });
}

// Follows one meeting from the create call to the service's answer, then adds and removes an
// attendee. Between the UI tasks the test waits for a visible result, since each request is
// answered later.
TEST_F(UxMeetings, ACreatedMeetingTakesTheTextsAndIsReportedFromTheQueue)
{
    UxSession s;
    startAlice(s);
    NativeText title("Plan"), description("Weekly review");
    tkd_zaz_mo* m = nullptr;
    s.w.ui.run([&] {
        m = tkd_zaz_mm_createNewMeeting(mm(s), title.handle(), description.handle(), 1800000000, 1, 0x22);
        ASSERT_NE(m, nullptr);
        // The export empties the strings it is given, so a NativeText cannot serve for a second
        // call. That is why the other tests build new ones for every create or update.
        EXPECT_EQ(title.value(), "") << "the strings are taken over";
        EXPECT_EQ(description.value(), "");
        const tkd_zaz_MeetingInfo info = tkd_zaz_mo_info(m);
        EXPECT_EQ(info.id, 0u) << "until the service answers";
        EXPECT_EQ(text(info.title), "Plan");
        EXPECT_EQ(info.value2, 1u);
        EXPECT_EQ(info.value3, 0x22u);
        EXPECT_NE(info.flags & ZAZ::UI::AMeeting::creating, 0u);
        EXPECT_EQ(tkd_zaz_mo_isMeHost(m), 1);
    });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_info(m).id != 0; }));
    // The id and the callback are waited for separately: the callback needs a drain of the
    // window's queue and may come after the id is already visible.
    ASSERT_TRUE(s.until([&] { return g_seen.count(event("updated", 3, m)) >= 1; }));
    EXPECT_FALSE(g_seen.outsideDrain());
    s.w.ui.run([&] {
        const tkd_zaz_MeetingInfo info = tkd_zaz_mo_info(m);
        EXPECT_EQ(info.hostId, alice.id);
        EXPECT_EQ(info.startTime, 1800000000u);
        EXPECT_EQ(text(info.description), "Weekly review");
        EXPECT_EQ(info.flags & ZAZ::UI::AMeeting::creating, 0u);
        NativeText did;
        EXPECT_EQ(text(tkd_zaz_mo_callDID(m, did.handle())), "ac:" + text(info.accessCode));
        EXPECT_EQ(did.value(), "ac:" + text(info.accessCode)) << "written into the caller's string";
        tkd_zaz_mo_inviteAttendee(m, bob.id);
    });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_attendeesCount(m) == 1; }));
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_mo_attendee(m, 0).userId, bob.id);
        // Index 1 is one past the only attendee. The reader answers with a zeroed record, so a
        // caller can tell it by userId 0.
        const tkd_zaz_MeetingAttendee past = tkd_zaz_mo_attendee(m, 1);
        EXPECT_EQ(past.userId, 0u);
        EXPECT_EQ(past.state, 0u);
        // Carol was never invited; an id that is not an attendee must not disturb the removal of
        // bob. The handle is made from the set's own address, so the set has to live until the
        // call returns.
        std::set<uint64_t> both{bob.id, carol.id};
        tkd_zaz_mo_removeAttendees(m, TKD::handleOf<tkd_zaz_uidset>(&both));
    });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_attendeesCount(m) == 0; }));
}

TEST_F(UxMeetings, AnUnknownMeetingAskedForTwiceIsOneTemporaryMeetingWithOneInfoRequest)
{
    UxSession s;
    startAlice(s);
    // If the list were still being loaded, the answer could already contain the meeting stored
    // below, and needMeeting would then not have to make a temporary one.
    ASSERT_TRUE(s.until([&] {
        const uint32_t busy = ZAZ::UI::AMeetingsManager::loading | ZAZ::UI::AMeetingsManager::reloadWanted;
        return (s.client->meetings()->flags() & busy) == 0;
    })) << "the list is loaded";
    // Bob's meeting with alice invited, stored after her list was loaded: unknown to her manager.
    Meeting stored;
    // These generic fields come back under other names: textOne as the title, textThree as the
    // access code in "ac:778899", and valueThree as the host, which is why alice is not the host.
    stored.info.textOne = "Board";
    stored.info.textThree = "778899";
    stored.info.valueThree = bob.id;
    stored.info.valueFour = 1;
    stored.attendees = {{alice.id, 0}};
    const uint64_t id = chat->meetings().put(stored);
    tkd_zaz_mo* first = nullptr;
    s.w.ui.run([&] {
        // Both calls run in one UI task, before the service's answer is applied. The second must
        // find the first one's meeting and send nothing, which the request count of 1 confirms
        // further down.
        first = tkd_zaz_mm_needMeeting(mm(s), id);
        EXPECT_EQ(tkd_zaz_mm_needMeeting(mm(s), id), first);
        EXPECT_GE(tkd_zaz_mo_addRef(first), 1) << "the caller's reference, beside the manager's";
        EXPECT_NE(tkd_zaz_mo_info(first).flags & ZAZ::UI::AMeeting::temporary, 0u);
        NativeText did;
        EXPECT_EQ(text(tkd_zaz_mo_callDID(first, did.handle())), "ac:") << "no access code yet";
    });
    ASSERT_TRUE(s.until([&] { return text(tkd_zaz_mo_info(first).title) == "Board"; }));
    EXPECT_EQ(requests(Meetings::LoadOne), 1u);
    EXPECT_EQ(g_seen.count(event("updated", 3, first)), 1u);
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_mo_isMeHost(first), 0);
        NativeText did;
        EXPECT_EQ(text(tkd_zaz_mo_callDID(first, did.handle())), "ac:778899");
        tkd_zaz_mm_destroyTmpMeeting(mm(s), first);
        EXPECT_TRUE(s.client->meetings()->temporaryMeetings().empty());
    });
}

TEST_F(UxMeetings, ARefusedUpdateIsTheMeetingsErrorUntilReset)
{
    UxSession s;
    startAlice(s);
    NativeText title("Sync"), description("");
    tkd_zaz_mo* m = nullptr;
    s.w.ui.run([&] { m = tkd_zaz_mm_createNewMeeting(mm(s), title.handle(), description.handle(), 1800000000, 0, 0); });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_info(m).id != 0; }));
    // Set only once the create has been answered with an id, so the refusal meets the update that
    // follows. Its text "locked" is what the error message must show.
    chat->meetings().knobs().refuse(Meetings::Update, 1, 5, "locked");
    NativeText renamed("Sync 2"), empty("");
    s.w.ui.run([&] { tkd_zaz_mo_updateInfo(m, renamed.handle(), empty.handle(), 1800000600, 0, 0); });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_error(m) != nullptr; }));
    s.w.ui.run([&] {
        auto* error = tkd_zaz_mo_error(m);
        EXPECT_EQ(tkd_zaz_mo_error(m), error) << "one object while the meeting keeps the error";
        EXPECT_EQ(text(tkd_zaz_error_message(error)), "locked");
        EXPECT_NE(tkd_zaz_error_type(error), 0u);
        EXPECT_NE(tkd_zaz_mo_info(m).flags & ZAZ::UI::AMeeting::kFailedBits, 0u);
        tkd_zaz_mo_resetError(m);
        EXPECT_EQ(tkd_zaz_mo_error(m), nullptr);
        // 0x52a covers bits 1, 3, 5, 8 and 10; none of them may remain after the reset.
        EXPECT_EQ(tkd_zaz_mo_info(m).flags & 0x52au, 0u);
    });
}

TEST_F(UxMeetings, TimeToStartAndCallNowFollowTheStartWindowAndTheBridge)
{
    UxSession s;
    startAlice(s);
    NativeText live("Live"), none("");
    tkd_zaz_mo* m = nullptr;
    s.w.ui.run([&] { m = tkd_zaz_mm_createNewMeeting(mm(s), live.handle(), none.handle(), 1800000000, 0, 0); });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_mo_info(m).id != 0; }));
    s.w.ui.run([&] {
        // The offsets are counted from the service's time as the client knows it, not from this
        // machine's clock.
        const uint32_t now = s.client->netClient()->serverTime();
        struct Case {
            int64_t startOffset;
            int32_t expected;
        };
        // A future start gives the seconds left. From the start until 900 seconds after it the
        // answer stays 0, and from 901 seconds on it is the negative distance: -900 gives 0, -901
        // gives -901.
        const Case cases[] = {{300, 300}, {0, 0}, {-600, 0}, {-900, 0}, {-901, -901}};
        for (const Case& c : cases) {
            NativeText t("T"), d("");
            auto* other = tkd_zaz_mm_createNewMeeting(mm(s), t.handle(), d.handle(),
                                                      static_cast<uint32_t>(now + c.startOffset), 0, 0);
            EXPECT_EQ(tkd_zaz_mo_seconds2start(other), c.expected) << "start at now " << c.startOffset;
        }
        // The live bridge state: status 4 without a bridge may call, 5 may not, a bridge may.
        const uint64_t id = tkd_zaz_mo_info(m).id;
        EXPECT_EQ(tkd_zaz_mo_isCanCallNow(m), 0);
        // The activation is handed straight to the manager, so no service answer is needed between
        // the checks. The second and third values are the bridge's id and key, and the fifth is
        // the status.
        s.client->meetings()->onMeetingActivation({id, 0, 0, alice.id, 4, true});
        EXPECT_EQ(tkd_zaz_mo_isCanCallNow(m), 1);
        s.client->meetings()->onMeetingActivation({id, 0, 0, alice.id, 5, true});
        EXPECT_EQ(tkd_zaz_mo_isCanCallNow(m), 0);
        s.client->meetings()->onMeetingActivation({id, 0x11, 0x22, alice.id, 5, true});
        EXPECT_EQ(tkd_zaz_mo_isCanCallNow(m), 1);
        EXPECT_EQ(tkd_zaz_mo_bridgeId(m), 0x11u);
        EXPECT_EQ(tkd_zaz_mo_bridgeKey(m), 0x22u);
        NativeText did;
        // With a bridge the dial target is no longer the access code but the id and key, each as
        // 16 hexadecimal digits: 0x11 becomes 0000000000000011.
        EXPECT_EQ(text(tkd_zaz_mo_callDID(m, did.handle())), "meeting:0000000000000011:0000000000000022");
    });
    // At least three, one for each activation above; the answer to the create can add another.
    EXPECT_GE(g_seen.count(event("updated", 3, m)), 3u) << "each change of the bridge state";
}

} // namespace
