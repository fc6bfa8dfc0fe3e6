// The attendee list over the conference state: participants, invited absentees and suggestions
// under one search; absentees leave out the user; an invite goes once per 10 s.
#include "../Conf/ConfFixture.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/TkdHostLobby.h"
#include "TKD/TkdWindowChannel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Conf/AttendeeListUI.h"
#include "Tallik/Conf/ConfAttendeeListPage.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Controls/ClickMask.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/SelectableFadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

using Tallik::Conf::AttendeeListUI;

namespace {

// The user's id, given out both as the local call info and as the first invited attendee. The
// user's own participant, Me Myself, keeps no user id in SetUp, so the list has to leave 900 out
// of the absentees by the local info.
constexpr uint64_t kMe = 900;

// Every test starts from one conference with Me Myself, Bob Stone and Carol in the call, and Zoe
// Park and Adam Bell invited but absent. Zack Lee is neither, so he can turn up as a suggestion. A
// participant's id is one more than its index in call->participants: Bob is id 2 at index 1.
class AttendeeList : public ConfTest::ConfFixture {
protected:
    // The order matters. The contact fakes are in place before ZazClient2 is initialised and the
    // window starts, the participants are filled in before the call is announced, and the attendee
    // ids come last, for a call that is already known.
    void SetUp() override
    {
        ConfFixture::SetUp();
        TKD_FAKE_ON(tkd_csb_localInfo, [](void*) { return tkd_csb_CallPeerInfo{kMe, {}, {}, {}, {}}; });
        TKD_FAKE_ON(tkd_zaz_cli2_create, [this]() -> void* { return &client2; });
        TKD_FAKE_ON(tkd_zaz_cli2_contacts, [this](void*, uint64_t) -> void* { return &list; });
        // The address of the map's int is the contact's handle. operator[] makes the entry at the
        // first request, and a std::map never moves its nodes, so a handle given out earlier stays
        // valid when more contacts are asked for.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* { return &contactObjects[uid]; });
        // Finds the contact again by comparing the handle with each entry's address. Name and key
        // are read at each call, so a test that edits contactNames changes what the next load
        // gets. An unknown handle yields an empty info; a known id without a name or key throws
        // from at().
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* h, void*) {
            tkd_zaz_ShortContactInfo info{};
            for (auto& [uid, obj] : contactObjects)
                if (&obj == h) {
                    info.userId = uid;
                    info.name = view(contactNames.at(uid));
                    info.key = view(keys.at(uid));
                }
            return info;
        });
        // The filter here does no matching: whatever the search text, it offers the ids in
        // suggested. The tests therefore check what the list passes to the filter and when it ends
        // it, not which contacts the filter would pick.
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t) -> void* { return &filterObject; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return uint32_t(suggested.size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact,
                    [this](void*, uint32_t i) -> void* { return &contactObjects[suggested.at(i)]; });
        TKD::Zaz::ZazClient2::instance(*two).init();
        startWindow();
        call = &conference();
        call->bridgeId = 55;
        addParticipant(*call, 1, kLocalCallId, "Me Myself");
        addParticipant(*call, 2, kLocalCallId + 1, "Bob Stone");
        // Index 1 is Bob. With user id 101 he is the same person as the invited contact 101, which
        // keeps him out of the absentees. Me Myself and Carol stay without a user id and are
        // reported to the suggestion filter as 0.
        call->participants[1].userId = 101;
        addParticipant(*call, 3, kLocalCallId + 2, "Carol");
        // The string has its own heap allocation, so its address holds even when names grows and
        // moves its pointers. Carol gets a raw number only; a display form is added by the tests
        // that want the number on her first line.
        names.push_back(std::make_unique<std::string>("+15550177"));
        call->participants[2].numberValue = view(*names.back());
        world->fireNewCall(*call);
        tick();
        // The first argument must be the bridgeId given to the call above. The ids' order is the
        // order the absentees are listed in: 900 is the user and 101 is Bob, so 102 and 103
        // remain, Zoe before Adam.
        state().onMeetingAttendees(55, {kMe, 101, 102, 103});
    }
    // Reads the list as it stands and does not bring it up to date, so a test calls sync() first
    // after a change of the search text or the participants. The names come in list order, which
    // makes each comparison a check of the order too. The parameter hides the fixture's member of
    // the same name.
    std::vector<std::string> shownNames(AttendeeListUI& list)
    {
        std::vector<std::string> out;
        for (const auto& p : list.shownParticipants()) out.push_back(p.displayName.toStdString());
        return out;
    }
    // Eve's call 49 waits in the host lobby, approved into the group of meeting.
    void waitInLobby(uint64_t meeting)
    {
        // The call gets its meeting and its caller's name before it is announced, and it is
        // announced before it is approved, so that the approval finds a known call 49. The
        // approval passes no title for the group.
        TKDFake::CallBridge::FakeCall& waiting = world->make(49, 49, 0x04);
        waiting.meetingId = meeting;
        waiting.peerName = "Eve Waiting";
        world->fireNewCall(waiting);
        state().csList()->hostLobby().onCallApproved(49, meeting, std::nullopt);
    }
    // Carol known by her number.
    void knowCarolByNumber()
    {
        // The display form is separate from the raw number set in SetUp. With it Carol's row puts
        // the number on its first line and her name on the second, which is what the tests of the
        // second line need.
        names.push_back(std::make_unique<std::string>("+1 555 0177"));
        call->participants[2].numberDisplay = view(*names.back());
    }
    // The list's widget, shown 360 x 600.
    std::unique_ptr<QWidget> shown(AttendeeListUI& list)
    {
        // The caller owns the widget. The tests declare the list before the widget, so the widget
        // is destroyed first and does not outlive the list that built it. The events are processed
        // so that sizes and positions are settled before a test measures or clicks.
        std::unique_ptr<QWidget> w(list.buildWidget());
        w->resize(360, 600);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // What the side panel does on the page's update: the page's rows in place, else the page anew.
    static void drawPage(Tallik::Conf::ConfAttendeeListPage& page, Tallik::Utils::ViewController& controller,
                         std::unique_ptr<QWidget>& w)
    {
        // On the first call w is empty, so refreshWidget() is not asked and the page is built.
        // Later a true result means that the same widget now shows the new state and w is left
        // alone; on false a new page is built first and the old one is deleted by the reset.
        if (w && page.refreshWidget()) return;
        w.reset(page.createWidget(controller, nullptr));
        w->resize(360, 700);
        w->show();
        QApplication::processEvents();
    }
    std::vector<std::string> missingNames(AttendeeListUI& list)
    {
        std::vector<std::string> out;
        for (const auto& c : list.shownMissing()) out.push_back(c->displayName().toStdString());
        return out;
    }

    // Points to the fixture's conference and is not owned here. Tests change the participants
    // through it first and then fire the matching event on its link, as the fake does not announce
    // a changed field by itself.
    TKDFake::CallBridge::FakeCall* call = nullptr;
    // Only the addresses of these are used, as handles for the contact client, the contact list
    // and the filter. Their values are never read.
    int client2 = 0, list = 0, filterObject = 0;
    std::map<uint64_t, int> contactObjects;
    std::map<uint64_t, std::string> contactNames{
        {101, "Bob Stone"}, {102, "Zoe Park"}, {103, "Adam Bell"}, {104, "Zack Lee"}};
    // Needs an entry for each id in contactNames, since the fake reads both maps with at(). The
    // keys are the names in upper case.
    std::map<uint64_t, std::string> keys{{101, "BOB STONE"}, {102, "ZOE PARK"}, {103, "ADAM BELL"}, {104, "ZACK LEE"}};
    std::vector<uint64_t> suggested{104};
};

} // namespace

