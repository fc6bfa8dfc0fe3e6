/*
 * Exercises the meeting dialogs and their parts against fake native meetings: what each role sees,
 * what a click sends, and which widgets survive an update. A test fills a native meeting, wraps it
 * in a model, shows a dialog over it, then changes the native record or the fixture's host and
 * canCallNow flags and tells the dialogs through the meetings manager or the clock. QPointers
 * taken beforehand show whether a widget was kept or replaced, which is why pending deletions must
 * be run before they are read. The dial section's expanded flag is static and outlives each
 * dialog.
 */
#include "Meetings/MeetingsFixture.h"
#include "TKD/Zaz/Api/ZazAPIRequest.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Meetings/AnimatedShow.h"
#include "Tallik/Meetings/DialChevron.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/InviteToMeetingDialog.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Meetings/MeetingAttendeeWidget.h"
#include "Tallik/Meetings/MeetingInfoDialog.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Tallik::Meetings;
using TKD::Zaz::Api::ZazError;

namespace {

// Runs the posted events, the deletions of replaced widgets among them.
void settle()
{
    QCoreApplication::processEvents();
    // Without an event loop processEvents skips deferred deletions, so they are sent explicitly.
    // The pass after it handles whatever those deletions posted, such as new layout requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class MeetingInfoDialogTest : public MeetingsSupport::MeetingsFixture {
protected:
    QString labelText(QWidget& root, const char* name)
    {
        auto* l = root.findChild<QLabel*>(name);
        // A missing label gives "(none)", which keeps it apart from a label that is there with
        // empty text.
        return l ? l->text() : QString("(none)");
    }
    // The attendee rows shown.
    static std::vector<MeetingAttendeeWidget*> rowsOf(QWidget& root)
    {
        std::vector<MeetingAttendeeWidget*> rows;
        // isHidden reads the row's own flag, so a row inside a hidden ancestor can still count as
        // shown.
        for (auto* row : Tallik::Widgets::childrenOf<MeetingAttendeeWidget>(root))
            if (!row->isHidden()) rows.push_back(row);
        return rows;
    }
    // Thursday 14 May 2026, 10:00 local time.
    uint32_t start() const { return uint32_t(QDateTime(QDate(2026, 5, 14), QTime(10, 0)).toSecsSinceEpoch()); }
    // Runs body over the info dialog, then the invitation dialog, of one meeting, each shown with
    // its dial-in picker open; body gets the dialog and the meeting model it shows.
    void inBothDialInPickers(const std::function<void(QWidget&, const std::shared_ptr<TKD::Zaz::ZazMeeting>&)>& body)
    {
        TKDFake::Meeting& m = native(49, "Weekly sync", start());
        m.attendees = {{100, 1, 0}, {300, 3, 0}};
        // The manager gets this native meeting for any id, so the invitation for 49 and the model
        // of the info dialog read the same record.
        TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&](void*, uint64_t) -> void* { return m.handle(); });
        int managerObject = 0;
        auto manager = TKD::Zaz::ZazMeetingsManager::create(ctx(), TKDFake::Handle{&managerObject}, 100);
        const bool expanded = MeetingInfoDialog::dialSectionExpanded();
        // Set before both dialogs are built, because a dialog takes the section's first state from
        // this flag. The earlier value is kept above and written back at the end, since later
        // tests share it.
        MeetingInfoDialog::dialSectionExpanded() = true;
        auto meeting = model(m);
        MeetingInfoDialog info(ctx(), meeting);
        ViewMeetingInviteDialog invite(ctx(), 49, manager);
        int dialog = 0;
        // Both pointers are cast to QWidget so that the braced list has a single element type.
        for (QWidget* w : {static_cast<QWidget*>(&info), static_cast<QWidget*>(&invite)}) {
            SCOPED_TRACE(dialog++ == 0 ? "info dialog" : "invitation dialog");
            w->resize(640, 720);
            onWhite(*w);
            w->show();
            // A field can report focus only inside the active window, which the search test relies
            // on.
            QApplication::setActiveWindow(w);
            settle();
            QWidget* more = w->findChild<QWidget*>("addMoreCountries");
            ASSERT_TRUE(more);
            QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
            settle();
            // The invitation loads a model of its own through the manager, so body gets the one
            // that belongs to the dialog in hand; an update has to be told with that model.
            body(*w, w == &info ? meeting : invite.meeting());
            w->hide();
        }
        // The body is expected to leave the picker again; by now the info dialog must be back in
        // its normal mode.
        EXPECT_EQ(info.mode(), MeetingInfoDialog::Mode::normal);
        MeetingInfoDialog::dialSectionExpanded() = expanded;
    }
};

} // namespace

