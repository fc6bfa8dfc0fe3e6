/*
 * Exercises a stack of pages through its controller: pushing, popping, replacing, activating,
 * disposing and nesting one stack inside another. Recording pages write their lifecycle callbacks
 * to a shared event list, so the tests can check the order of calls as well as the resulting
 * stack, while a listener counts change notices. Activation follows the building of the area's
 * widget and not the push, so tests that care about it build first. Pops that close a nested
 * navigator are deferred, and those tests process events before looking at the outer stack. Later
 * tests lay out real widgets to check sizes, scroll offsets and whether covered widgets survive.
 */
#include "RestSupport/RestFixture.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Utils/RootViewController.h"
#include "Tallik/Utils/ViewController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "TestSupport/TempDir.h"

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

using namespace Tallik::Utils;

namespace {

// Pages have no link to the fixture, so they record through this pointer. They don't test it for
// null: it must be set before a Recording page gets any callback.
std::vector<std::string>* g_events = nullptr;

// A page that records what it is told.
template <int Kind>
class Recording : public ViewPage {
public:
    // Kind is not used in the body; it only makes Home, A, B and C distinct C++ types, so that a
    // stack can tell pages of the same kind from pages of another.
    explicit Recording(std::string n, bool padding = false) : ViewPage(padding), name(std::move(n)) {}
    QWidget* createWidget(ViewController&, QWidget* parent) override
    {
        return new QLabel(QString::fromStdString(name), parent);
    }
    QString title() const override { return QString::fromStdString(name); }
    void onPageActivated() override { g_events->push_back(name + " activated"); }
    void onPageDeactivated() override { g_events->push_back(name + " deactivated"); }
    void onPageRemoved() override
    {
        // Recorded before the base runs, so an event that the base call brings about lands after
        // this one in the list.
        g_events->push_back(name + " removed");
        ViewPage::onPageRemoved();
    }
    void onPageDispose() override
    {
        g_events->push_back(name + " disposed");
        ViewPage::onPageDispose();
    }
    std::string name;
};
using Home = Recording<0>;
using A = Recording<1>;
using B = Recording<2>;
using C = Recording<3>;

class PageStack : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        g_events = &events;
        home = std::make_shared<Home>("home");
        vc = std::make_unique<ViewController>(ctx(), home);
        listener = vc->createListener([this] { ++notified; });
    }
    void TearDown() override
    {
        // The controller goes while g_events still points at the list, because pages may record
        // their retirement as it is destroyed.
        vc.reset();
        g_events = nullptr;
        RestFixture::TearDown();
    }
    // Building the area is what activates its top page. The widget itself isn't needed, so it is
    // deleted at once, and that deletion adds no event.
    void build() { delete vc->createWidget(nullptr); }
    // Raw pointers, home page first, so that a comparison checks identity and order and not just
    // page names.
    std::vector<const ViewPage*> stack() const
    {
        std::vector<const ViewPage*> out;
        for (const auto& p : vc->pages()) out.push_back(p.get());
        return out;
    }
    std::vector<std::string> events;
    std::shared_ptr<Home> home;
    std::unique_ptr<ViewController> vc;
    std::shared_ptr<ViewControllerListener> listener;
    int notified = 0;
};

} // namespace

TEST_F(PageStack, PopsOnTheHomePageDoNothing)
{
    vc->popPage();
    vc->popToHome();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(vc->pages().size(), 1u);
}

TEST_F(PageStack, SameKindIsRefusedAndDisposedUnlessForced)
{
    vc->pushPage(std::make_shared<A>("a1"));
    auto a2 = std::make_shared<A>("a2");
    // The top page a1 is of the same type, so a2 never enters the stack: no second notice and no
    // \"removed\" event. It is still disposed, even though the test holds a reference to it.
    vc->pushPage(a2);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(vc->pages().size(), 2u);
    EXPECT_EQ(events, std::vector<std::string>{"a2 disposed"});
    // With the force flag the same-kind check is passed over, and the stack becomes home, a1, a3.
    vc->pushPage(std::make_shared<A>("a3"), true);
    EXPECT_EQ(vc->pages().size(), 3u);
    EXPECT_EQ(notified, 2);
}