// The clock stands still at 0, as nothing here depends on time. Each step sets a text and then
// syncs before it reads the three results: participants, absentees and suggestions.
TEST_F(AttendeeList, OneSearchAcrossParticipantsAbsenteesAndSuggestions)
{
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Me Myself", "Bob Stone", "Carol"}));
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park", "Adam Bell"}))
        << "the user and Bob (in the call) are not invited absentees";
    EXPECT_FALSE(attendees.hasSuggestions()) << "no suggestions without a search";

    attendees.setSearchText("z");
    attendees.sync();
    EXPECT_TRUE(shownNames(attendees).empty()) << "nobody in the call has a z";
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park"}));
    ASSERT_TRUE(attendees.hasSuggestions());
    ASSERT_EQ(attendees.suggestions().size(), 1u);
    EXPECT_EQ(attendees.suggestions()[0]->displayName(), "Zack Lee");
    // callsOf() gives the arguments of each recorded call, so the last argument of the last call
    // is the text of the current search. Recorded strings carry their quotes, hence the escaped
    // ones in the expected value.
    ASSERT_FALSE(callsOf("tkd_zaz_cnf_init").empty());
    EXPECT_EQ(callsOf("tkd_zaz_cnf_init").back().back(), "\"Z\"") << "the filter looks for the upper case";
    // Everybody listed is kept out of the suggestions.
    std::vector<std::string> ignored;
    // The ids come in list order: Me Myself 0, Bob 101, Carol 0, then Zoe 102 and Adam 103. The
    // search for z hides the participants and Adam, yet they are passed as well, because a contact
    // who is already here must not be suggested just since the search has hidden the row.
    for (const auto& c : callsOf("tkd_zaz_cnf_addIgnoreUID")) ignored.push_back(c.back());
    EXPECT_EQ(ignored, (std::vector<std::string>{"0", "101", "0", "102", "103"}));

    attendees.setSearchText("BOB");
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Bob Stone"})) << "names in any case";
    attendees.setSearchText("0177");
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Carol"})) << "a telephone participant's number";
    attendees.setSearchText("");
    attendees.sync();
    EXPECT_FALSE(attendees.hasSuggestions()) << "an empty search ends the suggestions";
    // Three searches and one cleared text add up to a single destroy, so going from z to BOB to
    // 0177 does not end a filter each time. A second destroy here would mean that a handle was
    // ended twice or that filters were made and dropped on each text.
    EXPECT_EQ(count("tkd_zaz_cnf_destroy"), 1u);
}

// The list takes its time from the lambda, so the test moves the window by setting now. At 0 the
// first invite adds a call and the second is dropped; at 10001 the ten seconds are over and the
// same contact is called again. What happens at exactly 10000 is left open.
TEST_F(AttendeeList, InviteAddsOneCallPerTenSeconds)
{
    int64_t now = 0;
    AttendeeListUI attendees(state(), [&now] { return now; });
    attendees.sync();
    const auto zoe = attendees.shownMissing().at(0);
    attendees.invite(zoe);
    attendees.invite(zoe);
    EXPECT_EQ(count("tkd_csb_addCall"), 1u);
    EXPECT_TRUE(attendees.invites().isPending(102));
    now = 10001;
    attendees.invite(zoe);
    EXPECT_EQ(count("tkd_csb_addCall"), 2u);
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    w->resize(360, 600);
    w->show();
    grab(*w, "conf-attendee-list");
    // A participant info with nothing set gives the text for a call that is still being placed. A
    // ringing member reads differently; that text is checked where an invitee joins.
    EXPECT_EQ(AttendeeListUI::joiningText(TKD::TkdParticipantInfo{}), "Calling");
}

