/*
 * Checks the widget that lists meetings and calls as lines of text, with the details of the
 * selected call, over a fake core. The fixture builds a context whose core calls are answered by
 * handlers, and a test then changes the fake state and fires the callback that reports the change.
 * Changing a fake's field alone does not alter the view: its lines are a drawing that stays until
 * a selection, a participant change or refresh() makes the next one. The fake core is one shared
 * instance, so it is reset both before and after each test.
 */
#include "TKD/ManualScheduler.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKDFake/MeetingsFake.h"
#include "Tallik/Dev/CallsListWidget.h"
#include "TestSupport/TempDir.h"
#include "DevApplication.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using Tallik::Dev::CallsListWidget;
using TKDFake::CallBridge::FakeCall;

namespace {

TKDFake::Core& fake()
{
    return TKDFake::Core::instance();
}

// A main-window context over the fake core, with a client whose main persona has a meetings
// manager (its link kept) and fake call bridges.
class CallsListView : public ::testing::Test {
protected:
    // The handlers are in place before the context starts and before withClient() runs, as the
    // client's setup asks for the persona, its id and its meetings manager through them.
    void SetUp() override
    {
        DevTests::ensureApplication();
        fake().reset();
        calls = std::make_unique<TKDFake::CallBridge::CallWorld>();
        meetings = std::make_unique<TKDFake::Meetings::MeetingWorld>();
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return 100; });
        TKD_FAKE_ON(tkd_zaz_per_meetings, [this](void*) -> void* { return &manager; });
        // Keeps a copy of the callbacks given to the manager, which addMeeting() later calls to
        // play the core's part.
        TKD_FAKE_ON(tkd_zaz_mm_setLink, [this](void*, const tkd_zaz_mm_Link* l) { mmLink = *l; });
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
    }
    // Takes things down in the reverse order of their making: the view was built on *ctx, so it
    // goes before the context, and the fakes go last.
    void TearDown() override
    {
        view.reset();
        ctx.reset();
        meetings.reset();
        calls.reset();
        fake().reset();
    }
    // The client's handle is just the address of an int of the fixture.
    void withClient() { TKD::Zaz::ZazState::of(*ctx).init(TKDFake::Handle{&client}); }
    // Needs withClient() first, since mmLink is empty until the manager's link has been set. The
    // fields are filled in before the callback fires, so its receiver finds the meeting complete.
    void addMeeting(uint64_t id, const std::string& title, uint64_t bridge)
    {
        TKDFake::Meetings::FakeMeeting& m = meetings->add();
        m.id = id;
        m.title = title;
        m.bridgeId = bridge;
        mmLink.onMeetingAdded(int32_t(mmLink.index), TKDFake::Handle{&m});
    }
    // Only constructs the widget and does not put it on screen; tests that need real painting or
    // mouse events also call view->show(). The list may be null, which leaves the meetings alone.
    void show(std::shared_ptr<TKD::TkdCSListImpl> list)
    {
        view = std::make_unique<CallsListWidget>(*ctx, std::move(list));
    }
    // Saves the shown view as a picture (into TK_GALLERY_DIR when set).
    void grab(QSize size, const QString& file)
    {
        TestSupport::TempDir temp("tk-calls-list");
        const QByteArray gallery = qgetenv("TK_GALLERY_DIR");
        const QString dir = gallery.isEmpty() ? QString::fromStdString(temp.path) : QString::fromLocal8Bit(gallery);
        view->resize(size);
        view->show();
        // Lets the pending show and layout events run, so that the picture has the new size.
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->grab().save(dir + "/" + file));
    }
    // The button of the current drawing (an older one waits for its deferred deletion).
    QPushButton* button(const QString& text) const
    {
        // Goes through all the buttons and keeps the last match, so a newer drawing wins over an
        // older one with the same text. Gives null if no button has the text, and the tests that
        // click the result directly count on it being there.
        QPushButton* found = nullptr;
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->text() == text) found = b;
        return found;
    }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> calls;
    std::unique_ptr<TKDFake::Meetings::MeetingWorld> meetings;
    std::unique_ptr<TKD::UiContext> ctx;
    std::unique_ptr<CallsListWidget> view;
    // Only the addresses of these are used, as distinct handles; their values are never read here.
    int client = 0, persona = 0, manager = 0;
    tkd_zaz_mm_Link mmLink{};
};

} // namespace

TEST_F(CallsListView, WithoutASessionItListsTheMeetingsOnly)
{
    withClient();
    addMeeting(501, "Standup", 0);
    addMeeting(502, "Review", 9001);
    // A client alone gives no call list, so the view below is built with a null one and still has
    // its meetings.
    EXPECT_EQ(CallsListWidget::sessionList(*ctx), nullptr);
    show(CallsListWidget::sessionList(*ctx));
    EXPECT_EQ(view->lines(), (QStringList{"Meeting: 501 [Standup], cb: 0", "Meeting: 502 [Review], cb: 9001"}));
}