TEST_F(PageStack, SecondPageCases)
{
    auto a = std::make_shared<A>("a");
    vc->setSecondPage(a);
    EXPECT_EQ(stack(), (std::vector<const ViewPage*>{home.get(), a.get()}));
    // The second place already holds a page of this kind, so the first one stays and no notice is
    // sent: notified remains 1 from the call before.
    vc->setSecondPage(std::make_shared<A>("a'"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(stack(), (std::vector<const ViewPage*>{home.get(), a.get()}));
    auto b = std::make_shared<B>("b");
    vc->pushPage(b);
    events.clear();
    notified = 0;
    auto c = std::make_shared<C>("c");
    // Everything above home is retired from the top down, b before a, and then c takes the second
    // place. The whole exchange sends one notice, not one for each step.
    vc->setSecondPage(c);
    EXPECT_EQ(events, (std::vector<std::string>{"b removed", "b disposed", "a removed", "a disposed"}));
    EXPECT_EQ(stack(), (std::vector<const ViewPage*>{home.get(), c.get()}));
    EXPECT_EQ(notified, 1);
}

TEST_F(PageStack, PopToAndBackTo)
{
    auto a = std::make_shared<A>("a");
    auto b = std::make_shared<B>("b");
    auto c = std::make_shared<C>("c");
    vc->pushPage(a);
    vc->pushPage(b);
    vc->pushPage(c);
    notified = 0;
    vc->popToPage(b.get());
    EXPECT_EQ(vc->currentPage(), b);
    EXPECT_EQ(notified, 1);
    // The home page is not a target for popToPage: the count stays at 1 and the stack stays home,
    // a, b. Going back to home by page is what backToPage does below.
    vc->popToPage(home.get());
    EXPECT_EQ(notified, 1);
    vc->popToPage(b.get()); // the top page: nothing retired, still told
    EXPECT_EQ(notified, 2);
    events.clear();
    vc->backToPage(home.get());
    EXPECT_EQ(events, (std::vector<std::string>{"b removed", "b disposed", "a removed", "a disposed"}));
    EXPECT_EQ(notified, 3);
}

TEST_F(PageStack, ReplacingPages)
{
    auto h2 = std::make_shared<A>("h2");
    // Home is the only page, so replacing the current page also replaces the home page. Being on
    // top, h2 gets its controller right away.
    vc->replaceCurrentPage(h2);
    EXPECT_EQ(vc->homePage(), h2);
    EXPECT_EQ(h2->controller(), vc.get());
    EXPECT_EQ(events, (std::vector<std::string>{"home removed", "home disposed"}));

    auto b = std::make_shared<B>("b");
    auto c = std::make_shared<C>("c");
    vc->pushPage(b);
    vc->pushPage(c);
    auto x = std::make_shared<Home>("x");
    // The stack goes from h2, b, c to h2, x, c. The page at index 1 changes while c stays on top.
    vc->replacePage(b.get(), x);
    EXPECT_EQ(vc->pages()[1], x);
    EXPECT_EQ(x->controller(), nullptr); // below the top: no controller yet
    // Popping c uncovers x, and that is the moment x is given its controller.
    vc->popPage();
    EXPECT_EQ(x->controller(), vc.get());
    // This form replaces the top page only by one of its own kind. The top is x, a Home, and the
    // offered page is a C, so x stays.
    vc->replaceCurrentSamePage(std::make_shared<C>("other kind"));
    EXPECT_EQ(vc->currentPage(), x);
}

TEST_F(PageStack, RebuildDeactivatesBeforeItActivates)
{
    build();
    EXPECT_EQ(events, std::vector<std::string>{"home activated"});
    vc->pushPage(std::make_shared<A>("a"));
    EXPECT_TRUE(home->isActive()); // until the area rebuilds
    build();
    EXPECT_EQ(events, (std::vector<std::string>{"home activated", "home deactivated", "a activated"}));
    // Building again with the same page on top is no change of page, so the list stays at 3
    // events.
    build();
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PageStack, AShownPageOutlivesItsRemoval)
{
    auto a = std::make_shared<A>("a");
    vc->pushPage(a);
    {
        // Stands in for a widget that still shows the page. The pop reports the removal at once,
        // but disposal waits until the hold ends with this scope.
        PageHold shown(a);
        vc->popPage();
        EXPECT_EQ(events, std::vector<std::string>{"a removed"});
    }
    EXPECT_EQ(events, (std::vector<std::string>{"a removed", "a disposed"}));
}

TEST_F(PageStack, DisposeDeactivatesOnceThenRemovesTopFirst)
{
    vc->pushPage(std::make_shared<A>("a"));
    vc->pushPage(std::make_shared<B>("b"));
    build();
    events.clear();
    notified = 0;
    // Only b was active, so it alone is deactivated. Then each page is removed and disposed before
    // the one below it is touched, ending with home. Listeners hear nothing of it.
    vc->dispose();
    EXPECT_EQ(events, (std::vector<std::string>{"b deactivated", "b removed", "b disposed", "a removed", "a disposed",
                                                "home removed", "home disposed"}));
    EXPECT_EQ(notified, 0);
}

// A page that outlives its controller (a widget still holds it, or the area dropped the stack
// without disposing it) forgets that controller: what it offers its screen does nothing then.
TEST_F(PageStack, APageOutlivingItsControllerForgetsIt)
{
    auto a = std::make_shared<A>("a");
    vc->pushPage(a);
    // With the hold and the local reference, page a lives on after the reset below, which is what
    // makes its forgotten controller observable.
    PageHold shown(a);
    notified = 0;
    vc.reset();
    EXPECT_EQ(a->controller(), nullptr);
    EXPECT_EQ(home->controller(), nullptr);
    // From here on the page has no controller, so each call must do nothing instead of reaching a
    // destroyed object.
    a->update();
    a->popPage();
    a->updateTitle();
    EXPECT_EQ(a->leftButton(nullptr), nullptr);
    a->pusher()(std::make_shared<A>("b"));
    // withController returns a callable, run here by the trailing parentheses. With no controller
    // the inner lambda isn't entered, so its reference parameter never has to be made from null.
    a->withController([](ViewController& c) { c.popToHome(); })();
    EXPECT_EQ(notified, 0);
}

// A listener that drops the stack while it is told (the area starting a new stack) ends the
// telling: listeners it removed, and all of them once the controller is gone, are not told.
TEST_F(PageStack, AListenerThatDropsTheStackEndsTheTelling)
{
    // Both rows drop the stack from inside the notice that pushPage sends. In the first the
    // controller object survives with its pages gone; in the second it is destroyed while it is
    // still telling its listeners, so it must not touch its own members afterwards.
    const struct {
        const char* what;
        std::function<void()> drop;
    } cases[] = {
        {"disposed", [this] { vc->dispose(); }},
        {"destroyed", [this] { vc.reset(); }},
    };
    for (const auto& tc : cases) {
        // Each row gets a fresh controller, since the row before leaves vc either disposed or
        // null.
        vc = std::make_unique<ViewController>(ctx(), std::make_shared<Home>("home"));
        int later = 0;
        // Created before the second listener, so it is told first and can drop the stack before
        // the second one's turn.
        auto first = vc->createListener([&] { tc.drop(); });
        auto second = vc->createListener([&] { ++later; });
        vc->pushPage(std::make_shared<A>("a"));
        EXPECT_EQ(later, 0) << tc.what;
    }
}

TEST_F(PageStack, OneRootAreaActiveAtATime)
{
    // Both roots use the same context, and it is through that context that the active one is
    // looked up.
    RootViewController one(ctx(), std::make_shared<Home>("one")), two(ctx(), std::make_shared<Home>("two"));
    delete one.createWidget(nullptr);
    EXPECT_EQ(RootViewController::activeRootController(ctx()), &one);
    // Building the second area makes it active and first deactivates the area that was, hence
    // \"one deactivated\" before \"two activated\".
    delete two.createWidget(nullptr);
    EXPECT_FALSE(one.isActive());
    EXPECT_EQ(RootViewController::activeRootController(ctx()), &two);
    EXPECT_EQ(events, (std::vector<std::string>{"one activated", "one deactivated", "two activated"}));
    // Activating the area that is already active is logged as a panic and does not throw, so the
    // test goes on.
    two.onActivated();
    EXPECT_EQ(logs("panic").back(), "Try activate same root view controller");
    RootViewController::deactivateCurrent(ctx());
    EXPECT_EQ(RootViewController::activeRootController(ctx()), nullptr);
    EXPECT_FALSE(two.isActive());
}

TEST_F(PageStack, TitleBarHeightsAndBackButton)
{
    vc->pushPage(std::make_shared<A>("Settings"));
    std::unique_ptr<QWidget> w(vc->createWidgetWithTitle(nullptr));
    auto* bar = w->findChild<QWidget*>("titleBar");
    ASSERT_NE(bar, nullptr);
    // The widget is never shown, so its layout may not have run yet. The fixed 108 can then be
    // read from the maximum height even when the current height differs.
    EXPECT_EQ(bar->height() == 108 || bar->maximumHeight() == 108, true);
    auto* title = w->findChild<QLabel*>("pageTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Settings");
    auto* back = w->findChild<QAbstractButton*>("roundBack");
    ASSERT_NE(back, nullptr);
    // click() emits its signal directly, so the pop is done when it returns and no events need
    // processing.
    back->click();
    EXPECT_EQ(vc->pages().size(), 1u);
}

TEST_F(PageStack, NavigatorPageGivesItsStateAndClosesWhenPoppedBack)
{
    class Card : public ViewPage, public PageWithNavigatorProvider {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    auto card = std::make_shared<Card>();
    vc->pushPage(card);
    EXPECT_EQ(card->view(), vc.get());
    NavigatorState state;
    bool resolved = false;
    // The state can't be given until the navigator page has a widget. The callback therefore waits
    // through the push and runs while the area is built a few lines down.
    card->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) {
        resolved = true;
        state = *s;
    });
    EXPECT_FALSE(resolved);
    std::unique_ptr<QWidget> w(vc->createWidget(nullptr));
    ASSERT_TRUE(resolved);
    // NavigatorState is a weak handle, so it has to be locked before use. The shared pointer
    // obtained here keeps the nested controller alive for the rest of the test.
    auto nested = state.lock();
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(vc->currentPage()->hideTitleBar()) << "the nested screens bring their own title bars";

    // Asked again while the navigator page is on top: the same navigator, at once.
    NavigatorState again;
    card->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) { again = *s; });
    EXPECT_EQ(again.lock(), nested);
    // Home, card and the one navigator page: the second request added no fourth page.
    EXPECT_EQ(vc->pages().size(), 3u);

    // The nested stack survives a rebuild of the area and shows its top page with its title.
    nested->pushPage(std::make_shared<A>("Editor"));
    nested->pushPage(std::make_shared<B>("Viewer"));
    // The new area is built before reset deletes the old one, so for a moment both exist. The
    // nested stack must come through with all three screens: its initial one, Editor and Viewer.
    w.reset(vc->createWidget(nullptr));
    EXPECT_EQ(nested->pages().size(), 3u);
    nested->popPage();
    QStringList shown;
    // Covered screens may keep their widgets, so several title labels can be found. isVisibleTo
    // leaves out the hidden ones and works even though w itself was never shown.
    for (auto* title : w->findChildren<QLabel*>("pageTitle"))
        if (title->isVisibleTo(w.get())) shown << title->text();
    EXPECT_EQ(shown, QStringList{"Editor"});
    QCoreApplication::processEvents();
    EXPECT_EQ(vc->pages().size(), 3u) << "a pop that leaves a screen keeps the navigator page";

    // Popping the last screen closes the navigator page on the next turn, and the screen is retired.
    auto editor = nested->currentPage();
    // Only the initial screen remains in the nested stack, which is the sign to close. The outer
    // stack still counts 3 here because its pop is posted, not run inside this call.
    nested->popPage();
    EXPECT_EQ(vc->pages().size(), 3u);
    QCoreApplication::processEvents(); // the deferred pop
    EXPECT_EQ(vc->pages().size(), 2u);
    EXPECT_EQ(editor->controller(), nullptr);

    // Removed before it was built: the request resolves to none.
    bool none = false;
    // The callback gets a real but expired state rather than null, so none turns true only if the
    // callback ran and the handle is empty.
    card->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) { none = s && s->expired(); });
    vc->popPage();
    EXPECT_TRUE(none);

    // A page on no stack gets none at once.
    auto loose = std::make_shared<Card>();
    bool looseNone = false;
    // With no controller to push onto, the request is answered at once and doesn't wait for a
    // build that can't come.
    loose->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) { looseNone = s && s->expired(); });
    EXPECT_TRUE(looseNone);
}

