// The meetings manager over a recording subclass: list loads, attendee versions, the user's changes
// with their results, activations, and the retries of failed loads.
#include "MeetingsFixture.h"

#include "TestSupport/LogCapture.h"
#include "UCP/PKT/ContactCmd.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Meetings/MMTask.h"
#include "ZAZ/UI/Session/PersonaFTask.h"

#include <gtest/gtest.h>

using namespace MeetingsTest;
using TestSupport::LogCapture;
using ZAZ::UI::AMeeting;
using ZAZ::UI::AMeetingsManager;
using ZAZ::UI::MeetingActiveInfo;

namespace {

// Held as uint32_t because takeKinds() returns the recorded request kinds in that type.
constexpr uint32_t kList = AMeetingsManager::LoadList;
constexpr uint32_t kAttendees = AMeetingsManager::LoadAttendees;

// The tests pass .get() of the returned temporary, which lives only to the end of the calling
// statement. A meeting whose error() is read later must therefore hold its own reference.
RefObj::Ptr<ZAZ::Error2> serverError(uint32_t code)
{
    ZAZ::ProgressStatus s;
    // The flag is merged into the code before Error2 is built, and the kind is derived from the
    // result: serverError(1) ends up as Error2::ServerCodeOne.
    s.errorCode = code | ZAZ::ProgressStatus::kServerCode;
    s.text = "refused";
    return RefObj::Ptr<ZAZ::Error2>::adopt(new ZAZ::Error2(s));
}

// The bridge key is fixed at 0x99, which is the second number in the dial string checked below. An
// end is written with bridge, owner and status 0 and active false.
MeetingActiveInfo activation(uint64_t id, uint64_t bridge, uint64_t owner, uint32_t status, bool active = true)
{
    MeetingActiveInfo a;
    a.meetingId = id;
    a.bridgeId = bridge;
    a.bridgeKey = 0x99;
    a.owner = owner;
    a.status = status;
    a.active = active;
    return a;
}

} // namespace

TEST_F(MeetingsOnAClient, FirstSyncLoadsOnceAndAChangeDuringTheLoadReloadsAtOnce)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    mm.sync(); // not ready: nothing sent
    EXPECT_TRUE(mm.sent.empty());
    p.ready(); // the first sync
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kList}));
    // The load begun by ready() is still unanswered, so a further sync must not send a second one.
    mm.sync();
    EXPECT_TRUE(mm.sent.empty());
    EXPECT_EQ(mm.flags(), uint32_t(AMeetingsManager::loading));
    // Meeting 9 is not held, so the event calls for a reload. The running load may have been
    // answered before the change, so the wish is kept as reloadWanted instead of being dropped.
    mm.onMeetingChanged(9, 1);
    EXPECT_TRUE(mm.sent.empty());
    EXPECT_EQ(mm.flags(), AMeetingsManager::loading | AMeetingsManager::reloadWanted);
    // The end of the first load finds reloadWanted and sends the next list request itself; the
    // test sees it without running any retry.
    mm.onMeetingsLoaded({record(1, 1)});
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kList}));
    EXPECT_TRUE(log.has("ZAZ::UI need reload meetings for persona 100 again"));
    // No change arrived during the second load, so both flags clear and the chain of reloads
    // stops.
    mm.onMeetingsLoaded({record(1, 1)});
    EXPECT_EQ(mm.flags(), 0u);
    EXPECT_TRUE(mm.sent.empty());
}