TEST_F(MeetingInfoDialogTest, OccursTextFollowsTheRepeatCodeAndTheWeekStart)
{
    const QDate thu(2026, 5, 14), lastFri(2026, 5, 29);
    // Bit 0 is Sunday and bit 6 Saturday: Mon, Wed, Fri is 2 + 8 + 32 = 42, and the weekend is 1 +
    // 64 = 65.
    const uint32_t monWedFri = (1 << 1) | (1 << 3) | (1 << 5), weekend = (1 << 0) | (1 << 6);
    // The mask matters for code 1 alone in these cases; the other codes take the weekday or day
    // number from start. With the weekend mask, mondayFirst decides the order, "Sat, Sun" or "Sun,
    // Sat". An empty mask gives no text, and the unlisted code 9 falls back to a bare "Occurs".
    // The 14th is the second Thursday, since days 8 to 14 hold each weekday's second turn; the
    // 29th is the last Friday, as 29 + 7 passes 31.
    struct Case {
        int code;
        QDate start;
        uint32_t mask;
        bool mondayFirst;
        const char* text;
    } cases[] = {
        {1, thu, monWedFri, true, "Occurs every Mon, Wed, Fri"},
        {1, thu, monWedFri, false, "Occurs every Mon, Wed, Fri"},
        {1, thu, weekend, true, "Occurs every Sat, Sun"},
        {1, thu, weekend, false, "Occurs every Sun, Sat"},
        {1, thu, 0, true, ""},
        {2, thu, 0, true, "Occurs every Thu"},
        {3, thu, 0, true, "Occurs every month on day 14th"},
        {4, thu, 0, true, "Occurs every month on second Thu"},
        {5, lastFri, 0, true, "Occurs every month on last Fri"},
        {6, thu, 0, true, "Occurs bi-weekly on Thu"},
        {9, thu, 0, true, "Occurs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingInfoText::occursText(c.code, c.start, c.mask, c.mondayFirst), c.text) << c.code;

    EXPECT_EQ(MeetingInfoText::attendeeTag(1).text, "HOST");
    // Colours are ARGB, so the leading FF means fully opaque.
    EXPECT_EQ(MeetingInfoText::attendeeTag(3).ink, 0xFF38A727u);
    EXPECT_EQ(MeetingInfoText::attendeeTag(4).background, 0xFFFDEFEFu);
    EXPECT_EQ(MeetingInfoText::attendeeTag(2).text, "PENDING...");
    // Codes 3 and 6 have texts of their own and drop the error's message; the other error here
    // shows its message in brackets.
    EXPECT_EQ(MeetingInfoText::loadError(ZazError(4, 3, "x")), "Meeting not found");
    EXPECT_EQ(MeetingInfoText::loadError(ZazError(4, 6, "x")), "You no in attendee list");
    EXPECT_EQ(MeetingInfoText::loadError(ZazError(2, 7, "timeout")), "Fail load meeting information (timeout)");
}

TEST_F(MeetingInfoDialogTest, TheHostEditsAndRemovesADeclinedAttendeeOthersOnlyJoinWhenTheMeetingCanBeCalled)
{
    // Code 5 takes the weekday from the start date, so the mask 62, Monday to Friday, does not
    // show in the text: Thursday the 14th gives "last Thu".
    TKDFake::Meeting& m = native(41, "Weekly sync", start(), 5, 62);
    // Each entry starts with the user id and the state: 100 is the host, 200 has state 3 and 300
    // has state 4, the one whose row gets a trash button.
    m.attendees = {{100, 1, 0}, {200, 3, 0}, {300, 4, 0}};
    host = true;
    {
        MeetingInfoDialog dialog(ctx(), model(m));
        dialog.resize(640, 720);
        onWhite(dialog);
        // The qualified name picks QWidget's show, whatever show the dialog class itself declares.
        dialog.QWidget::show();
        QCoreApplication::processEvents();
        EXPECT_EQ(labelText(dialog, "meetingInfoTitle"), "Weekly sync");
        EXPECT_TRUE(labelText(dialog, "meetingInfoDate").startsWith("Date: May 14, 2026"));
        // The time stands 16 px after the date on the same line.
        auto* date = dialog.findChild<QLabel*>("meetingInfoDate");
        auto* time = dialog.findChild<QLabel*>("meetingInfoTime");
        ASSERT_TRUE(date && time);
        EXPECT_TRUE(time->text().startsWith("Time: "));
        EXPECT_EQ(time->y(), date->y());
        // The gap runs from the date's right edge, x plus width, so it holds however long the date
        // text is.
        EXPECT_EQ(time->x() - (date->x() + date->width()), MeetingInfoDialog::kDateTimeGap);
        EXPECT_EQ(labelText(dialog, "meetingInfoOccurs").left(30), "Occurs every month on last Thu");
        EXPECT_TRUE(dialog.findChild<QWidget*>("roundEdit"));
        ASSERT_TRUE(dialog.joinButton());
        EXPECT_EQ(dialog.joinButton()->objectName(), "meetingInfoHost");
        const auto rows = rowsOf(dialog);
        ASSERT_EQ(rows.size(), 3u);
        // Being host is not enough for a trash button: the rows in states 1 and 3 go without one,
        // and the state 4 row has it.
        EXPECT_FALSE(rows[0]->trashButton());
        EXPECT_FALSE(rows[1]->trashButton());
        ASSERT_TRUE(rows[2]->trashButton());
        grab(dialog, "meeting-info-host");
        // The trash button removes the declined attendee.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(rows[2]->trashButton(), &press);
        QCoreApplication::sendEvent(rows[2]->trashButton(), &release);
        EXPECT_EQ(removed, std::vector<uint64_t>{300});
    }

    // The same meeting is shown again with nothing but the host flag changed, so the missing edit
    // and trash buttons follow from the role.
    host = false;
    MeetingInfoDialog guest(ctx(), model(m));
    guest.QWidget::show();
    EXPECT_FALSE(guest.findChild<QWidget*>("roundEdit"));
    for (auto* row : rowsOf(guest)) EXPECT_FALSE(row->trashButton());
    ASSERT_TRUE(guest.joinButton());
    EXPECT_EQ(guest.joinButton()->objectName(), "meetingInfoJoin");
    // Until the meeting can be called, the join button is there but keeps the plain arrow cursor.
    EXPECT_EQ(guest.joinButton()->cursor().shape(), Qt::ArrowCursor);
    canCallNow = true;
    // The dialog notices canCallNow at its periodic check, not when the flag is set. Advancing the
    // fixture's clock by one period triggers that check without waiting.
    clock().advance(MeetingInfoDialog::kCheckMs);
    // The button is asked for again because the check may replace it; a pointer from before could
    // dangle.
    ASSERT_TRUE(guest.joinButton());
    EXPECT_EQ(guest.joinButton()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MeetingInfoDialogTest, ADynamicMeetingHasNoDateAttendeesEditOrJoinAndTheDialSectionStaysAsLeft)
{
    TKDFake::Meeting& m = native(42, "Live meeting", start(), 0, 0, TKD::Zaz::ZazMeeting::kFlagDynamic);
    m.attendees = {{100, 1, 0}};
    // With a host and an attendee in place, the missing edit button and list come from the dynamic
    // flag and not from a lack of rights or people.
    host = true;
    MeetingInfoDialog::dialSectionExpanded() = false;
    MeetingInfoDialog dialog(ctx(), model(m));
    dialog.QWidget::show();
    EXPECT_EQ(labelText(dialog, "meetingInfoDate"), "(none)");
    EXPECT_FALSE(dialog.findChild<QWidget*>("meetingAttendees"));
    EXPECT_FALSE(dialog.findChild<QWidget*>("roundEdit"));
    EXPECT_FALSE(dialog.joinButton());
    EXPECT_TRUE(dialog.findChild<QWidget*>("meetingInfoCopy"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("meetingInfoChevronDown"));
    // The flag is written straight into the static, as a toggle would leave it; the dialog built
    // next must open with its chevron up.
    MeetingInfoDialog::dialSectionExpanded() = true;
    MeetingInfoDialog next(ctx(), model(m));
    EXPECT_TRUE(next.findChild<QWidget*>("meetingInfoChevronUp"));
    EXPECT_EQ(labelText(next, "meetingInfoPrompt"), "Dial any number below and enter 123456 when prompted.");
    // The static outlives this test, so the section is left collapsed again.
    MeetingInfoDialog::dialSectionExpanded() = false;
}

TEST_F(MeetingInfoDialogTest, TogglingTheDialSectionSlidesItAndTurnsTheChevron)
{
    TKDFake::Meeting& m = native(45, "Standup", start());
    MeetingInfoDialog::dialSectionExpanded() = false;
    MeetingInfoDialog dialog(ctx(), model(m));
    dialog.resize(640, 720);
    dialog.QWidget::show();
    QCoreApplication::processEvents();
    // Found again on each call, since a toggle may rebuild the details and leave an earlier
    // pointer dangling. The cast nullptr gives both returns the same type, which the lambda's
    // deduced return type needs.
    auto chevron = [&] {
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (auto* c = dynamic_cast<DialChevron*>(w)) return c;
        return static_cast<DialChevron*>(nullptr);
    };
    // Matches on type and object name together, because other animated boxes may live in the
    // dialog.
    auto section = [&] {
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (auto* s = dynamic_cast<Tallik::Widgets::AnimatedHeightBox*>(w);
                s && s->objectName() == "meetingInfoDialSection")
                return s;
        return static_cast<Tallik::Widgets::AnimatedHeightBox*>(nullptr);
    };
    auto toggle = [&] {
        // The link has to match its whole text, the trailing space included.
        QWidget* link = nullptr;
        for (auto* l : dialog.findChildren<QLabel*>())
            if (l->text() == "Or Dial by phone ") link = l;
        ASSERT_TRUE(link);
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(link, &press);
        QCoreApplication::sendEvent(link, &release);
        // Lets the dialog handle the click's consequences, but is too short for the slide to
        // finish, so the checks below catch it under way.
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(chevron() && section());
    EXPECT_FALSE(chevron()->isTurning());
    EXPECT_EQ(chevron()->angle(), 0);
    EXPECT_EQ(section()->height(), 0);

    toggle();
    // The flag flips at once, while the section and the chevron are still travelling towards the
    // new state.
    EXPECT_TRUE(MeetingInfoDialog::dialSectionExpanded());
    ASSERT_TRUE(chevron() && section());
    EXPECT_TRUE(chevron()->isTurning());
    EXPECT_TRUE(section()->isAnimating());
    EXPECT_GT(section()->targetHeight(), 0);
    // The full height is already the target although the box is still below it.
    EXPECT_LT(section()->height(), section()->targetHeight());

    // Toggling back midway turns the slide round from the height it has reached: the target
    // becomes 0, but the box must not jump to the open height first.
    const int reached = section()->height();
    toggle();
    EXPECT_FALSE(MeetingInfoDialog::dialSectionExpanded());
    ASSERT_TRUE(chevron() && section());
    EXPECT_TRUE(chevron()->isTurning());
    EXPECT_TRUE(section()->isAnimating());
    EXPECT_EQ(section()->targetHeight(), 0);
    EXPECT_EQ(section()->height(), reached);

    // A dialog built later shows the section as left, without travelling.
    MeetingInfoDialog next(ctx(), model(m));
    next.QWidget::show();
    QCoreApplication::processEvents();
    for (QWidget* w : next.findChildren<QWidget*>())
        if (auto* c = dynamic_cast<DialChevron*>(w)) EXPECT_FALSE(c->isTurning());
}

TEST_F(MeetingInfoDialogTest, ClosingTheInvitationDestroysTheAnswerStillRunning)
{
    int managerObject = 0, acceptObject = 0, rejectObject = 0;
    // Each fake returns the address of its own local, so the destroy call recorded later tells
    // which of the two requests it was for.
    TKD_FAKE_ON(tkd_zaz_api_mai_create, [&](auto...) -> void* { return &acceptObject; });
    TKD_FAKE_ON(tkd_zaz_api_mri_create, [&](auto...) -> void* { return &rejectObject; });
    auto manager = TKD::Zaz::ZazMeetingsManager::create(ctx(), TKDFake::Handle{&managerObject}, 100);
    TKDFake::Meeting& m = native(46, "Review", start());
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&](void*, uint64_t) -> void* { return m.handle(); });
    auto& fake = TKDFake::Core::instance();
    for (bool accept : {true, false}) {
        // The count is taken anew in each pass, because the fake core keeps adding up calls over
        // both.
        const size_t before = fake.count("tkd_zaz_api_destroy");
        {
            // The inner scope ends the dialog while its request is unanswered. The destroy count
            // must stay level as long as the dialog lives and rise by exactly one when it goes.
            ViewMeetingInviteDialog dialog(ctx(), 46, manager);
            accept ? dialog.accept() : dialog.decline();
            EXPECT_TRUE(dialog.isAnswerStarted());
            EXPECT_EQ(fake.count("tkd_zaz_api_destroy"), before);
        }
        EXPECT_EQ(fake.count("tkd_zaz_api_destroy"), before + 1) << accept;
        const TKDFake::Call* last = fake.last("tkd_zaz_api_destroy");
        ASSERT_TRUE(last);
        // The cast turns both branches of the conditional into void pointers, the type the handle
        // was passed as.
        EXPECT_EQ(last->args.at(0), TKDFake::describeArg(accept ? static_cast<void*>(&acceptObject) : &rejectObject));
    }
}

TEST_F(MeetingInfoDialogTest, AnInvitationAnswersOnceAndShowsWhyItDidNotLoad)
{
    TKDFake::Meeting& known = native(43, "Planning", start());
    known.attendees = {{100, 1, 0}, {300, 4, 0}};
    // This one carries the load-failed flag, so the dialog for id 44 has to show an error instead
    // of details; every other id gets the known meeting.
    TKDFake::Meeting& unknown = native(44, "", 0, 0, 0, ViewMeetingInviteDialog::kFlagLoadFailed, "");
    void* wanted = known.handle();
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting,
                [&](void*, uint64_t id) -> void* { return id == 44 ? static_cast<void*>(unknown.handle()) : wanted; });
    // The meeting's handle doubles as its error handle. That is enough here, as the type and code
    // fakes ignore what they are given.
    TKD_FAKE_ON(tkd_zaz_mo_error, [](void* h) -> void* { return h; });
    TKD_FAKE_ON(tkd_zaz_error_type, [](void*) -> uint32_t { return 5; });
    TKD_FAKE_ON(tkd_zaz_error_code, [](void*) -> int32_t { return 3; });
    int managerObject = 0;
    auto manager = TKD::Zaz::ZazMeetingsManager::create(ctx(), TKDFake::Handle{&managerObject}, 100);

    std::vector<bool> answers;
    // Keeps the dialog's failure callback so the test can end the request at a moment of its own
    // choosing.
    ViewMeetingInviteDialog::Failed fail;
    {
        ViewMeetingInviteDialog dialog(ctx(), 43, manager);
        // Takes the place of the real request: it records the choice and returns a null request,
        // so nothing native runs.
        dialog.answer = [&](bool accept, uint64_t, uint64_t, auto, ViewMeetingInviteDialog::Failed failed) {
            answers.push_back(accept);
            fail = failed;
            return std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>();
        };
        dialog.resize(640, 640);
        dialog.QWidget::show();
        QCoreApplication::processEvents();
        grab(dialog, "meeting-invite");
        for (auto* row : rowsOf(dialog)) EXPECT_FALSE(row->trashButton());
        // Only the first call gets through; the decline and the second accept find an answer
        // already started, and answers holds a single true.
        dialog.accept();
        dialog.decline();
        dialog.accept();
        EXPECT_EQ(answers, std::vector<bool>{true});
        // The failure is delivered inside this scope, while the dialog that made the callback
        // still exists.
        fail(ZazError(4, 17, "Not allowed"));
        ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
        EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Fail accept invite");
        // A failed accept is reported but does not open the choice again: the decline that follows
        // adds no second answer.
        dialog.decline();
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_TRUE(dialog.isAnswerStarted());
    }
    // The started answer belongs to the dialog and not to the meeting, so a new dialog over the
    // same meeting can answer again.
    ViewMeetingInviteDialog reopened(ctx(), 43, manager);
    reopened.answer = [&](bool accept, uint64_t, uint64_t, auto, auto) {
        answers.push_back(accept);
        return std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>();
    };
    reopened.decline();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    ViewMeetingInviteDialog missing(ctx(), 44, manager);
    // The fakes give error type 5 with code 3, and the text equals the one loadError gives for
    // type 4 with code 3.
    EXPECT_EQ(labelText(missing, "meetingInviteError"), "Meeting not found");
    EXPECT_TRUE(missing.findChild<QWidget*>("meetingInviteTryAgain"));
}

TEST_F(MeetingInfoDialogTest, TheInviteToMeetingDialogIsShownOnceAtATime)
{
    auto* first = InviteToMeetingDialog::show(ctx(), 100, "Ann", "+15550001");
    ASSERT_TRUE(first);
    // A second show while one is open returns null and leaves the first dialog as the current one.
    EXPECT_EQ(InviteToMeetingDialog::show(ctx(), 100, "Ann", "+15550001"), nullptr);
    EXPECT_EQ(InviteToMeetingDialog::current(ctx()), first);
    InviteToMeetingDialog::hide(ctx());
    // Events run before the check so that the hide can take full effect; after that, show has to
    // work again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(InviteToMeetingDialog::current(ctx()));
    EXPECT_TRUE(InviteToMeetingDialog::show(ctx(), 100, "Ann", "+15550001"));
}

namespace {

// A page the invite dialog's stack can hold above its home.
class PlainPage : public Tallik::Utils::ViewPage {
public:
    // The parent passed in owns the page's widget, so the page keeps no pointer to it.
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    // The dialog's title row shows this text while the page is on top.
    QString title() const override { return "Dial-in numbers"; }
};

} // namespace

// A change of the invite dialog's stack, a page's own redraw among them, keeps its title row: a press
// on close that is under way still closes it, and the back button shows while a page lies above home.
TEST_F(MeetingInfoDialogTest, TheInviteToMeetingDialogKeepsItsTitleRowAcrossChangesOfItsPages)
{
    auto* dialog = InviteToMeetingDialog::show(ctx(), 100, "Ann", "+15550001");
    ASSERT_TRUE(dialog);
    QCoreApplication::processEvents();
    // A QPointer turns null when its widget is destroyed, which is how the test sees whether the
    // title row was made again.
    QPointer<QWidget> close = dialog->findChild<QWidget*>("inviteToMeetingClose");
    ASSERT_TRUE(close);
    dialog->pages().pushPage(std::make_shared<PlainPage>());
    QCoreApplication::processEvents();
    // The press is held across the page's redraw. The deletions are flushed before the release, so
    // a replaced close button would already be gone and the assertion below would catch it.
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    dialog->pages().currentPage()->update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(close) << "the title row stays";
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(InviteToMeetingDialog::current(ctx())) << "the press on close closed the dialog";

    // The closed dialog is gone, so its pointer is replaced by that of a new one before anything
    // is looked up.
    dialog = InviteToMeetingDialog::show(ctx(), 100, "Ann", "+15550001");
    ASSERT_TRUE(dialog);
    QPointer<QWidget> back = dialog->findChild<QWidget*>("inviteToMeetingBack");
    ASSERT_TRUE(back);
    // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
    // hang on the dialog's own visibility.
    EXPECT_FALSE(back->isVisibleTo(dialog)) << "no back button on the home page";
    grab(*dialog, "invite-to-meeting-home");
    dialog->pages().pushPage(std::make_shared<PlainPage>());
    QCoreApplication::processEvents();
    EXPECT_TRUE(back->isVisibleTo(dialog));
    EXPECT_EQ(dialog->findChild<QLabel*>("inviteToMeetingTitleText")->text(), "Dial-in numbers");
    grab(*dialog, "invite-to-meeting-pushed-page");
    // Popping the page hides the button instead of deleting it. The flush makes a deletion visible
    // before the pointer is read.
    dialog->pages().popPage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(back) << "the same back button";
    EXPECT_FALSE(back->isVisibleTo(dialog));
}

// While the meeting's attendees are being changed, the busy veil lies over the whole list.
TEST_F(MeetingInfoDialogTest, TheBusyVeilCoversTheWholeAttendeeListWhileItChanges)
{
    TKDFake::Meeting& m = native(44, "Weekly sync", start(), 0, 62, 0x10);
    m.attendees = {{100, 1, 0}, {200, 3, 0}, {300, 4, 0}};
    host = true;
    MeetingInfoDialog dialog(ctx(), model(m));
    dialog.resize(640, 720);
    onWhite(dialog);
    dialog.QWidget::show();
    QCoreApplication::processEvents();
    auto* veil = dialog.findChild<QWidget*>("meetingAttendeesBusy");
    auto* list = dialog.findChild<QWidget*>("meetingAttendees");
    ASSERT_TRUE(veil && list);
    // Equal sizes alone could also hold for two collapsed widgets; the height check that follows
    // rules that out, as three rows must pass 3 * 30 = 90 pixels.
    EXPECT_EQ(veil->size(), list->size());
    EXPECT_GT(list->height(), 3 * 30) << "three rows";
    // The list lies inside the veil widget as its child, so the two move and resize together.
    EXPECT_EQ(list->parentWidget(), veil);
    grab(dialog, "meeting-info-attendees-busy");
}

TEST_F(MeetingInfoDialogTest, TheDetailsPartsJoinUrlAndOccursTextStandOnTheDialog)
{
    // joinURL returns a widget without a parent here, so the test has to own it.
    std::unique_ptr<QWidget> join(MeetingInfoDialog::joinURL(ctx(), "https://meet.example/r/77"));
    join->show();
    auto texts = join->findChildren<QLabel*>();
    bool heading = false;
    for (auto* l : texts) heading |= l->text() == "Join Tallik meeting:";
    EXPECT_TRUE(heading);
    ASSERT_TRUE(join->findChild<QWidget*>("meetingInfoJoinUrl"));
    auto* copy = join->findChild<QWidget*>("meetingInfoCopyUrl");
    ASSERT_TRUE(copy);
    // A known other text goes in first, so the check after the click cannot pass on what the
    // clipboard already held.
    QGuiApplication::clipboard()->setText("before");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(copy, &press);
    QCoreApplication::sendEvent(copy, &release);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://meet.example/r/77");

    // The mask is 2 + 8 = 10, Monday and Wednesday.
    TKDFake::Meeting& m = native(42, "Standup", start(), 1, (1 << 1) | (1 << 3));
    EXPECT_EQ(MeetingInfoDialog::occursText(*model(m)), "Occurs every Mon, Wed");
    // Code 4 ignores the mask 62 and counts the weekday in the month: the 14th falls in days 8 to
    // 14, hence "second Thu".
    TKDFake::Meeting& monthly = native(43, "Review", start(), 4, 62);
    EXPECT_EQ(MeetingInfoDialog::occursText(*model(monthly)), "Occurs every month on second Thu");
}

TEST_F(MeetingInfoDialogTest, AnAnimatedShowIsNothingWhileHiddenAndTravelsToTheChildsHeight)
{
    // Each build gets a child of its own, with a fixed height of 40 so that the target height is
    // known exactly.
    auto makeChild = [] {
        auto* child = new QLabel("Dial any number below");
        child->setFixedHeight(40);
        return child;
    };
    std::unique_ptr<QWidget> hidden(AnimatedShow::build(makeChild(), false));
    hidden->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->height(), 0);
    // Built as shown with no earlier state given, the box has its full 40 at once and does not
    // travel.
    std::unique_ptr<QWidget> shown(AnimatedShow::build(makeChild(), true));
    shown->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->height(), 40);
    // Built right after a toggle: in the old state, travelling to the new one.
    std::unique_ptr<QWidget> opening(AnimatedShow::build(makeChild(), true, false));
    auto* box = dynamic_cast<Tallik::Widgets::AnimatedHeightBox*>(opening.get());
    ASSERT_TRUE(box);
    opening->show();
    QCoreApplication::processEvents();
    // The target is read from the box and the height from the widget: 40 against something still
    // smaller shows that the slide has begun but not ended.
    EXPECT_EQ(box->targetHeight(), 40);
    EXPECT_TRUE(box->isAnimating());
    EXPECT_LT(opening->height(), 40);
}