TEST_F(PageStack, ANavigatorPageOnTopWhenTheAreaIsDeactivatedClosesWithItsScreens)
{
    class Card : public ViewPage, public PageWithNavigatorProvider {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    class Screen : public ViewPage {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override { return new QWidget(parent); }
        void onPageRemoved() override
        {
            removed = true;
            ViewPage::onPageRemoved();
        }
        bool removed = false;
    };
    auto card = std::make_shared<Card>();
    vc->pushPage(card);
    NavigatorState state;
    card->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) { state = *s; });
    std::unique_ptr<QWidget> w(vc->createWidget(nullptr));
    auto screen = std::make_shared<Screen>();
    state.lock()->pushPage(screen);
    // Deactivating the area asks the navigator page on top to close, but the stack keeps its 3
    // pages until events are processed.
    vc->deactivate();
    EXPECT_EQ(vc->pages().size(), 3u) << "the pop waits for the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(vc->pages().size(), 2u);
    EXPECT_TRUE(screen->removed);
    w.reset(); // the area drops the navigator's view
    // The handle is weak, so its expiry shows that the nested controller has been freed and not
    // merely taken off the stack.
    EXPECT_TRUE(state.expired());
}

TEST(PageStackNames, TextForms)
{
    EXPECT_EQ(toString(ViewPageTitleType::tiny), "ViewPageTitleType.tiny");
    EXPECT_EQ(toString(ViewPageBackButtonType::close), "ViewPageBackButtonType.close");
    EXPECT_EQ(toString(Pages::confAttendee), "Pages.confAttendee");
    // The root areas are the ones whose splitter positions the configuration keeps.
    static_assert(std::is_same_v<Pages, TKD::TkdUIConfig::Pages>);
    EXPECT_EQ(toString(TKD::TkdUIConfig::Pages::home), "Pages.home");
}