TEST_F(MeetingsOnAClient, ListAddsUpdatesAndRemovesButKeepsDynamicAndCreatingMeetings)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    // Id 2 comes twice, with versions 1 and 2, and must still give one meeting. The count of 3
    // further down, made of 2, 0x64 and the one being created, would show a double.
    mm.onMeetingsLoaded({record(1, 1), record(2, 1), record(2, 2)});
    // The owner is the persona itself and the id is not listed, so the manager makes a dynamic
    // meeting. No list names it, which is why its absence from a list must not remove it.
    mm.onMeetingActivation(activation(0x64, 0x64, Persona::kUid, 2)); // own ad-hoc conference
    // Until the reply comes the new meeting has id 0, and findMeeting(0) finds it under that id.
    AMeeting::Ptr creating(mm.createNewMeeting("new", "", 10, 0, 0));
    mm.events.clear();
    // Meeting 2 goes from version 2 to 3 and is updated, and meeting 1 is missing and is removed.
    // The update is reported before the removal.
    mm.onMeetingsLoaded({record(2, 3)});
    EXPECT_EQ(mm.events, (std::vector<std::string>{"updated 2", "removed 1"}));
    ASSERT_EQ(mm.meetings().size(), 3u);
    EXPECT_TRUE(mm.findMeeting(0x64)->hasFlag(AMeeting::dynamic));
    // The meeting being created stays and its reply still applies.
    EXPECT_EQ(mm.findMeeting(0), creating.get());
    // The reply fills in the same object, so a pointer taken at creation stays valid while the id
    // changes from 0 to 7. The title is now "M7" from record(), hence the 2 bytes in the log.
    mm.onMeetingCreated(creating.get(), record(7, 1));
    EXPECT_EQ(creating->id(), 7u);
    EXPECT_FALSE(creating->hasFlag(AMeeting::creating));
    // The title's size stands in brackets where the title would.
    EXPECT_TRUE(log.has("ZAZ::UI meeting 0000000000000007 [<2 bytes>] created"));
    creating->updateInfo("renamed", "", 20, 0, 0);
    // The reply's record wins over the local change: its title is again "M7", so 2 bytes are
    // logged and not the 7 of "renamed".
    mm.onUpdateCompleted(creating.get(), record(7, 2));
    EXPECT_TRUE(log.has("ZAZ::UI meeting 0000000000000007 [<2 bytes>] updated"));
}

TEST_F(MeetingsOnAClient, ChangedEventReloadsUnlessTheVersionIsHeld)
{
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 5)});
    // Drops the list request that ready() caused, so only requests due to the events are counted.
    mm.sent.clear();
    mm.onMeetingChanged(1, 5);
    EXPECT_TRUE(mm.sent.empty());
    // The version only has to differ from the held 5, not exceed it, so 0 also loads the list.
    mm.onMeetingChanged(1, 0);
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kList}));
}

TEST_F(MeetingsOnAClient, AttendeeVersionMismatchReloads)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1, 3)});
    // The list brought attendees version 3, none held: a load.
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kList, kAttendees}));
    AMeeting* m = mm.findMeeting(1);
    // The two numbers are the version that was loaded and the version that was asked for. Here
    // both match the record's 3, so nothing more is sent.
    mm.onAttendeesLoaded(m, {{5, 1}}, 3, 3);
    EXPECT_EQ(m->loadedAttendeesVersion(), 3u);
    EXPECT_TRUE(mm.sent.empty());
    // An event announces 4; a stale reply (2) is kept but the next check loads again.
    mm.onAttendeesChanged(1, 4);
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kAttendees}));
    // The two attendees are taken over, but the loaded version 2 is not the announced 4, so
    // another load goes out at once.
    mm.onAttendeesLoaded(m, {{5, 1}, {6, 1}}, 2, 3);
    EXPECT_EQ(m->attendeesCount(), 2u);
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kAttendees}));
    // Loaded 5 for the requested 4: the record takes the loaded version.
    mm.onAttendeesLoaded(m, {{5, 1}}, 5, 4);
    // With the record raised from 4 to 5 it agrees with the loaded version. Left at 4, it would
    // count as a mismatch and cause another load.
    EXPECT_EQ(m->info().attendeesVersion, 5u);
    EXPECT_TRUE(mm.sent.empty());
}