TEST_F(MeetingInfoDialogTest, AnAttendeeRowLaysOutAvatarNameAndTagAndOpensItsMenuOnARightClick)
{
    auto* avatar = new QWidget;
    avatar->setFixedSize(40, 40);
    auto* tag = new QLabel("HOST");
    auto* name = new QLabel("Ann Lee");
    // Starts empty, so a callback that did not run differs from one that ran with any point.
    std::optional<QPointF> menuAt;
    std::unique_ptr<QWidget> row(
        MeetingAttendeeWidget::buildRow(avatar, tag, name, [&menuAt](QPointF at) { menuAt = at; }));
    row->resize(380, 56);
    row->show();
    QCoreApplication::processEvents();
    EXPECT_LT(avatar->x(), name->x());
    EXPECT_LT(name->x(), tag->x());
    // QRect's right edge is x + width - 1, so a tag flush with the 380 pixel row ends at 379.
    EXPECT_EQ(tag->geometry().right(), row->width() - 1);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(200, 20), QPointF(200, 20), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(row.get(), &left);
    // A left press at the very same point must not open the menu, which shows that the button
    // decides and not the position.
    EXPECT_FALSE(menuAt);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(200, 20), QPointF(200, 20), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(row.get(), &right);
    EXPECT_TRUE(menuAt);
    // Without a callback a right click does nothing.
    std::unique_ptr<QWidget> plain(MeetingAttendeeWidget::buildRow(new QWidget, new QLabel("x"), new QLabel("y"), {}));
    // Calling an empty std::function throws, so the row has to check its callback before using it.
    QCoreApplication::sendEvent(plain.get(), &right);
}