namespace {

// Where grabs go: TK_GALLERY_DIR when set (for a look), else a folder removed after the test.
QString galleryDir(const TestSupport::TempDir& temp)
{
    const QByteArray dir = qgetenv("TK_GALLERY_DIR");
    // An unset variable and an empty one both read as an empty array, so both fall back to the
    // temporary folder. That path is good only while the caller's TempDir lives, so callers keep
    // it as a local for the whole test.
    return dir.isEmpty() ? QString::fromStdString(temp.path) : QString::fromLocal8Bit(dir);
}

class Body : public ViewPage {
public:
    explicit Body(ViewPageTitleType t) { m_titleType = t; }
    QWidget* createWidget(ViewController&, QWidget* parent) override
    {
        auto* text = new QLabel("Profile details");
        text->setMinimumHeight(300);
        text->setStyleSheet("background: #eef");
        return scrollContent(text, parent);
    }
    QString title() const override { return "Profile"; }
};

} // namespace

TEST_F(PageStack, GrabsOfTitleBarsBodiesAndSplit)
{
    TestSupport::TempDir temp("tk-gallery");
    const QString dir = galleryDir(temp);
    struct Case {
        ViewPageTitleType type;
        const char* file;
        int barHeight; // 0: the bar's natural height
    } cases[] = {{ViewPageTitleType::full, "title-full.png", 108},
                 {ViewPageTitleType::small, "title-small.png", 0},
                 {ViewPageTitleType::tiny, "title-tiny.png", 0}};
    for (const Case& c : cases) {
        // Declared before the widget, so it is destroyed after it: the widget never outlives the
        // controller whose pages it shows.
        ViewController area(ctx(), std::make_shared<Home>("home"));
        area.pushPage(std::make_shared<Body>(c.type));
        std::unique_ptr<QWidget> w(area.createWidgetWithTitle(nullptr, c.type));
        w->resize(800, 500);
        w->show();
        QCoreApplication::processEvents();
        auto* bar = w->findChild<QWidget*>("titleBar");
        ASSERT_NE(bar, nullptr);
        if (c.barHeight) {
            EXPECT_EQ(bar->height(), c.barHeight);
        }
        auto* label = w->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        // The window is 800 wide, yet the body keeps to 450 and doesn't stretch with it.
        EXPECT_EQ(w->findChild<QScrollArea*>()->widget()->findChild<QLabel*>()->width(), 450);
        EXPECT_TRUE(w->grab().save(dir + "/" + c.file));
    }
    std::unique_ptr<QWidget> split(ViewPage::horizontalSplitContent(new QLabel("left"), new QLabel("right")));
    // The panes share the width 2 to 5. Of 701 pixels, 200 and 500 make 700 and leave one for what
    // lies between them.
    split->resize(701, 200);
    split->show();
    QCoreApplication::processEvents();
    const auto kids = split->findChildren<QLabel*>();
    ASSERT_EQ(kids.size(), 2);
    // Cross-multiplied to stay in whole numbers: 200 * 5 and 500 * 2 are both 1000.
    EXPECT_EQ(kids[0]->width() * 5, kids[1]->width() * 2);
    EXPECT_TRUE(split->grab().save(dir + "/split.png"));
}