TEST_F(AttendeeList, ASpinnerCoversTheInviteButtonForTenSeconds)
{
    int64_t now = 0;
    AttendeeListUI attendees(state(), [&now] { return now; });
    attendees.sync();
    attendees.invite(attendees.shownMissing().at(0));
    // The widget is built 3 seconds after the invite, so the spinner comes from the invite still
    // pending at build time and not from a redraw at the moment of the invite.
    now = 3000;
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    w->resize(360, 600);
    w->show();
    QApplication::processEvents();
    const QList<QWidget*> buttons = w->findChildren<QWidget*>("attendee.invite");
    EXPECT_EQ(buttons.size(), 2) << "Zoe's button stays under its spinner, Adam's has none";
    const QList<QWidget*> spinners = w->findChildren<QWidget*>("attendee.inviteSpinner");
    ASSERT_EQ(spinners.size(), 1);
    // The spinner is a child of the button, so its geometry is in the button's own coordinates and
    // its centre can be compared directly with the centre of the button's rect.
    QWidget* button = spinners[0]->parentWidget();
    ASSERT_TRUE(buttons.contains(button));
    EXPECT_EQ(spinners[0]->size(), QSize(20, 20));
    EXPECT_EQ(spinners[0]->geometry().center(), button->rect().center()) << "centred over the button";
    EXPECT_TRUE(spinners[0]->isVisible());
    tick(400); // the spinner's arc under way
    grab(*w, "conf-attendee-invite-pending");
}

TEST_F(AttendeeList, TheInviteSpinnersRedrawIsNotAskedOnceTheListIsDisposed)
{
    // Two clocks run here. The list reads now to decide whether an invite is still pending, while
    // tick() drives the scheduled redraw and cannot touch now. A test has to move both to let an
    // invite run out.
    int64_t now = 0;
    int redraws = 0;
    AttendeeListUI attendees(state(), [&now] { return now; });
    attendees.setUpdateCallback([&redraws] { ++redraws; });
    attendees.sync();
    attendees.invite(attendees.shownMissing().at(0));
    now = 3000;
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    // Counted after the invite and the build, which may have asked for redraws of their own, so
    // that only the scheduled one is measured.
    const int drawn = redraws;
    tick(3000);
    EXPECT_EQ(redraws, drawn + 1) << "the list is drawn again to see whether the spinner's time is up";
    // Building again while the invite is still pending at 3000 schedules the next redraw. Without
    // this there would be nothing for dispose() to cancel, and the last check would pass for the
    // wrong reason.
    w.reset(attendees.buildWidget());
    // The page closes while the invite is under way: its list goes before the redraw is due.
    attendees.dispose();
    tick(3000);
    EXPECT_EQ(redraws, drawn + 1) << "a disposed list asks its page for no redraw";
}

