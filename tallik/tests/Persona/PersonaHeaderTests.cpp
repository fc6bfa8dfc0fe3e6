/*
 * Checks the persona header strip against a faked session: what it shows for the selected persona
 * and number, when it rebuilds, which widgets outlive a change, and what its clicks and menus lead
 * to. Tests that need special data change the fixture's maps before start(), then the first
 * header() call creates the widget, so a bell hook has to be in place by then. Alerts raised at
 * the notification centre reach the header through notify(), while user and persona changes are
 * expected to show at once. Menus, popups and dialogs land in the overlay, where items() counts
 * them and topItem() gives the newest.
 */
#include "PersonaFixture.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdSubscription.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Groups/GroupsWidget.h"
#include "Tallik/Home/HomeWidget.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Tallik::Widgets;

namespace {

class PersonaHeaderTest : public PersonaFixture {
protected:
    // Creates the header on the first call and hands back the same one afterwards. A test
    // therefore decides when the header comes to life by where it first calls this, for example
    // after setting a hook or before raising an alert.
    PersonaHeader* header()
    {
        if (!m_header) {
            // root() is passed as the parent widget, so m_header is a plain pointer and nothing
            // here deletes it.
            m_header = new PersonaHeader(*ctx, nullptr, root());
            m_header->setGeometry(0, 0, 360, 70);
            m_header->show();
            // Lets the show and layout events run, so that sizes and click positions are settled
            // before a test uses them.
            QCoreApplication::processEvents();
        }
        return m_header;
    }
    // Collects the texts in the order findChildren meets them. isVisibleTo(in) drops texts hidden
    // by themselves or by a parent below in, yet does not need the window itself to be on screen.
    QStringList texts(QWidget* in)
    {
        QStringList out;
        if (!in) {
            // The failure is not fatal: the empty list goes back to the caller, so a missing part
            // is reported without a null pointer being followed.
            ADD_FAILURE() << "no such part";
            return out;
        }
        // The kit's classes carry no meta object: cast by the C++ type.
        for (auto* w : in->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<FadeText*>(w); t && t->isVisibleTo(in)) out << t->text();
        return out;
    }
    // Advances the scheduler by zero time, which is what hands pending alerts to the header. An
    // alert checked without this step may not have arrived yet.
    void notify() { scheduler->advance(0); }
    // The bell: a plain 36 x 36 box named "bell".
    void plainBell()
    {
        // Call this before the first header(), because the hook runs while the header is being
        // constructed. The box is returned without a parent and is later found inside the header,
        // which takes it in.
        PersonaHooks::of(*ctx).bell = [](const auto&, QWidget*, double, Tallik::Utils::RootViewController*) {
            auto* bell = new QWidget;
            bell->setObjectName("bell");
            bell->setFixedSize(36, 36);
            return bell;
        };
    }
    TKD::TkdNotificationCenter& centre() { return TKD::TkdNotificationCenter::of(*ctx); }