TEST_F(PageStack, ARebuiltScrollBodyKeepsThePagesOffset)
{
    class Tall : public ViewPage {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override
        {
            auto* text = new QLabel("Long list");
            text->setMinimumHeight(2000);
            return scrollContent(text, parent);
        }
    };
    ViewController area(ctx(), std::make_shared<Tall>());
    QWidget window;
    window.resize(600, 400);
    auto* first = area.createWidget(&window);
    first->resize(600, 400);
    window.show();
    QCoreApplication::processEvents();
    // Needs the layout from the events processed above, since a scroll bar clamps its value to its
    // range. With 2000 of content in a body 400 high the range is about 1600, so 700 is kept as
    // given.
    area.currentPage()->scrollArea()->verticalScrollBar()->setValue(700);

    // The page rebuilds: the new body replaces the old one and opens at the same offset.
    auto* second = area.createWidget(&window);
    delete first;
    second->resize(600, 400);
    // A child added to a window that is already visible stays hidden until it is shown.
    second->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.currentPage()->scrollArea()->verticalScrollBar()->value(), 700);
}

TEST_F(PageStack, TitleLinesAreOnePointSixTimesTheFontHigh)
{
    TestSupport::TempDir temp("tk-gallery");
    const QString dir = galleryDir(temp);
    // One title line is 32 high and two are 64. For the small type the bar is 36 above, a middle
    // row and 30 below. The row is 36 when the label needs only 32, giving 102, and follows the
    // label at 64, giving 130. The full type stays at 108 even with two lines.
    struct Case {
        const char* title;
        ViewPageTitleType type;
        int labelHeight;
        int barHeight;
        const char* file;
    } cases[] = {{"Settings", ViewPageTitleType::small, 32, 36 + 36 + 30, "title-small-one-line.png"},
                 {"Choose a plan\nfor your number", ViewPageTitleType::small, 64, 36 + 64 + 30,
                  "title-small-two-lines.png"},
                 {"Choose a plan\nfor your number", ViewPageTitleType::full, 64, 108, "title-full-two-lines.png"}};
    for (const Case& c : cases) {
        ViewController area(ctx(), std::make_shared<Home>("home"));
        area.pushPage(std::make_shared<A>(c.title));
        std::unique_ptr<QWidget> w(area.createWidgetWithTitle(nullptr, c.type));
        w->resize(600, 240);
        w->show();
        QCoreApplication::processEvents();
        auto* title = w->findChild<QLabel*>("pageTitle");
        ASSERT_NE(title, nullptr) << c.title;
        EXPECT_EQ(title->height(), c.labelHeight) << c.title;
        EXPECT_EQ(w->findChild<QWidget*>("titleBar")->height(), c.barHeight) << c.title;
        EXPECT_TRUE(w->grab().save(dir + "/" + c.file));
    }
}