TEST_F(MeetingsOnAClient, InviteReplyWithoutAttendeeReloadsInsteadOfAddingUserZero)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1, 3)});
    AMeeting* m = mm.findMeeting(1);
    mm.onAttendeesLoaded(m, {{5, 1}}, 3, 3);
    mm.sent.clear();

    // The invite has to be pending first, because a result for a state the meeting is not in is
    // ignored. Its own request is then cleared so that only the reload remains to be seen.
    m->inviteAttendee(6);
    mm.sent.clear();
    // The versions 3 and 4 follow on correctly and only the attendee is blank. Nothing is added,
    // the pending bit is cleared, and the attendees are loaded again to learn who was invited.
    mm.onInviteCompleted(m, 3, 4, AMeeting::Attendee{});
    EXPECT_EQ(m->attendeesCount(), 1u);
    EXPECT_EQ(m->attendee(0).userId, 5u);
    EXPECT_FALSE(m->hasFlag(AMeeting::attendeesChanging));
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kAttendees}));

    // A whole record is applied and the versions follow.
    mm.onAttendeesLoaded(m, {{5, 1}}, 4, 4);
    m->inviteAttendee(7);
    mm.sent.clear();
    // The previous version 4 is the held one, so user 7 can be added locally and both versions
    // move to 5 without a load.
    mm.onInviteCompleted(m, 4, 5, AMeeting::Attendee{7, 2});
    EXPECT_EQ(m->attendeesCount(), 2u);
    EXPECT_EQ(m->loadedAttendeesVersion(), 5u);
    EXPECT_EQ(m->info().attendeesVersion, 5u);
    EXPECT_TRUE(mm.sent.empty());
    // A reply whose previous version is not the held one forces a reload.
    m->removeAttendee(7);
    mm.sent.clear();
    // Version 5 is held but the reply speaks of 9 to 10, so changes in between were missed. User 7
    // is still taken out, while the loaded version falls to 0, which differs from the record and
    // forces the load.
    mm.onRemoveCompleted(m, 9, 10, 7);
    EXPECT_EQ(m->attendeesCount(), 1u);
    EXPECT_EQ(m->loadedAttendeesVersion(), 0u);
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kAttendees}));
}

TEST_F(MeetingsOnAClient, FailedChangesSetTheirBitAndKeepTheError)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1)});
    AMeeting::Ptr m(mm.findMeeting(1));
    m->updateInfo("x", "", 1, 0, 0);
    mm.onUpdateFailed(m.get(), serverError(1).get());
    // Comparing the whole flag word also shows that no pending bit of the update is left behind.
    EXPECT_EQ(m->flags(), uint32_t(AMeeting::updateFailed));
    ASSERT_TRUE(m->error());
    EXPECT_EQ(m->error()->kind, uint32_t(ZAZ::Error2::ServerCodeOne));
    m->cancel();
    mm.onCancelFailed(m.get(), serverError(3).get());
    // A second failure adds its bit and leaves the earlier one standing; only resetError() below
    // clears them, together with the error.
    EXPECT_EQ(m->flags(), uint32_t(AMeeting::updateFailed | AMeeting::cancelFailed));
    m->resetError();
    EXPECT_EQ(m->flags(), 0u);
    EXPECT_FALSE(m->error());
    // A result for a state the meeting is not in changes nothing.
    mm.onInviteFailed(m.get(), serverError(3).get());
    EXPECT_EQ(m->flags(), 0u);
    EXPECT_EQ(log.countContaining("is not in invite state"), 1u);

    // The pointer keeps the meeting alive after the manager has dropped it, so its flags can still
    // be read.
    AMeeting::Ptr created(mm.createNewMeeting("c", "", 1, 0, 0));
    mm.events.clear();
    // The update is reported before the removal, so a listener can see the createFailed flag while
    // the meeting is still listed. Both events carry id 0, since no id was ever assigned.
    mm.onCreateFailed(created.get(), serverError(5).get());
    EXPECT_TRUE(created->hasFlag(AMeeting::createFailed));
    EXPECT_EQ(mm.events, (std::vector<std::string>{"updated 0", "removed 0"}));
    EXPECT_EQ(mm.meetings().size(), 1u);
}