TEST_F(CallsListView, ListsTheCallsAndTheSelectedCallsDetails)
{
    // The list exists before the calls are fired, so it hears of them by their new-call events.
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& phone = calls->make(7, 11, 0x80);
    phone.peerName = "Bob";
    phone.peerNumber = "15550099";
    // The two numbers show up in different places: the list line says "Call #12", the second
    // number, while the details say "Call #8" and repeat 12 as the session id.
    FakeCall& lobby = calls->make(8, 12, 0x04 | 0x10 | 0x20);
    lobby.peerName = "Ann";
    tkd_csb_ParticipantInfo p{};
    p.callId = 3;
    p.memberId = 44;
    p.reaction = 2;
    // displayName points into this string without owning it, so the string has to outlive every
    // drawing that reads the participant.
    std::string name = "Carl";
    p.displayName = {name.data(), int32_t(name.size()), 0};
    lobby.participants.push_back(p);
    calls->fireNewCall(phone);
    calls->fireNewCall(lobby);
    show(list);
    EXPECT_EQ(view->lines(), (QStringList{"Call #11 [Bob] [] [] : TkdCSCollectionType.phone",
                                          "Call #12 [Ann] [] [] : TkdCSCollectionType.hostLobby"}));
    // The click selects the call and redraws at once; no event loop runs before the lines are read
    // again.
    button("Call #12 [Ann] [] [] : TkdCSCollectionType.hostLobby")->click();
    EXPECT_EQ(view->lines(),
              (QStringList{
                  "Call #11 [Bob] [] [] : TkdCSCollectionType.phone",
                  "Call #12 [Ann] [] [] : TkdCSCollectionType.hostLobby", "Call #8 status: 1, group: true",
                  "Session id: 12, phone cll id: 0, meeting: 0, bridge: 0", "Peer: 0 [Ann] [] []", "Local: 0 [] [] []",
                  "[Carl] [] [] user: [0] url: [], spcall: [44], voipSID: [3], reaction: [2]", "Set unread counter"}));
    grab(QSize(640, 360), "calls-list.png");
}

TEST_F(CallsListView, OnlyThePeerLineOfTheDetailsIsSelectableText)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11, 0x20);
    a.peerName = "Bob";
    tkd_csb_ParticipantInfo p{};
    std::string name = "Carl";
    p.displayName = {name.data(), int32_t(name.size()), 0};
    a.participants.push_back(p);
    calls->fireNewCall(a);
    show(list);
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, a.handle()));
    // The labels of the current drawing by their first word (an older drawing waits for deletion).
    std::map<QString, Qt::TextInteractionFlags> flags;
    // isVisibleTo() asks whether a label would show if the view did, so it works although this
    // view is never put on screen, and it leaves out hidden labels.
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->isVisibleTo(view.get())) flags[l->text().section(' ', 0, 0)] = l->textInteractionFlags();
    // Five different first words: Call, Session, Peer:, Local: and [Carl]. The list lines are
    // buttons and do not count. Without this check an empty map would pass the loop below.
    ASSERT_EQ(flags.size(), 5u);
    for (const auto& [word, f] : flags)
        EXPECT_EQ(f.testFlag(Qt::TextSelectableByMouse), word == "Peer:") << word.toStdString();
}

// The count belongs to the view and not to the call: two presses on the first call send 1 and 2,
// and the first press on the second call sends 3.
TEST_F(CallsListView, EachPressSendsTheNextUnreadCountToTheSelectedCall)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11);
    FakeCall& b = calls->make(8, 12);
    calls->fireNewCall(a);
    calls->fireNewCall(b);
    show(list);
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, a.handle()));
    button("Set unread counter")->click();
    button("Set unread counter")->click();
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, b.handle()));
    button("Set unread counter")->click();
    std::vector<std::vector<std::string>> sent;
    // The fake core records the calls made to it in order, so filtering by name gives the sent
    // counts in the order of the presses.
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_csb_setUnreadMessages") sent.push_back(c.args);
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{fake().describe(a.handle()), "1"},
                                                           {fake().describe(a.handle()), "2"},
                                                           {fake().describe(b.handle()), "3"}}));
}

TEST_F(CallsListView, ASelectedCallThatEndsLosesItsSelectionAtTheNextRedraw)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11);
    calls->fireNewCall(a);
    show(list);
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, a.handle()));
    ASSERT_NE(view->selected(), nullptr);
    calls->fireFinished(a);
    // The end of the call does not clear the selection by itself; the refresh() below does.
    EXPECT_NE(view->selected(), nullptr);
    view->refresh();
    EXPECT_EQ(view->selected(), nullptr);
    EXPECT_TRUE(view->lines().isEmpty());
}