namespace {

// Widgets let go with deleteLater are gone after this.
void flushDeletes()
{
    // Delivers only the deferred deletions and leaves other posted events queued. With no event
    // loop running, processEvents would not deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(PageStack, ANestedScreenCoveredByAnotherKeepsItsWidgetUntilItLeaves)
{
    class Card : public ViewPage, public PageWithNavigatorProvider {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    // The two counters tell reuse from rebuilding: built grows only when a widget is made,
    // activated each time the page is brought to the front.
    class Form : public ViewPage {
    public:
        QWidget* createWidget(ViewController&, QWidget* parent) override
        {
            ++built;
            auto* field = new QLineEdit(parent);
            field->setObjectName("formField");
            return field;
        }
        QString title() const override { return "Form"; }
        void onPageActivated() override { ++activated; }
        int built = 0;
        int activated = 0;
    };
    TestSupport::TempDir temp("tk-gallery");
    auto card = std::make_shared<Card>();
    vc->pushPage(card);
    NavigatorState state;
    card->pushNavigatorPage()->then([&](const NavigatorState* s, std::exception_ptr) { state = *s; });
    std::unique_ptr<QWidget> w(vc->createWidget(nullptr));
    w->resize(480, 320);
    w->show();
    auto nested = state.lock();
    ASSERT_NE(nested, nullptr);
    auto form = std::make_shared<Form>();
    nested->pushPage(form);
    // A QPointer turns null when its widget is destroyed, so the checks below can tell a hidden
    // field from a deleted one.
    QPointer<QLineEdit> field = w->findChild<QLineEdit*>("formField");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The typed text lives only in this widget. Finding it again later shows that the same field
    // came back.
    QTest::keyClicks(field, "Ada");

    // A screen pushed on top covers the form; popping it shows the same form again, as left.
    nested->pushPage(std::make_shared<B>("Picker"));
    flushDeletes();
    ASSERT_NE(field, nullptr) << "the covered screen's widget stays";
    EXPECT_FALSE(field->isVisibleTo(w.get()));
    QPointer<QLabel> picker;
    // The title bar shows the same text as the screen's body, so the label named pageTitle is left
    // out to find the body itself.
    for (auto* l : w->findChildren<QLabel*>())
        if (l->text() == "Picker" && l->objectName() != "pageTitle") picker = l;
    ASSERT_NE(picker, nullptr);
    nested->popPage();
    flushDeletes();
    EXPECT_EQ(picker, nullptr) << "the popped screen's widget goes";
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisibleTo(w.get()));
    EXPECT_EQ(field->text(), "Ada");
    EXPECT_EQ(form->built, 1);
    // Once when first pushed and once when uncovered, while built stays at 1: showing a covered
    // screen again activates it without making it anew.
    EXPECT_EQ(form->activated, 2);
    EXPECT_TRUE(form->isActive());
    EXPECT_TRUE(w->grab().save(galleryDir(temp) + "/navigator-revealed.png"));

    // The shown form's title bar is its own again: its buttons are made anew in place.
    QPointer<QAbstractButton> back;
    // Buttons of covered screens still exist, so only those visible within w count as belonging to
    // the shown form.
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w.get())) back = b;
    ASSERT_NE(back, nullptr);
    // The old button is released with deleteLater, so back turns null only after the flush.
    form->updateTitle();
    flushDeletes();
    EXPECT_EQ(back, nullptr);

    // A form told to change while covered is drawn anew when it shows again.
    nested->pushPage(std::make_shared<B>("Picker"));
    // The form is covered, so the change is only remembered now. The rebuild happens when the pop
    // uncovers it.
    form->update();
    nested->popPage();
    // Checked before the flush: the rebuild happens inside popPage itself, and the flush is needed
    // only to get rid of the old field.
    EXPECT_EQ(form->built, 2);
    flushDeletes();
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(w->findChildren<QLineEdit*>("formField").size(), 1);
}