TEST_F(AttendeeList, WaitingCallersComeFirstAndEachJoinedSpeakerHasAMeter)
{
    // Set before the page is made, because the page asks for the title of the current meeting
    // while it is being constructed. With no meeting id there would be no request to answer below.
    call->meetingId = 5;
    call->participants[2].state = 0x08 | 0x02; // Carol is muted
    // A conference call id of 0 means that Dan has not joined yet. He gets a row like the others
    // but no level meter.
    addParticipant(*call, 4, 0, "Dan Dialled");
    // A caller waits in the host lobby for meeting 5, whose group has no title of its own.
    waitInLobby(5);
    ASSERT_TRUE(state().csList()->hostLobby().isNotEmpty());

    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    // Of a recorded window request, argument 1 is the kind, 2 the request's id that the answer
    // must carry, and 4 the payload as a quoted string. The fake's log holds all requests since
    // the start of the test, so it is filtered by kind.
    std::vector<std::vector<std::string>> asked;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" && c.args.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kMeetingTitle))
            asked.push_back(c.args);
    ASSERT_EQ(asked.size(), 1u) << "the page asks the main window for meeting 5's title";
    {
        // The sections are read after the slivers are built. The widget itself is not needed and
        // is deleted at the end of the block, before the answer arrives, so the title has to be
        // kept by the lobby and not by a widget.
        std::unique_ptr<QWidget> before(page->lobby().createSlivers());
        ASSERT_EQ(page->lobby().sections().size(), 1u);
        EXPECT_EQ(page->lobby().sections()[0].title, "") << "no title before the answer";
    }
    EXPECT_EQ(asked[0].at(4), "\"5\"");
    const std::string id = asked[0].at(2);
    // Plays the main window's answer by hand. The id ties it to the request recorded above, and
    // the last argument is the length of the text: 5 for Board, and 4 for Late further down.
    TKD::TkdWindowChannel::__onResponse(*two, uint32_t(std::stoul(id)), "Board", 5);
    EXPECT_EQ(page->lobby().meetingTitle(), "Board");

    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w(page->createWidget(controller, nullptr));
    w->resize(360, 700);
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(page->lobby().sections().size(), 1u);
    EXPECT_EQ(page->lobby().sections()[0].title, "Board") << "the untitled group reads the meeting's title";
    // Lobby groups, the delimiter, then the search box and the participants, in one scroll list.
    QWidget* header = w->findChild<QWidget*>("hostLobbyHeader5");
    QWidget* delimiter = w->findChild<QWidget*>("confAttendees.lobbyDelimiter");
    const auto inputs = childrenOf<Tallik::Widgets::SearchInput>(*w);
    QWidget* search = inputs.empty() ? nullptr : inputs[0];
    ASSERT_TRUE(header && delimiter && search);
    // The widgets sit at different depths of the tree, so their own y values cannot be compared;
    // each is mapped into the page's coordinates first.
    auto y = [&](QWidget* c) { return c->mapTo(w.get(), QPoint()).y(); };
    EXPECT_LT(y(header), y(delimiter));
    EXPECT_LT(y(delimiter), y(search));
    EXPECT_EQ(w->findChild<QWidget*>("confAttendees.autoAccept"), nullptr) << "no separate auto-accept box";
    // The conference window's header: title and status on one line, the small action button.
    QWidget* title = header->findChild<QWidget*>("hostLobbyTitle");
    QWidget* status = header->findChild<QWidget*>("hostLobbyStatus");
    ASSERT_TRUE(title && status);
    // Compares the middles and not the tops, since two labels on one line may differ in height.
    EXPECT_EQ(title->mapTo(header, QPoint()).y() + title->height() / 2,
              status->mapTo(header, QPoint()).y() + status->height() / 2);
    EXPECT_LT(title->mapTo(header, QPoint()).x(), status->mapTo(header, QPoint()).x());
    QWidget* action = header->findChild<QWidget*>("hostLobbyMain");
    ASSERT_NE(action, nullptr);
    // "Merge all" of an ongoing group is the outlined button, as in the main window: light inside.
    const QImage look = action->grab().toImage();
    EXPECT_GT(QColor(look.pixel(6, look.height() / 2)).lightness(), 200) << "outlined, not filled green";
    QTest::mouseClick(action, Qt::LeftButton, {}, QPoint(10, action->height() / 2));
    std::vector<std::string> accepted;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" &&
            c.args.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kHostLobbyAcceptGroup))
            accepted.push_back(c.args.at(4));
    EXPECT_EQ(accepted, (std::vector<std::string>{"\"5:5\""}))
        << "Merge all asks the main window to merge the group into call 5";
    EXPECT_EQ(w->findChildren<QWidget*>("attendee.participant").size(), 4u);
    // Meters for the joined participants with audio: not for Carol (muted) nor Dan (still called).
    EXPECT_EQ(childrenOf<Tallik::Widgets::ASLevelWidget>(*w).size(), 2u);
    EXPECT_EQ(w->findChildren<QWidget*>("attendee.muted").size(), 1u);
    grab(*w, "conf-attendee-list-lobby");
    QWidget* invite = w->findChild<QWidget*>("confAttendees.invite");
    ASSERT_NE(invite, nullptr);
    QTest::mouseClick(invite, Qt::LeftButton, {}, invite->rect().center());
    EXPECT_EQ(controller.pages().size(), 2u) << "Invite opens the invite page on the panel's stack";

    // A late title for a meeting that is no longer current is dropped.
    call->meetingId = 6;
    // The meeting is now 6, so the title Board no longer applies: it is cleared and a second
    // request goes out. The title stays empty until an answer to that request comes.
    page->lobby().getActiveCallGroupTitle();
    asked.clear();
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" && c.args.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kMeetingTitle))
            asked.push_back(c.args);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(page->lobby().meetingTitle().isEmpty());
    // Meeting id 0 has a fixed title that is there at once, without waiting for an answer. This
    // makes the request for meeting 6, asked[1], out of date while it is still open, and its
    // answer must not replace the title.
    call->meetingId = 0;
    page->lobby().getActiveCallGroupTitle();
    EXPECT_EQ(page->lobby().meetingTitle(), "Personal meeting");
    TKD::TkdWindowChannel::__onResponse(*two, uint32_t(std::stoul(asked[1].at(2))), "Late", 4);
    EXPECT_EQ(page->lobby().meetingTitle(), "Personal meeting");
    page->onPageDispose();
}

TEST_F(AttendeeList, AnAttendeeWhoJoinsIsListedAtOnceAndLeavesTheInvited)
{
    int redraws = 0;
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    attendees.setUpdateCallback([&redraws] { ++redraws; });
    attendees.sync();
    ASSERT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park", "Adam Bell"}));
    // Adam enters the fake with his user id before the event is fired, so that whoever reads him
    // on the event sees the complete participant. The id 103 is that of the invited contact, which
    // moves him from the absentees to the participants.
    addParticipant(*call, 4, kLocalCallId + 3, "Adam Bell");
    call->participants.back().userId = 103;
    call->link()->onParticipantAdded(call->index(), 4, nullptr);
    // One join asks for one redraw. It is counted before sync(), so the request comes from the
    // event itself and not from a later reading of the list.
    EXPECT_EQ(redraws, 1);
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Me Myself", "Bob Stone", "Carol", "Adam Bell"}));
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park"}));
}

TEST_F(AttendeeList, AnInviteeWhoseCallJoinsTheConferenceIsRedrawnAsAParticipant)
{
    // The invitee's call rings: its member line is a participant without a conference call id.
    addParticipant(*call, 4, 0, "Dan Invited", 0);
    call->participants.back().memberState = 3;
    int redraws = 0;
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    attendees.setUpdateCallback([&redraws] { ++redraws; });
    // Builds a fresh widget each time and collects the text of each label, so the result shows the
    // present state and not a kept row. The separator keeps a searched text from matching across
    // the end of one label and the start of the next.
    auto texts = [&attendees] {
        std::unique_ptr<QWidget> w(attendees.buildWidget());
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
        return out.join("|");
    };
    EXPECT_TRUE(texts().contains("Joining ")) << texts().toStdString();
    // Its call joins: the native side merges the conference attendee into the same participant.
    call->participants.back().callId = kLocalCallId + 3;
    call->participants.back().state = 0x08;
    // The participant keeps id 4 and only its fields change, so this is a change of info and not a
    // new participant. The new call id and state are set before the event, as the redraw reads
    // them.
    call->link()->onParticipantInfoChanged(call->index(), 4, nullptr);
    EXPECT_EQ(redraws, 1) << "the page redraws";
    const QString after = texts();
    EXPECT_FALSE(after.contains("Joining ")) << after.toStdString();
    EXPECT_FALSE(after.contains("no audio")) << after.toStdString();
}

