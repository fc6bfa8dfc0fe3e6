/*
 * Runs the tray icon without a desktop tray: text cutting, menu commands, notifications, a failed
 * add, one-time creation and menu placement. FakeTray keeps what TallikTrayIcon hands to its
 * backend, including the click callback, so a test can play the desktop's part; FakeNotifier puts
 * each notification and its callback into a vector the test owns. The Tray fixture joins the two
 * and turns every action into a string in its log, so calls are compared by order and number. A
 * test has to call create first, since the fake has no menu or click callback before a successful
 * add.
 */
#include "DesktopApplication.h"
#include "TallikTrayIcon.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestPaths.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct FakeTray : TrayBackend {
    bool available = true;
    QString tooltip;
    QMenu* menu = nullptr;
    OnClick onClick;
    int removed = 0;
    bool add(const QIcon&, const QString& tip, QMenu* m, OnClick click) override
    {
        // A refused add stores nothing, so the menu stays null and the tooltip empty.
        if (!available) return false;
        tooltip = tip;
        menu = m;
        onClick = std::move(click);
        return true;
    }
    bool remove() override
    {
        // Counts attempts, failed ones included, so a test can tell one removal request from two.
        ++removed;
        return available;
    }
    void setIcon(const QIcon&) override {}
    bool hostMenu = false;
    bool showsMenu() const override { return hostMenu; }
};

struct Shown {
    QString title, text;
    bool silent;
    int timeoutMs;
    Notifier::OnClicked clicked;
};

// The icon owns the notifier, so the results go through a pointer to a vector outside it that
// stays readable for the test.
struct FakeNotifier : Notifier {
    std::vector<Shown>* shown;
    explicit FakeNotifier(std::vector<Shown>* s) : shown(s) {}
    void notify(const QString& title, const QString& text, bool silent, int timeoutMs, OnClicked onClicked) override
    {
        shown->push_back({title, text, silent, timeoutMs, std::move(onClicked)});
    }
};

class Tray : public ::testing::Test {
protected:
    Tray()
    {
        auto backend = std::make_unique<FakeTray>();
        // The raw pointer is taken before the move; the icon owns the backend from then on, and
        // the pointer is good only while the icon lives.
        fake = backend.get();
        icon = std::make_unique<TallikTrayIcon>(std::move(backend), std::make_unique<FakeNotifier>(&shown));
        actions.showMain = [this] { log.push_back("show"); };
        actions.hideMain = [this] { log.push_back("hide"); };
        actions.reportProblem = [this] { log.push_back("report"); };
        actions.quit = [this] { log.push_back("quit"); };
        actions.commandLine = [this](const std::string& t) { log.push_back("command " + t); };
    }
    // Each menu action carries its command id in decimal as its object name. The result is null
    // for an unknown id.
    QAction* item(uint32_t id) { return fake->menu->findChild<QAction*>(QString::number(id)); }

    FakeTray* fake = nullptr;
    // Declared before the icon and so destroyed after it, because the icon's notifier points here.
    std::vector<Shown> shown;
    std::unique_ptr<TallikTrayIcon> icon;
    TallikTrayIcon::Actions actions;
    std::vector<std::string> log;
};

} // namespace