TEST_F(MeetingsOnAClient, ActivationsOfListedOwnAndOtherMeetings)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1)});
    mm.events.clear();
    // The owner 0x77 is another user, but the meeting is listed, so the bridge is applied to the
    // meeting already held.
    mm.onMeetingActivation(activation(1, 0x0B, 0x77, 2));
    AMeeting* m = mm.findMeeting(1);
    EXPECT_EQ(m->bridgeId(), 0x0Bu);
    EXPECT_TRUE(m->isCanCallNow());
    // Filled beforehand to show that callDID() replaces the text and does not append to it.
    std::string did = "old";
    m->callDID(did);
    // The bridge id 0x0B and the key 0x99, each as 16 hex digits.
    EXPECT_EQ(did, "meeting:000000000000000B:0000000000000099");
    // Another user's meeting not listed: remembered and applied when the list brings it.
    mm.onMeetingActivation(activation(2, 0x0C, 0x77, 3));
    EXPECT_EQ(mm.meetings().size(), 1u);
    // Meeting 2 is unknown, so this starts the list load that the next line answers.
    mm.onMeetingChanged(2, 1);
    mm.onMeetingsLoaded({record(1, 1), record(2, 1)});
    EXPECT_EQ(mm.findMeeting(2)->bridgeId(), 0x0Cu);
    // Own ad-hoc conference: a dynamic meeting that its end removes.
    mm.onMeetingActivation(activation(0x64, 0x64, Persona::kUid, 2));
    ASSERT_TRUE(mm.findMeeting(0x64));
    // The end carries owner 0, so the dynamic meeting has to be recognised by its id alone.
    mm.onMeetingActivation(activation(0x64, 0, 0, 0, false));
    EXPECT_FALSE(mm.findMeeting(0x64));
    // Ending an already ended meeting tells nobody.
    mm.onMeetingActivation(activation(1, 0, 0, 0, false));
    // The first end did change the meeting; its event is dropped so that only the repeated end is
    // judged.
    mm.events.clear();
    mm.onMeetingActivation(activation(1, 0, 0, 0, false));
    EXPECT_TRUE(mm.events.empty());
    EXPECT_EQ(mm.findMeeting(1)->bridgeId(), 0u);
    did.clear();
    mm.findMeeting(1)->callDID(did);
    // Without a bridge the "meeting:" form is not used.
    EXPECT_EQ(did, "ac:");
}

TEST_F(MeetingsOnAClient, DrainAfterReconnectEndsWhatWasNotAnnouncedAgain)
{
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1), record(2, 1)});
    mm.onMeetingActivation(activation(1, 0x0B, 0x77, 2));
    mm.onMeetingActivation(activation(2, 0x0C, 0x77, 2));
    mm.onMeetingActivation(activation(0x64, 0x64, Persona::kUid, 2));
    // The disconnect does not end the activations itself. They stay held until drainActiveInfo()
    // sorts out which were renewed.
    p.disconnect();
    mm.onMeetingActivation(activation(2, 0x0C, 0x77, 4)); // announced again
    // Clears the events of the setup and of the renewed activation, leaving only those of the
    // drain.
    mm.events.clear();
    // Of three activations only that of meeting 2 was renewed. Meeting 1 is listed, so it just
    // loses its bridge, while the dynamic 0x64 has no other reason to exist and is removed.
    mm.drainActiveInfo();
    EXPECT_EQ(mm.findMeeting(1)->bridgeId(), 0u);
    EXPECT_EQ(mm.findMeeting(2)->status(), 4u);
    EXPECT_FALSE(mm.findMeeting(0x64));
    EXPECT_EQ(mm.activeInfo().size(), 1u);
    EXPECT_EQ(mm.events, (std::vector<std::string>{"updated 1", "removed 64"}));
}

TEST_F(MeetingsOnAClient, FailedLoadsClearLoadingAndRetryWithAGrowingDelay)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.sent.clear();
    // The first round fails the load started by ready(), and each later round fails the one sent
    // by the previous round's retry.
    for (int i = 0; i < 3; ++i) {
        mm.onMeetingsLoadFailed();
        EXPECT_EQ(mm.flags() & AMeetingsManager::loading, 0u);
        mm.onMeetingsLoadFailed(); // a second failure while a retry is armed arms nothing
        mm.runRetries();
        EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kList}));
    }
    // One delay per round, doubling each time: the second failure in a round neither adds an entry
    // nor doubles the delay.
    EXPECT_EQ(mm.delays, (std::vector<uint32_t>{1000, 2000, 4000}));
    mm.onMeetingsLoaded({record(1, 1, 2)});
    mm.sent.clear();
    // A failed attendee load has its own retry, which asks for the attendees again and not for the
    // list.
    mm.onAttendeesLoadFailed(mm.findMeeting(1));
    mm.runRetries();
    EXPECT_EQ(mm.takeKinds(), (std::vector<uint32_t>{kAttendees}));
    // A success resets the list delay.
    mm.onMeetingChanged(1, 0);
    mm.onMeetingsLoadFailed();
    // Without the reset the fourth list failure would have waited 8000.
    EXPECT_EQ(mm.delays.back(), 1000u);
}