    PersonaHeader* m_header = nullptr;
};

TEST_F(PersonaHeaderTest, EmptyPersonaGivesAnEmptyStrip)
{
    // Starting with false leaves the session on the persona with uid 0, which the next assertion
    // confirms before the layout is judged.
    start(false);
    ASSERT_EQ(session->persona()->uid(), 0u);
    // The 70 comes from the geometry set in header(), so it says nothing about the content; the
    // strip inside is what takes the empty height.
    EXPECT_EQ(header()->height(), 70);
    EXPECT_EQ(find(header(), "personaStrip")->height(), PersonaHeader::kEmptyHeight);
    EXPECT_EQ(find(header(), "personaName"), nullptr);
    EXPECT_EQ(header()->storedCount(), 0);
}

TEST_F(PersonaHeaderTest, ShowsNameAndSelectedNumber)
{
    start();
    ASSERT_EQ(session->persona()->uid(), 100u);
    EXPECT_EQ(texts(find(header(), "personaName")), QStringList{"Ann"});
    EXPECT_EQ(texts(find(header(), "personaNumber")), QStringList{"+1 555-0001"});
    // The flag's object name ends in the country code in lower case: "US" gives flag_us, as "DE"
    // gives flag_de further down.
    EXPECT_NE(find(header(), "flag_us"), nullptr);
    grab(*header(), "header_ann");
}

// The name is a 20 px line 1.6 times its size high, the number a 14 px line of 20 px.
TEST_F(PersonaHeaderTest, NameAndNumberLinesHaveTheirLineHeights)
{
    start();
    QWidget* title = find(header(), "personaTitleLine");
    QWidget* number = find(header(), "personaNumberLine");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(title->height(), 32);
    EXPECT_EQ(number->height(), 20);
    auto* text = find<FadeText>(title, "personaTitle");
    ASSERT_NE(text, nullptr);
    // The extra height is shared above and below the text.
    EXPECT_GT(text->y(), 0);
    // QRect::bottom() is y + height - 1, so the last pixel row of a 32 px line is 31, hence the -
    // 1.
    EXPECT_LE(text->geometry().bottom(), title->height() - 1);
}

TEST_F(PersonaHeaderTest, VerifiedPersonaShowsTheMark)
{
    // The flag value has to be in the map before start() for the header to show the mark. Persona
    // 200 has no such entry here, so selecting it must take the mark away again.
    contactFlags[100] = 2;
    start();
    EXPECT_NE(find(find(header(), "personaName"), "verifiedMark"), nullptr);
    grab(*header(), "header_verified");
    session->selectPersonaWithNumber(200, std::nullopt);
    EXPECT_EQ(find(find(header(), "personaName"), "verifiedMark"), nullptr);
}

TEST_F(PersonaHeaderTest, NoNumberReadsNoNumberAndCopiesAnEmptyText)
{
    // The number is cleared from both the details and the account's list before start(), which
    // leaves the session nothing to select.
    details[100].clear();
    account.personas[0].numbers.clear();
    start();
    ASSERT_FALSE(session->selectedNumber().has_value());
    EXPECT_EQ(texts(find(header(), "personaNumber")), QStringList{"No number"});
    // A known text goes on the clipboard first. Without it an empty clipboard at the end would not
    // prove that the menu entry wrote anything.
    QGuiApplication::clipboard()->setText("before");
    PersonaHeader::showContextMenu(*ctx, root()->mapToGlobal(QPoint(10, 10)));
    turn();
    clickOn(find(topItem(), "copyNumber"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_EQ(items(), 0u);
}

TEST_F(PersonaHeaderTest, CopyNumberCopiesTheDisplayForm)
{
    start();
    PersonaHeader::showContextMenu(*ctx, root()->mapToGlobal(QPoint(10, 10)));
    turn();
    clickOn(find(topItem(), "copyNumber"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "+1 555-0001");
}

TEST_F(PersonaHeaderTest, OtherPersonasAlertsShowOverTheChevron)
{
    start();
    // Created before any alert is raised, so the badge has to come from a notification and not
    // from the header's first build.
    header();
    centre().onNewMeetingAlert(100);
    notify();
    EXPECT_EQ(find(header(), "otherAlerts"), nullptr) << "the selected persona's own alerts never count";
    // Two kinds of alert for the same persona add up: one meeting and one phone history entry give
    // 1 + 1 = 2, in the badge as well as in the stored count.
    centre().onNewMeetingAlert(200);
    centre().onNewPhoneHistoryAlert(200);
    notify();
    auto* badge = find<UnreadBadge>(header(), "otherAlerts");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->alerts(), 2);
    EXPECT_EQ(header()->storedCount(), 2);
    grab(*header(), "header_alerts");
}

// builds() counts refreshes of the header, not new strips; the tests below show the strip
// outliving such a refresh. Comparing with the count taken at the start makes the number of builds
// during creation irrelevant.
TEST_F(PersonaHeaderTest, RebuildsOnlyWhenWhatItShowsChanged)
{
    start();
    const int builds = header()->builds();
    centre().onNewMeetingAlert(100); // the sum of the others stays 0
    notify();
    EXPECT_EQ(header()->builds(), builds);
    // The address of a local stands for a user handle that belongs to no persona of the account.
    int other = 0;
    header()->onUserChanged(TKDFake::Handle{&other});
    EXPECT_EQ(header()->builds(), builds) << "another user changed";
    // This is the handle of persona 100's user, the one on show, so it counts as one build
    // although the name is the same. The selection that follows adds the second.
    header()->onUserChanged(TKDFake::Handle{&account.personas[0].user});
    EXPECT_EQ(header()->builds(), builds + 1);
    session->selectPersonaWithNumber(200, std::nullopt);
    EXPECT_EQ(header()->builds(), builds + 2);
    EXPECT_EQ(texts(find(header(), "personaName")), QStringList{"Bob"});
}

// A change of the shown user that changes nothing shown keeps the strip: a press on the name
// line that is under way still opens the persona popup.
TEST_F(PersonaHeaderTest, AnUnchangedUserKeepsTheStripAndAPressUnderWay)
{
    start();
    // A QPointer turns null when its widget is destroyed, so the later assertion really tells a
    // surviving strip from a replaced one. A plain pointer would dangle unnoticed.
    QPointer<QWidget> strip = find(header(), "personaStrip");
    QWidget* name = find(header(), "personaName");
    ASSERT_TRUE(strip && name);
    const QPoint at = name->rect().center();
    QTest::mousePress(name, Qt::LeftButton, {}, at);
    header()->onUserChanged(TKDFake::Handle{&account.personas[0].user});
    // deleteLater() takes effect when its DeferredDelete event is delivered. Delivering those
    // events here makes a strip that was marked for deletion disappear before the check instead of
    // still looking alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(strip) << "the strip stays";
    EXPECT_EQ(find(header(), "personaStrip"), strip.data());
    // The release goes to the same widget that got the press. The plain name pointer is used again
    // after the assertion has shown that the strip still stands.
    QTest::mouseRelease(name, Qt::LeftButton, {}, at);
    turn();
    EXPECT_EQ(items(), 1u) << "the press opened the persona popup";
}

// A change of the other personas' alerts alone redraws the badge over the chevron and keeps the
// strip with the bell: a press on the name line that is under way still opens the persona popup.
TEST_F(PersonaHeaderTest, OtherPersonasAlertsKeepTheStripTheBellAndAPressUnderWay)
{
    start();
    // Set before the first header() call below, otherwise the header would be built without this
    // bell.
    plainBell();
    QPointer<QWidget> strip = find(header(), "personaStrip");
    QPointer<QWidget> bell = find(header(), "bell");
    QWidget* name = find(header(), "personaName");
    ASSERT_TRUE(strip && bell && name);
    const int builds = header()->builds();
    const QPoint at = name->rect().center();
    QTest::mousePress(name, Qt::LeftButton, {}, at);
    centre().onNewMeetingAlert(200);
    notify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(strip) << "the strip stays";
    EXPECT_EQ(find(header(), "personaStrip"), strip.data());
    EXPECT_EQ(find(header(), "bell"), bell.data());
    auto* badge = find<UnreadBadge>(header(), "otherAlerts");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->alerts(), 1);
    EXPECT_EQ(header()->storedCount(), 1);
    // The new badge counts as one build although strip and bell are the same objects as before.
    EXPECT_EQ(header()->builds(), builds + 1);
    centre().onNewPhoneHistoryAlert(200);
    notify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The badge is looked up afresh because it may be replaced when the count goes from 1 to 2;
    // what must stay is the strip and the bell.
    ASSERT_NE(find<UnreadBadge>(header(), "otherAlerts"), nullptr);
    EXPECT_EQ(find<UnreadBadge>(header(), "otherAlerts")->alerts(), 2);
    QTest::mouseRelease(name, Qt::LeftButton, {}, at);
    turn();
    EXPECT_EQ(items(), 1u) << "the press opened the persona popup";
    grab(*header(), "header_alerts_in_place");
}

// A new number, a renamed user and another persona change the strip's parts in place: the strip,
// the name's text, the number line and the bell stay, and a press on the name line that is under
// way still opens the persona popup.
TEST_F(PersonaHeaderTest, NewNumberNameOrPersonaKeepTheStripTheBellAndAPressUnderWay)
{
    start();
    plainBell();
    QPointer<QWidget> strip = find(header(), "personaStrip");
    QPointer<QWidget> bell = find(header(), "bell");
    QPointer<QWidget> numberLine = find(header(), "personaNumber");
    QPointer<FadeText> title = find<FadeText>(header(), "personaTitle");
    QWidget* name = find(header(), "personaName");
    ASSERT_TRUE(strip && bell && numberLine && title && name);
    const QPoint at = name->rect().center();
    QTest::mousePress(name, Qt::LeftButton, {}, at);

    // A number from another country, so that the text and the flag both have to change while the
    // persona stays the same.
    TKD::Zaz::ZazPhoneNumberInfo berlin;
    berlin.e164 = "4930123";
    berlin.display = "+49 30 123";
    berlin.country = "DE";
    session->selectPersonaWithNumber(100, berlin);
    // Flushed after each change, so that a part marked for deletion is gone before the lookups:
    // neither an old flag nor a replaced title can pass as the current one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(texts(find(header(), "personaNumber")), QStringList{"+49 30 123"});
    EXPECT_NE(find(header(), "flag_de"), nullptr);
    EXPECT_EQ(find(header(), "flag_us"), nullptr);

    // Changing the map tells nobody; the header reads the new name when onUserChanged reports the
    // user's handle.
    names[100] = "Anna";
    header()->onUserChanged(TKDFake::Handle{&account.personas[0].user});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(title) << "the name's text stays";
    EXPECT_EQ(title->text(), "Anna");

    // std::nullopt selects the persona without any of its numbers, so the line reads "No number"
    // instead of picking one.
    session->selectPersonaWithNumber(200, std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(title->text(), "Bob");
    EXPECT_EQ(texts(find(header(), "personaNumber")), QStringList{"No number"});
    ASSERT_TRUE(strip && bell && numberLine) << "the strip, the bell and the number line stay";
    EXPECT_EQ(find(header(), "personaStrip"), strip.data());
    EXPECT_EQ(find(header(), "bell"), bell.data());
    QTest::mouseRelease(name, Qt::LeftButton, {}, at);
    turn();
    EXPECT_EQ(items(), 1u) << "the press opened the persona popup";
    grab(*header(), "header_bob_in_place");
}

// 16 x 1.256875 is 20.11, which gives labels of 20 px; an entry then comes to 7 + 20 + 2 + 7 = 36
// px. The labels are measured and not the menu, so a changed padding and a changed line height
// fail on different lines.
TEST_F(PersonaHeaderTest, StatusMenuLabelsHaveTheBodyLineHeight)
{
    start();
    PersonaHeader::showContextMenu(*ctx, root()->mapToGlobal(QPoint(20, 20)));
    turn();
    QWidget* menu = topItem();
    QWidget* entry = find(menu, "status_1");
    QWidget* label = find(entry, "statusLabel");
    QWidget* copy = find(menu, "copyNumberLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(copy, nullptr);
    // 16 px at line height 1.256875; an entry is 7 + 20 + 2 bottom padding + 7 high.
    EXPECT_EQ(label->height(), 20);
    EXPECT_EQ(copy->height(), 20);
    EXPECT_EQ(entry->height(), 7 + 20 + 2 + 7);
    grab(*menu, "status_menu_lines");
}

TEST_F(PersonaHeaderTest, StatusEntriesSendTheirCodesAndCloseTheirMenu)
{
    start();
    const QPoint at = root()->mapToGlobal(QPoint(20, 20));
    PersonaHeader::showContextMenu(*ctx, at);
    // The static holds the id of the menu opened last and the next call overwrites it, so it has
    // to be read between the two calls.
    const int64_t first = PersonaHeader::statics(*ctx)._contextMenyItemId;
    PersonaHeader::showContextMenu(*ctx, at);
    const int64_t second = PersonaHeader::statics(*ctx)._contextMenyItemId;
    turn();
    EXPECT_NE(first, second);
    // Opening a second menu leaves the first one open, which is what makes it possible to check
    // below that an entry closes its own menu.
    EXPECT_EQ(items(), 2u);
    // The menu is placed in root() coordinates: the global point maps back to the (20, 20) it was
    // made from.
    EXPECT_EQ(topItem()->geometry().topLeft(), QPoint(20, 20));
    QWidget* menu = topItem();
    grab(*menu, "status_menu");
    clickOn(find(menu, "status_-1"));
    EXPECT_EQ(statuses, std::vector<int32_t>{-1}) << "Disconnect";
    ASSERT_EQ(items(), 1u) << "the second menu closed";
    // The item that is left carries the first id, so the click closed the menu it belonged to and
    // not simply the older one.
    EXPECT_EQ(layer().items().front()->id(), first);

    struct Case {
        const char* name;
        int32_t code;
    };
    // Drops the -1 sent above, so that the final comparison covers the loop's codes alone.
    statuses.clear();
    for (const Case c : {Case{"status_1", 1}, Case{"status_5", 5}, Case{"status_3", 3}, Case{"status_0", 0}}) {
        // The first menu from above is still open during the whole loop. topItem() picks the menu
        // just opened, and the codes must arrive in click order: 1, 5, 3, 0.
        PersonaHeader::showContextMenu(*ctx, at);
        turn();
        clickOn(find(topItem(), c.name));
    }
    EXPECT_EQ(statuses, (std::vector<int32_t>{1, 5, 3, 0}));
}

TEST_F(PersonaHeaderTest, AvatarRightClickNeedsTheStatusDot)
{
    start();
    QWidget* link = find(header(), "personaAvatarLink");
    clickOn(link, Qt::RightButton);
    EXPECT_EQ(items(), 1u);
    // Takes the first menu away, so that the second click is counted from zero.
    OverlayLayer::removeTopItem(*ctx);
    // Deletes the widget behind _statusKey and leaves the avatar link alone. The same right click
    // then finds no dot and must open nothing.
    delete PersonaHeader::statics(*ctx)._statusKey.data();
    clickOn(link, Qt::RightButton);
    EXPECT_EQ(items(), 0u) << "no status dot, no menu";
}

TEST_F(PersonaHeaderTest, RightClickOnALineOpensTheStatusMenuAtThePointer)
{
    start();
    QWidget* line = find(header(), "personaNumber");
    ASSERT_NE(line, nullptr);
    const QPoint at = line->rect().center();
    QTest::mouseClick(line, Qt::RightButton, {}, at);
    turn();
    ASSERT_EQ(items(), 1u);
    // at is relative to the line, so it is mapped into root() before comparing. The menu's corner
    // belongs at the clicked point, not at the line's own corner.
    EXPECT_EQ(topItem()->geometry().topLeft(), line->mapTo(root(), at));
    EXPECT_NE(find(topItem(), "statusMenu"), nullptr);
}

TEST_F(PersonaHeaderTest, BellGetsTheAssistantChatAnchorAndShift)
{
    start();
    QWidget* anchor = nullptr;
    // Starts at a value the header does not pass, so a hook that was not called cannot look like a
    // match.
    double shift = -1;
    PersonaHooks::of(*ctx).bell = [&](const auto&, QWidget* a, double y, Tallik::Utils::RootViewController*) {
        anchor = a;
        shift = y;
        auto* bell = new QWidget;
        bell->setObjectName("bell");
        bell->setFixedSize(36, 36);
        return bell;
    };
    PersonaHeader::Options o;
    o.overlayYOffset = 21;
    o.key = "groupsHeader";
    // This header is built with options and kept apart from m_header. The checks follow without
    // any event processing, so the hook must have been called inside the constructor, with the
    // header itself as the anchor.
    auto* h = new PersonaHeader(*ctx, nullptr, o, root());
    EXPECT_EQ(h->objectName(), "groupsHeader");
    EXPECT_EQ(anchor, h);
    EXPECT_EQ(shift, 21);
    EXPECT_NE(find(h, "bell"), nullptr);
}

// The home tab's header shifts the bell's popup by 0, the groups tab's by 21.
TEST_F(PersonaHeaderTest, TabsHandTheirBellsTheirShifts)
{
    start();
    double shift = -1;
    PersonaHooks::of(*ctx).bell = [&](const auto&, QWidget*, double y, Tallik::Utils::RootViewController*) {
        shift = y;
        return new QWidget;
    };
    const struct {
        const char* tab;
        std::function<QWidget*()> make;
        double shift;
    } cases[] = {
        {"home", [&] { return new Tallik::Home::HomeWidget(*ctx, root()); }, 0},
        {"groups", [&] { return new Tallik::Groups::GroupsWidget(*ctx, root()); }, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Reset for each tab; otherwise the second case could be judged by the value the first one
        // left behind.
        shift = -1;
        // The tab has root() as parent but is deleted at the end of each pass, so that the two
        // tabs do not exist side by side. Qt takes a deleted child out of its parent's list.
        std::unique_ptr<QWidget> tab(c.make());
        EXPECT_EQ(shift, c.shift);
    }
}

TEST_F(PersonaHeaderTest, AvatarTapOpensOnlyALoadedSubscription)
{
    // Maps a persona's uid to whether its subscription is loaded. The test walks persona 100
    // through all three states: present but not loaded, loaded, and absent.
    subscriptions = {{100, false}, {200, true}};
    start();
    std::vector<uint64_t> opened;
    PersonaHooks::of(*ctx).openSubscription = [&](const TKD::TkdSubscription& s) {
        opened.push_back(s.subscriptionId);
    };
    clickOn(find(header(), "personaAvatarLink"));
    EXPECT_TRUE(opened.empty()) << "details not loaded yet";
    // Changed after the header exists: the tap has to look the subscription up at the time of the
    // click, not keep what it found earlier.
    subscriptions[100] = true;
    clickOn(find(header(), "personaAvatarLink"));
    EXPECT_EQ(opened, std::vector<uint64_t>{100});
    subscriptions.erase(100);
    clickOn(find(header(), "personaAvatarLink"));
    EXPECT_EQ(opened.size(), 1u) << "not found";
    EXPECT_EQ(items(), 0u) << "no message";
}

TEST_F(PersonaHeaderTest, SessionErrorsShowTheWarningDialog)
{
    start();
    // Called for its effect: the header has to exist when the session raises its error.
    header();
    session->showErrorWithoutNumber();
    ASSERT_EQ(items(), 1u);
    QStringList shown;
    // The lines of each label are joined with a space, so a message wrapped over several lines
    // compares as one text. contains() on the list then asks for a whole entry, not for a part of
    // one.
    for (auto* w : topItem()->findChildren<QWidget*>())
        if (auto* l = dynamic_cast<LinesLabel*>(w)) shown << l->shownLines().join(' ');
    EXPECT_TRUE(shown.contains("ERROR")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("Please select persone with number")) << shown.join('|').toStdString();
}

// The sum leaves out the persona given. Without 100, persona 200's call and chat give 2; without
// 200, the meeting gives 1; uid 0 matches no persona here, so all 3 count. The function is static
// and is checked without a header or a notify().
TEST_F(PersonaHeaderTest, OtherNotificationsSumEveryOtherPersona)
{
    start();
    centre().onNewMeetingAlert(100);
    centre().onNewPhoneHistoryAlert(200);
    client().findPersona(200)->onNewUnreadChat();
    EXPECT_EQ(PersonaHeader::otherNotifications(*ctx, 100), 2);
    EXPECT_EQ(PersonaHeader::otherNotifications(*ctx, 200), 1);
    EXPECT_EQ(PersonaHeader::otherNotifications(*ctx, 0), 3);
}

} // namespace