TEST_F(MeetingInfoDialogTest, AnUpdateKeepsTheFrameAndTheScrollAndMakesOnlyChangedDetailsAgain)
{
    TKDFake::Meeting& m = native(47, "Weekly sync", start(), 5, 62);
    m.attendees = {{100, 1, 0}};
    // Ids 200 to 215 add sixteen attendees to the host, seventeen rows in all, enough to make the
    // list overflow the dialog.
    for (uint64_t uid = 200; uid < 216; ++uid) m.attendees.push_back({uid, 3, 0});
    host = true;
    auto meeting = model(m);
    MeetingInfoDialog dialog(ctx(), meeting);
    dialog.resize(640, 720);
    onWhite(dialog);
    dialog.QWidget::show();
    settle();
    auto* area = dialog.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // The range must exceed 200, or setValue would clamp the position and the later comparisons
    // with 200 would fail.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 200) << "the attendee list scrolls";
    area->verticalScrollBar()->setValue(200);
    // These cover three separate parts, the frame, the footer and the details, so a rebuild of one
    // shows apart from the others.
    QPointer<QWidget> frame = Tallik::Widgets::childOf<Tallik::Widgets::DialogWidget>(&dialog);
    QPointer<QWidget> copy = dialog.findChild<QWidget*>("meetingInfoCopy");
    QPointer<QWidget> title = dialog.findChild<QLabel*>("meetingInfoTitle");
    ASSERT_TRUE(frame && copy && title);

    // Nothing shown changed: the dialog stays as it is.
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), meeting);
    settle();
    EXPECT_TRUE(frame);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(title);
    EXPECT_EQ(area->verticalScrollBar()->value(), 200);

    // A new title: the details show it in place under the kept frame, footer and scroll.
    m.info.title = keep("Monthly sync");
    // The native record changed, but the dialog reads the model. loadInfo has to copy the title
    // over before the update is told, or the old one would stay.
    meeting->loadInfo();
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), meeting);
    settle();
    EXPECT_TRUE(title);
    EXPECT_EQ(labelText(dialog, "meetingInfoTitle"), "Monthly sync");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(copy);
    // Comparing with the raw pointer is enough to show the same scroll area, and its position must
    // still be 200.
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), area);
    EXPECT_EQ(area->verticalScrollBar()->value(), 200);
    grab(dialog, "meeting-info-updated-in-place");

    // The join button follows the meeting being callable without the details being made again.
    host = false;
    // The host flag belongs to the fixture and not to the native record, so this update needs no
    // loadInfo before it.
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), meeting);
    settle();
    ASSERT_TRUE(frame.isNull()) << "a host change makes the frame again (its edit button goes)";
    EXPECT_FALSE(dialog.findChild<QWidget*>("roundEdit"));
    ASSERT_TRUE(dialog.joinButton());
    EXPECT_EQ(dialog.joinButton()->objectName(), "meetingInfoJoin");
    // The frame was made again, so the earlier pointers are null and new ones are taken from the
    // present widgets.
    QPointer<QWidget> details = dialog.findChild<QLabel*>("meetingInfoTitle");
    QPointer<QWidget> join = dialog.joinButton();
    canCallNow = true;
    clock().advance(MeetingInfoDialog::kCheckMs);
    settle();
    EXPECT_TRUE(details);
    // The check replaces the join button by itself: the old one is gone while the title label
    // beside it lives on.
    EXPECT_FALSE(join);
    ASSERT_TRUE(dialog.joinButton());
    EXPECT_EQ(dialog.joinButton()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MeetingInfoDialogTest, APressOnAcceptOutlastsAnUpdateOfTheInvitation)
{
    TKDFake::Meeting& m = native(48, "Planning", start());
    m.attendees = {{100, 1, 0}, {300, 3, 0}};
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&](void*, uint64_t) -> void* { return m.handle(); });
    int managerObject = 0;
    auto manager = TKD::Zaz::ZazMeetingsManager::create(ctx(), TKDFake::Handle{&managerObject}, 100);
    std::vector<bool> answers;
    ViewMeetingInviteDialog dialog(ctx(), 48, manager);
    dialog.answer = [&](bool accept, uint64_t, uint64_t, auto, auto) {
        answers.push_back(accept);
        return std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>();
    };
    dialog.resize(640, 640);
    onWhite(dialog);
    dialog.QWidget::show();
    settle();
    QPointer<QWidget> accept = dialog.findChild<QWidget*>("meetingInviteAccept");
    QPointer<QWidget> title = dialog.findChild<QLabel*>("meetingInfoTitle");
    ASSERT_TRUE(accept && title);
    const QPoint middle = accept->rect().center();
    // The release comes after the update. If the accept button were made again in between, the new
    // one would not have seen the press and no answer would start.
    QTest::mousePress(accept, Qt::LeftButton, {}, middle);

    // The dialog's own model is told, unchanged, so nothing the buttons show gives a reason to
    // replace them.
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), dialog.meeting());
    settle();
    ASSERT_TRUE(accept) << "the buttons stay while what they show stays";
    EXPECT_TRUE(title);
    grab(dialog, "meeting-invite-accept-held");
    QTest::mouseRelease(accept, Qt::LeftButton, {}, middle);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The answer changes what the buttons show, so now they are made again; settling first lets
    // the old accept button's deletion run before its pointer is read.
    settle();
    EXPECT_FALSE(accept) << "a started answer shows both buttons disabled";
    EXPECT_TRUE(title);
}