TEST_F(AttendeeList, AChangedContactOfAnInvitedAbsenteeIsReloadedAndRedrawn)
{
    int redraws = 0;
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    attendees.setUpdateCallback([&redraws] { ++redraws; });
    attendees.sync();
    ASSERT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park", "Adam Bell"}));
    // The same contact list that the attendee list listens to, reached through this window's
    // client and the user's id. Firing on it reaches the list just as a change from the contacts
    // service would.
    auto contacts = TKD::Zaz::ZazClient2::instance(*two).personaContacts(kMe);
    ASSERT_NE(contacts, nullptr);
    // Somebody who is not an invited absentee changes nothing.
    contacts->onContactChanged(reinterpret_cast<tkd_zaz_cnt*>(&contactObjects[104]));
    EXPECT_EQ(redraws, 0);
    // The new name is put in place before the event. The reload asks the fake again, which reads
    // contactNames at that moment; the event itself carries no name.
    contactNames[102] = "Zoe Parker";
    contacts->onContactChanged(reinterpret_cast<tkd_zaz_cnt*>(&contactObjects[102]));
    EXPECT_EQ(redraws, 1);
    attendees.sync();
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Parker", "Adam Bell"}));
}

TEST_F(AttendeeList, ARightClickAnywhereOnAParticipantRowOpensItsMenu)
{
    knowCarolByNumber();
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    std::unique_ptr<QWidget> w = shown(attendees);
    // Carol is known by her number: it comes first, her name (selectable) second.
    auto* line2 = w->findChild<QLabel*>("attendee.line2");
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->text(), "Carol");
    // One target is Carol's second line and the other the second participant's first line. Both
    // are selectable texts that could keep the right click for themselves, so the click has to get
    // through them to the row.
    for (QWidget* target : {static_cast<QWidget*>(line2), w->findChildren<QWidget*>("attendee.name").at(1)}) {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(4, target->height() / 2));
        EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*two)) << target->objectName().toStdString();
        // Removes the menu before the next round, or hasItem() would still be true from this one
        // and the second click would prove nothing.
        Tallik::Widgets::OverlayLayer::removeTopItem(*two);
        clock->advance(Tallik::Widgets::ClickMask::kWindowMs); // one menu per click
    }
}

TEST_F(AttendeeList, BothLinesOfAParticipantRowAreSelectedWithTheMouse)
{
    knowCarolByNumber();
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    std::unique_ptr<QWidget> w = shown(attendees);
    auto* line2 = w->findChild<QLabel*>("attendee.line2");
    ASSERT_NE(line2, nullptr);
    EXPECT_TRUE(line2->textInteractionFlags() & Qt::TextSelectableByMouse);
    Tallik::Widgets::SelectableFadeText* line1 = nullptr;
    for (QWidget* name : w->findChildren<QWidget*>("attendee.name")) {
        // The object name alone does not tell the widget's type, so the cast checks it. Each first
        // line must pass, while only Carol's is kept for the double click.
        auto* text = dynamic_cast<Tallik::Widgets::SelectableFadeText*>(name);
        ASSERT_NE(text, nullptr) << "every first line is selectable";
        if (text->text() == "+1 555 0177") line1 = text;
    }
    ASSERT_NE(line1, nullptr);
    // The double click takes the whole number, spaces included, and not just the group of digits
    // under the mouse.
    QTest::mouseDClick(line1, Qt::LeftButton, {}, QPoint(4, line1->height() / 2));
    EXPECT_EQ(line1->selectedText(), "+1 555 0177");
    EXPECT_EQ(line1->contextMenuPolicy(), Qt::NoContextMenu) << "its right click opens the row's menu";
    grab(*w, "attendee-list-selected-name");
}

TEST_F(AttendeeList, ThePageEndsItsListWhenDisposed)
{
    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    // Suggestions begin with a sync under a non-empty search, so both calls are needed before
    // there is a filter that the page can end.
    page->list().setSearchText("z");
    page->list().sync();
    ASSERT_TRUE(page->list().hasSuggestions());
    page->onPageDispose();
    EXPECT_FALSE(page->list().hasSuggestions()) << "the suggestions end with the page";
    EXPECT_EQ(count("tkd_zaz_cnf_destroy"), 1u);
}

TEST_F(AttendeeList, ThePagesContentStandsOverAThinLineGreyLine)
{
    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w(page->createWidget(controller, nullptr));
    w->resize(360, 700);
    w->show();
    QApplication::processEvents();
    QWidget* line = w->findChild<QWidget*>("confAttendees.line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->width(), 360) << "full width";
    const QImage shot = line->grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() / 2, 0), Tallik::Widgets::KitColors::lineGrey);
    page->onPageDispose();
}