TEST_F(MeetingsOnAClient, TemporaryMeetings)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    // Works before ready(): the meeting is kept among the temporary ones, apart from the listed
    // meetings.
    AMeeting* t = mm.needMeeting(5);
    EXPECT_TRUE(t->hasFlag(AMeeting::temporary));
    EXPECT_EQ(mm.needMeeting(5), t);
    mm.onMeetingInfoLoaded(t, record(5, 2));
    EXPECT_EQ(t->version(), 2u);
    // A failed load only marks the meeting. It stays until destroyTmpMeeting(), and destroying it
    // twice is merely logged.
    mm.onMeetingInfoFailed(t, serverError(3).get());
    EXPECT_TRUE(t->hasFlag(AMeeting::infoFailed));
    mm.destroyTmpMeeting(5);
    EXPECT_TRUE(mm.temporaryMeetings().empty());
    mm.destroyTmpMeeting(5);
    EXPECT_TRUE(log.has("ZAZ::UI temporary meeting 0000000000000005 not found"));
}

TEST_F(MeetingsOnAClient, StartWindowAndCallability)
{
    Persona& p = *persona;
    ZAZ::UI::MeetingInfoFull r = record(1, 1);
    r.startTime = 10000;
    r.owner = Persona::kUid;
    auto m = makeRef<AMeeting>(&p, 1, r);
    // The result is start minus now, except that it is held at 0 for the 900 seconds after the
    // start: 10900 still gives 0, and 10901 gives -901.
    struct Case {
        uint32_t now;
        int32_t expected;
    } cases[] = {{9000, 1000}, {10000, 0}, {10900, 0}, {10901, -901}};
    for (const Case& c : cases) EXPECT_EQ(m->seconds2start(c.now), c.expected) << c.now;
    EXPECT_TRUE(m->isMeHost());
    // Being the host is not enough: no activation has given this meeting a bridge.
    EXPECT_FALSE(m->isCanCallNow());
}

TEST_F(MeetingsOnAClient, AMalformedReplyEndsThroughTheMeetingsFailure)
{
    LogCapture log;
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({record(1, 1)});
    AMeeting::Ptr m(mm.findMeeting(1));
    m->inviteAttendee(6);
    // Command 5 and meeting 1 match the request below, so the reply is rejected for its entry and
    // not for being somebody else's.
    auto malformed = meetingPacket(5, 1, meetingWire().eStr(150, "x"));
    auto wrongType = receive(Wire(UCP::PKT::ContactCmd::kType, 0, 32).bytes());
    ASSERT_TRUE(wrongType);
    // Replies are handled on the io side and the failure reaches the meeting on the UI side, so
    // the checks wait for settle().
    w.io.run([&] {
        auto r = RefObj::Ptr<ZAZ::UI::MMInviteAttendeeRequest>::adopt(
            new ZAZ::UI::MMInviteAttendeeRequest(&p, m.get(), ZAZ::UI::MMInviteAttendeeRequest::makePacket(5, 1, 6)));
        r->onOtherPacket(wrongType.get()); // logged and ignored: the meeting keeps its pending bit
        // Comes after the wrong packet on purpose: had that one ended the request, the error would
        // not be of kBadReplyKind.
        r->onOtherPacket(malformed.get());
    });
    w.settle();
    w.ui.run([&] {
        EXPECT_FALSE(m->hasFlag(AMeeting::attendeesChanging));
        EXPECT_TRUE(m->hasFlag(AMeeting::attendeesFailed));
        ASSERT_TRUE(m->error());
        EXPECT_EQ(m->error()->kind, ZAZ::UI::MMRequest::kBadReplyKind);
    });
    EXPECT_TRUE(log.has("ZAZ::UI ignore packet 38 in invite meeting response"));
}