// The dial-in number picker of both meeting dialogs stays through what changes nothing it shows:
// the info dialog's 10-second check and a meeting update leave its back button, and a press on
// it, as they are.
TEST_F(MeetingInfoDialogTest, TheDialInPickerOutlastsTheTenSecondCheckAndMeetingUpdates)
{
    // The body runs once for each dialog, and the flag is flipped rather than set, so the check
    // meets a real change in both passes.
    inBothDialInPickers([&](QWidget& w, const std::shared_ptr<TKD::Zaz::ZazMeeting>& shown) {
        QPointer<QWidget> back = w.findChild<QWidget*>("roundBack");
        QPointer<QWidget> search = w.findChild<QWidget*>("dialSearch");
        ASSERT_TRUE(back && search) << "the picker shows";
        QTest::mousePress(back, Qt::LeftButton, {}, back->rect().center());
        canCallNow = !canCallNow;
        // Both causes of a redraw, the timed check and the update, come before settle, so a picker
        // replaced by either would be gone when the pointers are read.
        clock().advance(MeetingInfoDialog::kCheckMs);
        TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), shown);
        settle();
        ASSERT_TRUE(back) << "the same back button";
        EXPECT_TRUE(search);
        if (dynamic_cast<MeetingInfoDialog*>(&w)) grab(w, "meeting-info-picker-kept");
        // The release completes the held click: the picker closes and the country link it was
        // opened from is back.
        QTest::mouseRelease(back, Qt::LeftButton, {}, back->rect().center());
        settle();
        EXPECT_FALSE(w.findChild<QWidget*>("dialSearch")) << "the held back button went back";
        EXPECT_TRUE(w.findChild<QWidget*>("addMoreCountries"));
    });
}