TEST(TrayText, TitlesAndTextsAreCutAtACharacterBoundary)
{
    // A text shorter than the limit is kept. From the limit on it is cut to limit - 4 bytes plus
    // three dots, which stays one byte below the limit: 64 gives 60 + 3 = 63, and 256 gives 252 +
    // 3 = 255.
    const struct {
        std::string in;
        size_t limit;
        std::string out;
    } cases[] = {
        {std::string(63, 'a'), 64, std::string(63, 'a')},
        {std::string(64, 'a'), 64, std::string(60, 'a') + "..."},
        {std::string(300, 'b'), 256, std::string(252, 'b') + "..."},
        // The 61st byte is inside a three-byte character: the cut backs off before it.
        {"a" +
             [] {
                 std::string s;
                 // The input is 1 + 30 * 3 = 91 bytes, over the limit of 64.
                 for (int i = 0; i < 30; ++i) s += "\xE2\x82\xAC";
                 return s;
             }(),
         64,
         "a" +
             [] {
                 std::string s;
                 // The first 60 bytes hold the "a", 19 whole characters (57 bytes) and 2 bytes of
                 // the next, so 58 bytes are kept before the dots.
                 for (int i = 0; i < 19; ++i) s += "\xE2\x82\xAC";
                 return s;
             }() +
             "..."},
        {"", 64, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrayIcon::cutText(c.in, c.limit), c.out);
}

TEST_F(Tray, MenuItemsRunTheirActionsByCommandId)
{
    ASSERT_TRUE(icon->create("Tallik 6.0.1", actions));
    EXPECT_EQ(fake->tooltip, "Tallik 6.0.1");
    const std::pair<uint32_t, const char*> items[] = {{1058, "show"}, {1059, "hide"}, {1060, "report"}, {1061, "quit"}};
    for (auto [id, expected] : items) {
        // Emptied for each item, so the comparison also shows that a command runs one action and
        // no other.
        log.clear();
        QAction* a = item(id);
        ASSERT_NE(a, nullptr) << id;
        a->trigger();
        EXPECT_EQ(log, std::vector<std::string>{expected});
    }
    EXPECT_EQ(item(1058)->text(), "Show window");
    EXPECT_EQ(item(1061)->text(), "Quit");
}

TEST_F(Tray, ANotificationsPayloadIsHandedOverOnEachClick)
{
    ASSERT_TRUE(icon->create("Tallik", actions));
    fake->onClick(TrayBackend::Click::Left);
    EXPECT_EQ(log, std::vector<std::string>{"show"}); // no payload yet
    log.clear();
    // The last argument has the opposite sense of the notifier's silent flag: false here arrives
    // as silent = true, and true further down as false.
    icon->showBalloon("Ann", "Hello", "tallik://-t%20123", false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].silent);
    EXPECT_EQ(shown[0].timeoutMs, 10000);
    shown[0].clicked();
    shown[0].clicked();
    fake->onClick(TrayBackend::Click::Left);
    fake->onClick(TrayBackend::Click::Right);
    const std::vector<std::string> once{"show", "command tallik://-t%20123"};
    std::vector<std::string> expected;
    // Three rounds come from two clicks on the notification and one left click on the icon. The
    // payload is not used up by a click, and the right click logs nothing.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(log, expected);
    icon->showBalloon("Bob", "Hi", "", true);
    EXPECT_FALSE(shown[1].silent);
}

// A failed add still leaves the icon to be removed: the removal is asked for, fails and is logged,
// once; the logs keep their shape with the code 0 the desktop's tray gives.
TEST_F(Tray, NoTrayOnTheDesktopFailsTheAddAndItsRemovalIsLogged)
{
    // Hides the fixture's log of actions within this test; the counts below are of program log
    // messages.
    TestSupport::LogCapture log;
    fake->available = false;
    EXPECT_FALSE(icon->create("Tallik", actions));
    EXPECT_FALSE(icon->isAdded());
    EXPECT_EQ(log.count("TrayIcon::create failed ADD new tray icon: 0x00000000"), 1u);
    icon->destroy();
    icon->destroy();
    EXPECT_EQ(fake->removed, 1);
    EXPECT_EQ(log.count("TrayIcon::destroy failed DELETE tray icon: 0x00000000"), 1u);
}