TEST_F(AttendeeList, AnInvitedAbsenteeShowsTheContactsAvatarWithItsInitials)
{
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    w->resize(360, 600);
    w->show();
    QApplication::processEvents();
    const auto rows = w->findChildren<QWidget*>("actorRow");
    ASSERT_EQ(rows.size(), 5u);
    // The absentees' rows follow the three participants, so the first absentee, Zoe, is rows[3].
    // No sync() is called before this: building the widget has already filled the list.
    const std::shared_ptr<TKD::Zaz::ZazContact> zoe = attendees.shownMissing().at(0);
    ASSERT_EQ(zoe->displayName(), "Zoe Park");
    EXPECT_EQ(zoe->avatarInfo().initials, "ZP");
    QWidget* avatar = rows[3]->findChild<QWidget*>("avatarDefault");
    ASSERT_NE(avatar, nullptr);
    Tallik::Widgets::Avatar2::Style dual;
    dual.border = Tallik::Widgets::AvatarBorderType::dual;
    // Builds the same avatar on its own, from the contact's info and in the same border style, to
    // have an image to compare with. The builder may return the tile itself or a widget around it,
    // so both cases are handled below.
    std::unique_ptr<QWidget> expected(Tallik::Widgets::Avatar2::buildWidget(*two, zoe->avatarInfo(), 40, 40, dual));
    QWidget* tile = expected->objectName() == "avatarDefault" ? expected.get()
                                                               : expected->findChild<QWidget*>("avatarDefault");
    ASSERT_NE(tile, nullptr);
    // Two images are equal only if their sizes are too. The expected tile was never laid out in a
    // window, so it takes the size of the one in the row before both are grabbed.
    tile->resize(avatar->size());
    EXPECT_EQ(avatar->grab().toImage(), tile->grab().toImage()) << "her initials on her own colour";
}

TEST_F(AttendeeList, PersonRowsDrawTheirAvatarsWithTheDualBorder)
{
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    w->resize(360, 600);
    w->show();
    QApplication::processEvents();
    const auto rows = w->findChildren<QWidget*>("actorRow");
    ASSERT_EQ(rows.size(), 5u) << "three participants and two invited absentees";
    for (QWidget* row : rows) {
        QWidget* avatar = row->findChild<QWidget*>("avatarDefault");
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->size(), QSize(43, 43)) << "40 x 40 grown by the dual border's 3 px";
    }
    grab(*w, "conf-attendee-list-dual-avatars");
}

TEST_F(AttendeeList, TheLobbyListKeepsItsScrollPositionWhenThePageIsDrawnAgain)
{
    call->meetingId = 5;
    // Ids 10 to 21 keep clear of the three participants from SetUp. Fifteen rows and a lobby group
    // on a page 400 high make the list long enough to scroll.
    for (uint32_t i = 0; i < 12; ++i)
        addParticipant(*call, 10 + i, kLocalCallId + 10 + i, "Guest " + std::to_string(i));
    waitInLobby(5);
    ASSERT_TRUE(state().csList()->hostLobby().isNotEmpty());
    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    // Makes the page anew each time, unlike drawPage(), because the scroll position has to survive
    // a new scroll area and not just a refresh in place.
    auto shownPage = [&] {
        std::unique_ptr<QWidget> w(page->createWidget(controller, nullptr));
        w->resize(360, 400);
        w->show();
        QApplication::processEvents();
        return w;
    };
    std::unique_ptr<QWidget> first = shownPage();
    auto* scroll = first->findChild<QScrollArea*>("confAttendees.lobbyScroll");
    ASSERT_NE(scroll, nullptr);
    // A scroll bar clamps its value to the maximum, so without more than 200 to scroll the
    // position set next would be cut short and the comparison at the end would mean little.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 200) << "a list taller than the page";
    scroll->verticalScrollBar()->setValue(200);

    // A lobby change, a participant's change or a search keystroke draws the page again.
    std::unique_ptr<QWidget> second = shownPage();
    // The old page goes after the new one is up. Its end must not overwrite or reset the position
    // that the new list has taken over.
    first.reset();
    QApplication::processEvents();
    auto* again = second->findChild<QScrollArea*>("confAttendees.lobbyScroll");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->verticalScrollBar()->value(), 200) << "the list opens where the last one stood";
    grab(*second, "conf-attendee-list-lobby-scrolled");
    page->onPageDispose();
}