// A key in the picker's search filters its list in place: both dialogs keep the picker, its field
// with the focus and the cursor, and a press held on back.
TEST_F(MeetingInfoDialogTest, TheDialInPickerOutlastsTheKeysOfItsSearch)
{
    inBothDialInPickers([&](QWidget& w, const std::shared_ptr<TKD::Zaz::ZazMeeting>&) {
        QPointer<QWidget> back = w.findChild<QWidget*>("roundBack");
        auto* input = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(&w, "dialSearch");
        ASSERT_TRUE(back && input) << "the picker shows";
        QPointer<QLineEdit> field = input->field();
        // Focus is given before back is pressed, so the later hasFocus check also shows that the
        // press on back did not take it away.
        field->setFocus();
        QTest::mousePress(back, Qt::LeftButton, {}, back->rect().center());
        QTest::keyClicks(field, "Ge");
        // Filtering may replace list rows; their deletions run here, and neither the field nor the
        // back button may be among them.
        settle();
        ASSERT_TRUE(back) << "the same back button";
        ASSERT_TRUE(field) << "the same field";
        // The search input is looked up again to make sure the dialog still uses this field, not
        // merely that the old one is alive.
        EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(&w, "dialSearch")->field(), field.data());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), "Ge");
        // After two typed letters the cursor stands at 2; a field refilled by the dialog could
        // lose that position.
        EXPECT_EQ(field->cursorPosition(), 2);
        if (dynamic_cast<MeetingInfoDialog*>(&w)) grab(w, "meeting-info-picker-searched");
        QTest::mouseRelease(back, Qt::LeftButton, {}, back->rect().center());
        settle();
        EXPECT_FALSE(w.findChild<QWidget*>("dialSearch")) << "the held back button went back";
    });
}