// The shell makes its icon once: at the main window's first paint, or before it when a notification
// needs it to show on.
TEST(TrayStart, TheIconIsMadeOnceAtTheFirstPaintOrAnEarlierNotification)
{
    for (const bool notificationFirst : {true, false}) {
        SCOPED_TRACE(notificationFirst ? "notification first" : "first paint first");
        TKE::Application::resetRunningForTests();
        DesktopApplication app;
        std::vector<Shown> shown;
        auto backend = std::make_unique<FakeTray>();
        FakeTray* fake = backend.get();
        app.setTrayIcon(std::make_unique<TallikTrayIcon>(std::move(backend), std::make_unique<FakeNotifier>(&shown)));
        // Handing over the icon does not add it to the tray. The tooltip is the sign of an add: it
        // is cleared before each step and filled again only if add is called.
        EXPECT_TRUE(fake->tooltip.isEmpty());
        if (notificationFirst) {
            app.main_showNotification("Ann", "Hello", "tallik://-t%20123");
            EXPECT_TRUE(fake->tooltip.startsWith("Tallik "));
            EXPECT_EQ(shown.size(), 1u);
        }
        fake->tooltip.clear();
        app.mainWindowReady();
        // After an earlier notification the first paint must not add the icon again, so the
        // tooltip stays empty; otherwise this is the call that fills it.
        EXPECT_EQ(fake->tooltip.isEmpty(), notificationFirst);
        fake->tooltip.clear();
        app.mainWindowReady();
        app.main_showNotification("Bob", "Hi", "");
        EXPECT_TRUE(fake->tooltip.isEmpty());
        // Bob's notification is shown in both rounds, Ann's only in the round that starts with a
        // notification.
        EXPECT_EQ(shown.size(), notificationFirst ? 2u : 1u);
    }
}


// A right click opens the menu with its bottom-right corner at the cursor; a tray that opens the
// menu itself gets no second one.
TEST_F(Tray, ARightClickOpensTheMenuAtTheCursorRightAndBottomAligned)
{
    ASSERT_TRUE(icon->create("Tallik 6.0.1", actions));
    EXPECT_EQ(icon->menu().flags(), PopUpMenu::kRightAlign | PopUpMenu::kBottomAlign);
    QMenu* menu = fake->menu;
    ASSERT_EQ(menu, icon->menu().menu());
    // The middle of the screen leaves room for the menu above and to the left, so it need not be
    // shifted to fit.
    const QPoint cursor = QGuiApplication::primaryScreen()->geometry().center();
    QCursor::setPos(cursor);
    fake->onClick(TrayBackend::Click::Right);
    ASSERT_TRUE(menu->isVisible());
    // QRect::bottomRight is the last pixel inside the rectangle, one short of the edge in both
    // directions, hence the added point.
    EXPECT_EQ(menu->geometry().bottomRight() + QPoint(1, 1), QCursor::pos()) << "right and bottom edge at the cursor";
    EXPECT_TRUE(log.empty());
    const std::string out = std::string(TK_BINARY_DIR) + "/desktop/dialogs";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(menu->grab().save(QString::fromStdString(out + "/tray-menu.png")));
    // Hidden first, so that a visible menu after the next clicks could only have been opened by
    // them.
    menu->hide();

    fake->hostMenu = true;
    fake->onClick(TrayBackend::Click::Right);
    EXPECT_FALSE(menu->isVisible());
    fake->onClick(TrayBackend::Click::Other);
    EXPECT_FALSE(menu->isVisible());
}

TEST(PopUpMenu, TheFlagsPlaceTheMenuAgainstTheCursor)
{
    const struct {
        uint32_t flags;
        QPoint topLeft;
    } cases[] = {{0, {500, 400}},
                 {PopUpMenu::kRightAlign, {380, 400}},
                 {PopUpMenu::kBottomAlign, {500, 320}},
                 {PopUpMenu::kRightAlign | PopUpMenu::kBottomAlign, {380, 320}}};
    // For a 120 x 80 menu and the cursor at (500, 400), right alignment gives x = 500 - 120 = 380
    // and bottom alignment y = 400 - 80 = 320. Without a flag the top-left corner is at the
    // cursor.
    for (const auto& c : cases) EXPECT_EQ(PopUpMenu::placeAt({500, 400}, {120, 80}, c.flags), c.topLeft) << c.flags;
}