// With callers waiting, a participant's change or a search keystroke redraws the list's rows in
// place: the lobby's groups (a press on a group's action), the search box and its text stay. A
// change of the call's session makes the page anew.
TEST_F(AttendeeList, WithWaitingCallersARedrawOfTheListKeepsTheLobbyAndTheSearch)
{
    call->meetingId = 5;
    waitInLobby(5);
    ASSERT_TRUE(state().csList()->hostLobby().isNotEmpty());
    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w;
    const auto draw = [&] { drawPage(*page, controller, w); };
    draw();
    // A QPointer turns null when its widget is deleted, which is how the test tells a kept widget
    // from one made again with the same name and look.
    QPointer<QWidget> action = w->findChild<QWidget*>("hostLobbyMain");
    const auto inputs = childrenOf<Tallik::Widgets::SearchInput>(*w);
    ASSERT_TRUE(action && !inputs.empty());
    QPointer<QWidget> edit = inputs[0]->field();
    auto* field = inputs[0]->field();
    ASSERT_EQ(w->findChildren<QWidget*>("attendee.participant").size(), 3u);
    QPointer<QWidget> carol = w->findChildren<QWidget*>("attendee.participant").at(2);

    const QPoint at(10, action->height() / 2);
    // The button is held down across the redraw. A click needs press and release on the same
    // widget, so the release below merges the group only if this very button is still there.
    QTest::mousePress(action, Qt::LeftButton, {}, at);
    // Bob mutes meanwhile.
    call->participants[1].state |= 0x02;
    call->link()->onParticipantStateChanged(call->index(), call->participants[1].participantId, nullptr);
    draw();
    // Widgets given to deleteLater() live on until this event is handled. Without it a discarded
    // row or button would still look alive to its QPointer and the checks below would pass
    // wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(action) << "the lobby's groups were made again";
    EXPECT_TRUE(carol) << "a row that shows the same stays";
    EXPECT_EQ(w->findChildren<QWidget*>("attendee.muted").size(), 1u);
    QTest::mouseRelease(action, Qt::LeftButton, {}, at);
    std::vector<std::string> accepted;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" &&
            c.args.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kHostLobbyAcceptGroup))
            accepted.push_back(c.args.at(4));
    EXPECT_EQ(accepted, (std::vector<std::string>{"\"5:5\""})) << "the press went on to Merge all";

    // A search keystroke: the same box keeps its text; the rows follow it.
    field->setFocus();
    QTest::keyClicks(field, "bo");
    draw();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(edit) << "the search box was made again";
    EXPECT_EQ(field->text(), "bo");
    EXPECT_TRUE(action);
    int shown = 0;
    // Rows that do not match may stay in the tree hidden, so the visible ones are counted and not
    // the children found. Each true adds one.
    for (QWidget* row : w->findChildren<QWidget*>("attendee.participant")) shown += row->isVisibleTo(w.get());
    EXPECT_EQ(shown, 1) << "Bob alone matches";
    grab(*w, "conf-attendee-list-lobby-kept");

    page->onSessionInfoChanged();
    EXPECT_TRUE(page->refreshWidget()) << "the lobby's groups follow the call's session in place";
    EXPECT_TRUE(edit && action);
    page->onPageDispose();
}

// A caller who comes to the host lobby while the host types a search: the groups take the new row
// in place; the search box keeps its text, cursor and the keyboard, the waiting caller's row and the
// participants' rows that show stay.
TEST_F(AttendeeList, ACallerWhoComesToTheLobbyLeavesTheSearchAndTheRowsAsTheyAre)
{
    call->meetingId = 5;
    waitInLobby(5);
    // A typed text and the number of participants it leaves: o is in Bob Stone and Carol but not
    // in Me Myself, so two; bo is in Bob alone.
    struct Case {
        QString typed;
        int matches;
    };
    uint64_t next = 48;
    for (const Case& c : {Case{"o", 2}, Case{"bo", 1}}) {
        SCOPED_TRACE(c.typed.toStdString());
        auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
        Tallik::Utils::ViewController controller(*two, page);
        std::unique_ptr<QWidget> w;
        const auto draw = [&] { drawPage(*page, controller, w); };
        draw();
        // Qt reports a focus widget only while one of the application's windows is active, so
        // without this the check of the keyboard focus below could not hold.
        w->activateWindow();
        const auto inputs = childrenOf<Tallik::Widgets::SearchInput>(*w);
        ASSERT_FALSE(inputs.empty());
        auto* field = inputs[0]->field();
        QPointer<QWidget> edit = field;
        field->setFocus();
        QTest::keyClicks(field, c.typed);
        draw();
        // Clears what the typing itself discarded, so that a widget missing later was lost to the
        // new caller's redraw and not to this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const size_t callers = w->findChildren<QWidget*>("hostLobbyRow").size();
        QPointer<QWidget> eve = w->findChild<QWidget*>("hostLobbyRow");
        std::vector<QPointer<QWidget>> shown;
        // Takes the rows left by the search. The hidden ones may come or go without the user
        // seeing it, so they are not followed.
        for (QWidget* row : w->findChildren<QWidget*>("attendee.participant"))
            if (row->isVisibleTo(w.get())) shown.emplace_back(row);
        ASSERT_TRUE(eve);
        ASSERT_EQ(int(shown.size()), c.matches);

        TKDFake::CallBridge::FakeCall& late = world->make(next, next, 0x04);
        late.meetingId = 5;
        late.peerName = "Fay Late";
        world->fireNewCall(late);
        state().csList()->hostLobby().onCallApproved(next, 5, std::nullopt);
        ++next;
        draw();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(edit) << "the search box was made again";
        EXPECT_EQ(field->text(), c.typed);
        EXPECT_EQ(field->cursorPosition(), c.typed.size());
        EXPECT_EQ(QApplication::focusWidget(), field) << "the typing goes on in the same box";
        EXPECT_TRUE(eve) << "a caller's row that shows the same stays";
        for (const QPointer<QWidget>& row : shown)
            EXPECT_TRUE(row && row->isVisibleTo(w.get())) << "a participant's shown row stays";
        int listed = 0;
        for (QWidget* row : w->findChildren<QWidget*>("hostLobbyRow")) listed += row->isVisibleTo(w.get());
        EXPECT_EQ(size_t(listed), callers + 1) << "the new caller is listed";
        grab(*w, "conf-attendee-list-lobby-caller-" + c.typed);
        page->onPageDispose();
    }
}