TEST_F(CallsListView, AParticipantChangeOfAListedCallRedraws)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11);
    calls->fireNewCall(a);
    show(list);
    a.peerName = "Dora";
    // The new name is not shown yet, as nothing has told the view to draw again.
    EXPECT_EQ(view->lines(), (QStringList{"Call #11 [] [] [] : TkdCSCollectionType.phone"}));
    int participant = 0;
    a.link()->onParticipantStateChanged(a.index(), 1, TKDFake::Handle{&participant});
    EXPECT_EQ(view->lines(), (QStringList{"Call #11 [Dora] [] [] : TkdCSCollectionType.phone"}));
    // The list and the call outlive the view here, so a listener it failed to remove would be
    // called on a destroyed object.
    view.reset();
    a.link()->onParticipantStateChanged(a.index(), 1, TKDFake::Handle{&participant}); // no listener left behind
}

namespace {

// The view, hearing its list's own events.
class ListeningView : public CallsListWidget {
public:
    using CallsListWidget::CallsListWidget;
    int newCalls = 0;

private:
    // Counts the event and does not pass it on to the base class.
    void onNewCall(const TKD::TkdCallSessionPtr&) override { ++newCalls; }
};

} // namespace

TEST_F(CallsListView, ItListensToItsCallListWhileItLivesAndTheListsEventsChangeNothing)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11);
    calls->fireNewCall(a);
    // Held in a local of the derived type, as the test reads newCalls and destroys the view before
    // the last call is fired.
    auto listening = std::make_unique<ListeningView>(*ctx, list);
    const QStringList before = listening->lines();
    FakeCall& b = calls->make(8, 12);
    calls->fireNewCall(b);
    EXPECT_EQ(listening->newCalls, 1);
    EXPECT_EQ(listening->lines(), before) << "a new call alone does not redraw";
    listening.reset();
    FakeCall& c = calls->make(9, 13);
    calls->fireNewCall(c); // no listener left behind
}

// Chained QString::arg() calls would take a "%1" inside an already inserted text for a place
// marker and put the next value there, so "50%1 off" would come out changed. The "%2F" and "%5" in
// the address are such markers too.
TEST_F(CallsListView, TextsThatHoldPercentSignsAreShownAsTheyAre)
{
    withClient();
    addMeeting(501, "50%1 off", 9001);
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11, 0x20);
    tkd_csb_ParticipantInfo p{};
    p.callId = 3;
    p.memberId = 44;
    std::string name = "Ann %1";
    std::string url = "https://img.example/a%2Fb%5.png";
    p.displayName = {name.data(), int32_t(name.size()), 0};
    p.avatarURL = {url.data(), int32_t(url.size()), 0};
    a.participants.push_back(p);
    calls->fireNewCall(a);
    show(list);
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, a.handle()));
    const QStringList lines = view->lines();
    EXPECT_EQ(lines.value(0).toStdString(), "Meeting: 501 [50%1 off], cb: 9001");
    EXPECT_TRUE(lines.contains("[Ann %1] [] [] user: [0] url: [https://img.example/a%2Fb%5.png], spcall: [44], "
                               "voipSID: [3], reaction: [0]"))
        << lines.join('\n').toStdString();
    grab(QSize(720, 300), "calls-list-percent.png");
}

TEST_F(CallsListView, ARedrawKeepsItsLinesSoAPressAndASelectedPeerTextOutliveIt)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    FakeCall& a = calls->make(7, 11);
    a.peerName = "Bob";
    FakeCall& b = calls->make(8, 12);
    calls->fireNewCall(a);
    calls->fireNewCall(b);
    show(list);
    view->resize(640, 360);
    view->show();
    view->select(TKD::TkdCallSessionImpl::fromPtr(*ctx, a.handle()));
    QCoreApplication::processEvents();
    // A QPointer turns null when its widget is deleted, which is how the test tells a kept line
    // from one made anew.
    QPointer<QPushButton> line = button("Call #12 [] [] [] : TkdCSCollectionType.phone");
    ASSERT_TRUE(line);
    QPointer<QLabel> peer;
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->text().startsWith("Peer:")) peer = l;
    ASSERT_TRUE(peer);
    // Five characters cover exactly "Peer:".
    peer->setSelection(0, 5);
    ASSERT_TRUE(peer->hasSelectedText());

    // Pressed but not yet released: a click needs both on the same button, so a redraw that
    // replaced the button would lose it.
    QTest::mousePress(line, Qt::LeftButton);
    // The name changes on the second call while the event comes from the first, so the redraw has
    // to update the pressed line's text in place.
    b.peerName = "Eve";
    int participant = 0;
    a.link()->onParticipantStateChanged(a.index(), 1, TKDFake::Handle{&participant});
    // Carries out deferred deletions now. Otherwise a replaced widget would still be alive and the
    // checks below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(line) << "the pressed line was made anew";
    EXPECT_EQ(line->text(), "Call #12 [Eve] [] [] : TkdCSCollectionType.phone");
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->selectedText(), "Peer:");
    grab(QSize(640, 360), "calls-list-redrawn.png");
    // The release completes the click begun before the redraw, and the line still selects its own
    // call.
    QTest::mouseRelease(line, Qt::LeftButton);
    EXPECT_EQ(view->selected(), TKD::TkdCallSessionImpl::fromPtr(*ctx, b.handle()));
}