TEST_F(MeetingsOnAClient, ARemoveAnswersAnotherPacketLikeAnInviteAndACancelSaysNothing)
{
    Persona& p = *persona;
    p.ready();
    p.mm().onMeetingsLoaded({record(1, 1)});
    AMeeting::Ptr m(p.mm().findMeeting(1));
    auto wrongType = receive(Wire(UCP::PKT::ContactCmd::kType, 0, 32).bytes());
    ASSERT_TRUE(wrongType);
    LogCapture log;
    w.io.run([&] {
        // Uses the invite's packet builder with command 7 in place of 5, and also takes the user
        // id to remove.
        auto remove = RefObj::Ptr<ZAZ::UI::MMRemoveAttendeeRequest>::adopt(new ZAZ::UI::MMRemoveAttendeeRequest(
            &p, m.get(), ZAZ::UI::MMInviteAttendeeRequest::makePacket(7, 1, 6), 6));
        remove->onOtherPacket(wrongType.get());
        auto cancel = RefObj::Ptr<ZAZ::UI::MMCancelRequest>::adopt(
            new ZAZ::UI::MMCancelRequest(&p, m.get(), new UCP::PKT::MeetingPacket(1, 10, 0)));
        cancel->onOtherPacket(wrongType.get());
    });
    // Compares the complete list, so the one line comes from the remove, which shares the invite's
    // wording, and the cancel adds none.
    EXPECT_EQ(log.texts(Log::PNC), std::vector<std::string>{"ZAZ::UI ignore packet 38 in invite meeting response"});
}

TEST_F(MeetingsOnAClient, ActivationEventReachesTheManagerAsADynamicMeeting)
{
    Persona& p = *persona;
    RecordingManager& mm = p.mm();
    p.ready();
    mm.onMeetingsLoaded({});
    // Entries 153 and 154 are the bridge's id and key, 83 the owner and 49 the status. The owner
    // is the persona and the id is unlisted, so the meeting becomes dynamic.
    auto on = meetingPacket(11, Persona::kUid,
                            meetingWire().eU64(153, Persona::kUid).eU64(154, 0x55).eU64(83, Persona::kUid).eU32(49, 2));
    auto task = RefObj::Ptr<ZAZ::UI::ResolvTask>::adopt(ZAZ::UI::MMTask::makeMeetingEventTask(on.get()));
    ASSERT_TRUE(task);
    // The event is turned into a task whose UI step the test runs directly on the persona.
    auto* step = dynamic_cast<ZAZ::UI::PersonaFTask*>(task.get());
    ASSERT_TRUE(step);
    step->ui_exec4Persona(p);
    AMeeting* m = mm.findMeeting(Persona::kUid);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->hasFlag(AMeeting::dynamic));
    EXPECT_EQ(m->bridgeKey(), 0x55u);
    EXPECT_EQ(m->status(), 2u);
    // Ids are recorded in hex, so 0x64 reads "64".
    EXPECT_EQ(mm.events, std::vector<std::string>{"added 64"});
}

TEST_F(MeetingsOnAClient, RequestsRefusedByTheSessionEndThroughTheirFailure)
{
    LogCapture log;
    AMeeting::Ptr m, created;
    w.ui.run([&] {
        Persona& p = *persona;
        p.ready();
        p.mm().onMeetingsLoaded({record(1, 1)});
        // Switched only after the first list load was recorded and answered, so that just the
        // three requests below reach the session, which has no server.
        p.mm().record = false;
        m = AMeeting::Ptr(p.mm().findMeeting(1));
        m->inviteAttendee(6);
        m->updateInfo("x", "", 1, 0, 0);
        created = AMeeting::Ptr(p.mm().createNewMeeting("c", "", 1, 0, 0));
    });
    w.settle();
    w.ui.run([&] {
        // Both requests were pending on one meeting at once, and each ends in its own failed bit
        // without leaving a pending one.
        EXPECT_EQ(m->flags(), uint32_t(AMeeting::attendeesFailed | AMeeting::updateFailed));
        ASSERT_TRUE(m->error());
        EXPECT_EQ(m->error()->code, ZAZ::ProgressStatus::kAborted);
        // Create and update keep the session's code with type 1.
        EXPECT_TRUE(created->hasFlag(AMeeting::createFailed));
        ASSERT_TRUE(created->error());
        EXPECT_EQ(created->error()->kind, uint32_t(ZAZ::Error2::Aborted));
        // The meeting whose creation failed has been removed, leaving the listed one.
        EXPECT_EQ(persona->mm().meetings().size(), 1u);
    });
}