// The host's "Auto-accept guests" follows the lobby's value, which the main window sends back after
// a click: the box takes it in place and the list's rows stay.
TEST_F(AttendeeList, TheAutoAcceptBoxTakesTheLobbysValueInPlace)
{
    call->meetingId = 5;
    // The user is made the host, and the change is announced, before the page is made; the box is
    // there for a host, and showsAutoAccept() confirms it first.
    call->state.sessionFlags |= TKD::TkdCallSessionImpl::kMeHost;
    call->fireStateChanged();
    auto page = std::make_shared<Tallik::Conf::ConfAttendeeListPage>(state());
    ASSERT_TRUE(page->showsAutoAccept());
    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w;
    drawPage(*page, controller, w);
    QPointer<QWidget> row = w->findChild<QWidget*>("confAttendees.autoAccept");
    ASSERT_TRUE(row);
    QPointer<Tallik::Widgets::CheckBox> box = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(row);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->value());
    const QPointer<QWidget> bob = w->findChildren<QWidget*>("attendee.participant").at(1);

    // First the lobby accepts guests for group 5, which is the current meeting, and the box must
    // be checked; then for no group, and it must be cleared. Setting the value on the lobby
    // directly stands for the answer after a click. The box starts unchecked, so both rounds are
    // real changes.
    for (const std::optional<uint64_t> group : {std::optional<uint64_t>(5), std::optional<uint64_t>()}) {
        state().csList()->hostLobby().setAutoAcceptGroupId(group);
        drawPage(*page, controller, w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(row && box && bob) << "the page was made again";
        EXPECT_EQ(box->value(), group.has_value());
        if (group) grab(*w, "conf-attendee-auto-accept-checked");
    }
    page->onPageDispose();
}

// A participant's reaction (which the list does not show) leaves the participant's row as it is:
// the same row widget, its meter with it (and so a selection in its name), stays.
TEST_F(AttendeeList, AReactionLeavesTheParticipantsRow)
{
    AttendeeListUI attendees(state());
    // The list asks for a redraw and the callback refreshes it in place, as a page would. The
    // refresh must return true, which means that the shown widget was updated and needs no
    // replacement. The ASSERT leaves the lambda only, but still fails the test.
    attendees.setUpdateCallback([&attendees] { ASSERT_TRUE(attendees.refresh()); });
    std::unique_ptr<QWidget> w = shown(attendees);
    const QList<QWidget*> rows = w->findChildren<QWidget*>("attendee.participant");
    ASSERT_EQ(rows.size(), 3);
    const QPointer<QWidget> bob = rows.at(1);
    const QPointer<QWidget> meter = bob->findChild<QWidget*>("attendee.level");
    ASSERT_TRUE(meter);
    call->participants[1].reaction = 4;
    // Fires the same event as a mute does, so the list cannot tell from the event that nothing it
    // shows has changed; it has to compare what the row shows.
    call->link()->onParticipantStateChanged(call->index(), call->participants[1].participantId, nullptr);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bob && meter) << "Bob's row was made again";
    grab(*w, "conf-attendee-row-after-reaction");
}

namespace {

// A redraw brings the shown list up to date in place: the rows that show the same stay the same
// widgets, meters and Invite buttons with them; a changed row is made anew; an invited absentee's
// spinner goes on a redraw after its ten seconds as before.
TEST_F(AttendeeList, ARedrawKeepsTheRowsThatShowTheSame)
{
    int64_t now = 0;
    AttendeeListUI attendees(state(), [&now] { return now; });
    attendees.setUpdateCallback([&attendees] { ASSERT_TRUE(attendees.refresh()); });
    std::unique_ptr<QWidget> w = shown(attendees);
    // Leaves out hidden meters, so a row taken out of view but not yet deleted does not count. The
    // order is that of the rows: Me Myself, Bob, Carol.
    const auto meters = [&w] {
        std::vector<QPointer<QWidget>> out;
        for (QWidget* m : w->findChildren<QWidget*>("attendee.level"))
            if (!m->isHidden()) out.push_back(m);
        return out;
    };
    const auto visible = [&w](const char* name) {
        int n = 0;
        for (QWidget* c : w->findChildren<QWidget*>(name)) n += c->isVisibleTo(w.get());
        return n;
    };
    const std::vector<QPointer<QWidget>> before = meters();
    ASSERT_EQ(before.size(), 3u) << "Me, Bob and Carol speak";
    const QList<QWidget*> invites = w->findChildren<QWidget*>("attendee.invite");
    ASSERT_EQ(invites.size(), 2);
    const QPointer<QWidget> zoe = invites[0], adam = invites[1];

    // Bob mutes: his meter gives way to the muted icon, every other row stays.
    call->participants[1].state |= 0x02;
    call->link()->onParticipantStateChanged(call->index(), call->participants[1].participantId, nullptr);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before[0] && before[2]) << "Me's and Carol's meters stay";
    EXPECT_FALSE(before[1]) << "Bob's row is made anew";
    EXPECT_EQ(visible("attendee.muted"), 1);
    EXPECT_EQ(meters().size(), 2u);
    EXPECT_TRUE(zoe && adam) << "the Invite buttons stay";

    // Zoe is invited: her row takes the spinner; Adam's stays.
    attendees.invite(attendees.shownMissing().at(0));
    // The invite redraws the list at once, without a tick, so the old row of Zoe is already
    // waiting for deletion here and her Invite button goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zoe);
    EXPECT_TRUE(adam);
    EXPECT_EQ(visible("attendee.inviteSpinner"), 1);
    // At 4000 the invite has 6000 ms left, so this redraw keeps the spinner and schedules the next
    // one. At 10001 the window is over and that next redraw takes the spinner away. Now has to be
    // set before each tick, because the redraw reads it while it runs.
    now = 4000;
    tick(1); // the redraw scheduled at the invite
    now = 10001;
    tick(4000); // and the one the last redraw scheduled: the window has passed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visible("attendee.inviteSpinner"), 0);
    EXPECT_TRUE(adam);
    grab(*w, "conf-attendee-kept-rows");
}

} // namespace