TEST_F(MeetingInfoDialogTest, AnUpdateShowsTheDetailsInTheSameWidgetsAsAFreshDialogWouldDrawThem)
{
    using Number = TKD::Zaz::ZazPhoneNumberInfo;
    // This is a reference to the context's own list, so assigning to it changes what the dialogs
    // show. A copy is kept and written back at the end, as is the expanded flag.
    std::vector<Number>& chosen = DialNumbersSelector::chosen(ctx());
    const std::vector<Number> before = chosen;
    const bool expanded = MeetingInfoDialog::dialSectionExpanded();
    const Number us{.country = "United States", .display = "+1 555 010 0100", .e164 = "+15550100100",
                    .international = "+1 555-010-0100"};
    const Number de{.country = "Germany", .display = "+49 30 1234567", .e164 = "+49301234567",
                    .international = "+49 30 1234567"};
    TKDFake::Meeting& m = native(51, "Weekly sync", start(), 5, 62);
    m.attendees = {{100, 1, 0}, {300, 3, 0}, {400, 4, 0}};
    host = true;
    // Gives each dialog the same size and background, without which the two pictures could not be
    // compared pixel by pixel.
    auto shown = [&](MeetingInfoDialog& d) {
        d.resize(640, 720);
        onWhite(d);
        d.QWidget::show();
        settle();
    };
    struct Case {
        const char* name;
        bool open;
        std::vector<Number> numbers;
    };
    for (const Case& c : {Case{"collapsed", false, {us}}, Case{"numbers", true, {us, de}}, Case{"no-numbers", true, {}}}) {
        SCOPED_TRACE(c.name);
        // Section state and numbers are set before the dialog is built, so each case starts in its
        // layout and the update alone changes anything.
        MeetingInfoDialog::dialSectionExpanded() = c.open;
        chosen = c.numbers;
        auto meeting = model(m);
        MeetingInfoDialog dialog(ctx(), meeting);
        shown(dialog);
        grab(dialog, QString("meeting-info-kept-%1").arg(c.name));
        std::vector<QPointer<QWidget>> kept;
        for (const char* name : {"meetingInfoTitle", "meetingInfoJoinUrl", "meetingInfoCopyUrl", "meetingInfoDialToggle",
                                 "meetingInfoDialSection", "meetingInfoPrompt", "chosenDialNumbers"})
            kept.emplace_back(dialog.findChild<QWidget*>(name));
        // A name that finds no widget gives a null pointer and stops here, so a later null can
        // only mean that the widget was destroyed.
        for (const QPointer<QWidget>& w : kept) ASSERT_TRUE(w);
        // The meeting changes its title and an attendee's answer.
        m.info.title = keep("Monthly sync");
        // Entry 1 is attendee 300, whose state goes from 3 to 4, so its row changes along with the
        // title.
        m.attendees[1].state = 4;
        meeting->loadInfo();
        TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), meeting);
        settle();
        for (const QPointer<QWidget>& w : kept) EXPECT_TRUE(w) << "kept through the update";
        EXPECT_EQ(labelText(dialog, "meetingInfoTitle"), "Monthly sync");
        // Taken before the second dialog is built, so the picture holds nothing but the result of
        // the update in place.
        const QImage updated = dialog.grab().toImage();
        grab(dialog, QString("meeting-info-kept-%1-changed").arg(c.name));
        MeetingInfoDialog fresh(ctx(), model(m));
        shown(fresh);
        // QImage compares the pixels, so leftovers in spacing, colour or row order would show here
        // even though the widgets were kept.
        EXPECT_EQ(updated, fresh.grab().toImage()) << "the update draws the dialog as a fresh one";
        // The native meeting is shared by all three cases, so it goes back to its first state
        // before the next one builds a model from it.
        m.info.title = keep("Weekly sync");
        m.attendees[1].state = 3;
    }

    // The copy icon's check mark outlasts an update of the meeting.
    MeetingInfoDialog::dialSectionExpanded() = false;
    auto meeting = model(m);
    MeetingInfoDialog dialog(ctx(), meeting);
    shown(dialog);
    auto* copy = dynamic_cast<Tallik::Widgets::ConfirmedActionButton*>(dialog.findChild<QWidget*>("meetingInfoCopyUrl"));
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    ASSERT_TRUE(copy->isConfirmed());
    QPointer<QWidget> alive(copy);
    // The description really changes, so the details have something to redraw while the check mark
    // is showing.
    m.info.description = keep("Plans for the month");
    meeting->loadInfo();
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), meeting);
    settle();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(copy->isConfirmed());

    // The invitation's details follow its meeting in place too.
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&](void*, uint64_t) -> void* { return m.handle(); });
    int managerObject = 0;
    auto manager = TKD::Zaz::ZazMeetingsManager::create(ctx(), TKDFake::Handle{&managerObject}, 100);
    ViewMeetingInviteDialog invite(ctx(), 51, manager);
    invite.resize(640, 720);
    invite.QWidget::show();
    settle();
    QPointer<QWidget> link = invite.findChild<QWidget*>("meetingInfoJoinUrl");
    ASSERT_TRUE(link);
    m.info.title = keep("Quarterly sync");
    // The invitation has a model of its own, so that one is reloaded and told; the info dialog's
    // model keeps the earlier title.
    invite.meeting()->loadInfo();
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), invite.meeting());
    settle();
    EXPECT_TRUE(link);
    EXPECT_EQ(labelText(invite, "meetingInfoTitle"), "Quarterly sync");
    chosen = before;
    MeetingInfoDialog::dialSectionExpanded() = expanded;
}
