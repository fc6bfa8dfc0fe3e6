// The main window's selected page, its left panel and its page area; grabs of the window go to
// <build>/app_gallery/*.png for looking at.
#include "AppFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKDFake/CallBridgeFake.h"
#include "Tallik/App/MWLeftPanel.h"
#include "Tallik/App/MWLeftPanelButton.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/Main.h"
#include "Tallik/App/MainWindowContent.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "TestSupport/TestPaths.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace AppTest {

using namespace Tallik::App;

namespace {

struct PushedPage : Tallik::Utils::ViewPage {
    explicit PushedPage(QString text = "Pushed") : text(std::move(text)) {}
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
    {
        auto* w = new QLabel(text, parent);
        w->setObjectName("pushed");
        return w;
    }
    QString text;
};

} // namespace

class MainWindowPages : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        listener = MWState::of(*ctx).addListener([this] { ++notices; });
    }
    void TearDown() override
    {
        MWState::of(*ctx).delListener(listener);
        AppFixture::TearDown();
    }
    QWidget* startSignedIn()
    {
        signIn();
        QWidget* root = Main::run(*ctx, {}, host.get());
        root->resize(host->size());
        host->show();
        return root;
    }
    MainWindowContent& content() { return *MainWindowContent::of(*ctx); }
    // The classes carry no meta-object: found by name.
    MWLeftPanelButton* button(MWPage page)
    {
        return static_cast<MWLeftPanelButton*>(host->findChild<QWidget*>("mwButton." + nameOf(page)));
    }
    // The page widget shown in the page area.
    QString shownPage()
    {
        for (MWPage p : kMWPages)
            if (content().shown()->findChild<QWidget*>("page." + nameOf(p))) return nameOf(p);
        return content().shown()->findChild<QWidget*>("pushed") ? "pushed" : "";
    }
    void grab(const QString& name)
    {
        const QString dir = QString(TK_BINARY_DIR) + "/app_gallery";
        QDir().mkpath(dir);
        ASSERT_TRUE(host->grab().save(dir + "/" + name + ".png"));
    }

    MWState::ListenerId listener = 0;
    int notices = 0;
};

TEST_F(MainWindowPages, AnotherPageIsSelectedAndTheListenersAreToldOnce)
{
    EXPECT_EQ(MWState::page(*ctx), MWPage::home);
    MWState::setPage(*ctx, MWPage::contacts);
    EXPECT_EQ(MWState::page(*ctx), MWPage::contacts);
    EXPECT_EQ(notices, 1);
    MWState::setPage(*ctx, MWPage::contacts);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(toString(MWPage::contacts), "MWPage.contacts");
}

TEST_F(MainWindowPages, PageListenersAreASetToldInTheOrderTheyCame)
{
    struct Listener : Tallik::App::MWStateListenerMixIn {
        Listener(std::vector<std::string>& out, std::string name) : out(out), name(std::move(name)) {}
        void onCurrentPageChanged() override { out.push_back(name); }
        std::vector<std::string>& out;
        std::string name;
    };
    std::vector<std::string> told;
    Listener first(told, "first"), second(told, "second");
    MWState& state = MWState::of(*ctx);
    state.addListener(&first);
    const auto between = state.addListener([&] { told.push_back("function"); });
    state.addListener(&second);
    state.addListener(&first); // already in the set
    MWState::setPage(*ctx, MWPage::chat);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "function", "second"}));

    told.clear();
    state.delListener(&first);
    state.delListener(&first); // not in it any more
    MWState::setPage(*ctx, MWPage::phone);
    EXPECT_EQ(told, (std::vector<std::string>{"function", "second"}));
    state.delListener(between);
    state.delListener(&second);
}

TEST_F(MainWindowPages, TheRememberFlagKeepsThePageToReturnTo)
{
    MWState::setPage(*ctx, MWPage::contacts);
    MWState::setPage(*ctx, MWPage::phone, true);
    ASSERT_TRUE(MWState::prevPage(*ctx).has_value());
    EXPECT_EQ(*MWState::prevPage(*ctx), MWPage::contacts);
    // Selecting the selected page changes nothing, the page to return to included.
    MWState::setPage(*ctx, MWPage::phone);
    EXPECT_EQ(*MWState::prevPage(*ctx), MWPage::contacts);
    MWState::setPage(*ctx, MWPage::contacts);
    EXPECT_FALSE(MWState::prevPage(*ctx).has_value());
}

TEST_F(MainWindowPages, SelectingTheSelectedPageOverAPushedPagePopsBackOnce)
{
    startSignedIn();
    MainWindowView::instance(*ctx).pushPage(std::make_shared<PushedPage>());
    turn();
    ASSERT_EQ(MainWindowView::instance(*ctx).pages().size(), 2u);
    const int before = notices;
    MWState::setPage(*ctx, MWPage::home);
    EXPECT_EQ(MainWindowView::instance(*ctx).pages().size(), 1u);
    EXPECT_EQ(notices, before + 1);
    MWState::setPage(*ctx, MWPage::home);
    EXPECT_EQ(notices, before + 1);
    turn();
    EXPECT_EQ(shownPage(), "home");
}

// Leaving a pushed page for a page reports both the page stack's pop and the page: the page area
// is made once for them, so the page's screen is made once.
TEST_F(MainWindowPages, APageChosenOverAPushedPageMakesItsScreenOnce)
{
    startSignedIn();
    struct Case {
        MWPage from, to;
    };
    for (const Case c : {Case{MWPage::home, MWPage::contacts}, Case{MWPage::contacts, MWPage::contacts}}) {
        SCOPED_TRACE(nameOf(c.from).toStdString() + " -> " + nameOf(c.to).toStdString());
        MWState::setPage(*ctx, c.from);
        turn();
        MainWindowView::instance(*ctx).pushPage(std::make_shared<PushedPage>());
        turn();
        ASSERT_EQ(shownPage(), "pushed");
        MWState::setPage(*ctx, c.to);
        // Before the turn: a screen made and dropped at once would still be here.
        EXPECT_EQ(host->findChildren<QWidget*>("page." + nameOf(c.to)).size(), 1);
        turn();
        EXPECT_EQ(shownPage(), nameOf(c.to));
        EXPECT_EQ(host->findChildren<QWidget*>("page." + nameOf(c.to)).size(), 1);
    }
    grab("main_window_contacts_after_pushed_page");
}

// Over pushed pages the call bars stay while the stack changes under them: a press on a waiting
// call's bar held across a push, a replaced second page or a pop still selects that bar.
TEST_F(MainWindowPages, TheCallBarsOverPushedPagesKeepAPressAcrossAStackChange)
{
    startSignedIn();
    TKDFake::CallBridge::CallWorld world;
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    TKDFake::CallBridge::FakeCall& lobby = world.make(60, 60, 0x04);
    lobby.peerName = "Ann Lee";
    lobby.meetingId = 9;
    world.fireNewCall(lobby);
    TKDFake::CallBridge::FakeCall& other = world.make(61, 61, 0x10);
    other.peerName = "Desk phone";
    world.fireNewCall(other);
    MainWindowView& stack = MainWindowView::instance(*ctx);
    stack.pushPage(std::make_shared<PushedPage>("First"));
    turn();
    const QPointer<QWidget> area = content().shown()->findChild<QWidget*>("callBars");
    auto* bars = dynamic_cast<Tallik::Calls::CallBarWidget*>(area.data());
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(bars->topRow(), nullptr);
    struct Case {
        const char* change;
        std::function<void()> apply;
        QString shows;
    };
    const Case cases[] = {
        {"push", [&] { stack.pushPage(std::make_shared<PushedPage>("Second"), true); }, "Second"},
        {"pop", [&] { stack.popPage(); }, "First"},
        {"replaced second page", [&] { stack.setSecondPage(std::make_shared<PushedPage>("Other"), true); }, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int target = bars->flex().selected() == 0 ? 1 : 0;
        QPointer<QWidget> bar = bars->topRow()->findChild<QWidget*>(QString("topCallBar%1").arg(target));
        ASSERT_TRUE(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, bar->rect().center());
        c.apply();
        turn();
        ASSERT_TRUE(area) << "the call bars were made again";
        EXPECT_EQ(content().shown()->findChild<QWidget*>("callBars"), area.data());
        auto* label = qobject_cast<QLabel*>(area->findChild<QWidget*>("pushed"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.shows);
        EXPECT_EQ(area->findChildren<QWidget*>("pushed").size(), 1);
        ASSERT_TRUE(bar) << "the bar the press went to";
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
        scheduler->advance(300);
        turn();
        EXPECT_EQ(bars->flex().selected(), target) << "the held press selected its bar";
    }
    grab("main_window_pushed_page_kept_call_bars");
    stack.popToHome();
    turn();
    EXPECT_FALSE(area) << "the tab shows its own page again";
    EXPECT_EQ(shownPage(), "home");
}

TEST_F(MainWindowPages, ThePersonaHeadersAvatarOpensTheSubscriptionOnTheMainWindowsPageStack)
{
    // The session's subscription list holds the persona's subscription, its details loaded.
    int list = 0;
    TKD_FAKE_ON(tkd_us_subscriptions, [&list](void*) -> void* { return &list; });
    TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) -> int32_t { return id == 100 ? 0 : -1; });
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) -> int32_t { return 1; });
    TKD_FAKE_ON(tkd_sl_at, [](void*, int32_t) {
        tkd_SubscriptionInfo r{};
        r.id = 100;
        r.userId = 100;
        r.category = TKD::TkdSubscription::Persona;
        r.isReady = 1;
        return r;
    });
    startSignedIn();
    account.clientLink.callbacks.onClientReady(0);
    turn();
    QWidget* avatar = host->findChild<QWidget*>("personaAvatarLink");
    ASSERT_NE(avatar, nullptr);
    QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
    turn();
    MainWindowView& view = MainWindowView::instance(*ctx);
    ASSERT_EQ(view.pages().size(), 2u);
    auto* page = dynamic_cast<Tallik::Profile::ProfileManageSubscription*>(view.currentPage().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->subscription().subscriptionId, 100u);
    grab("main_window_persona_subscription");
}

TEST_F(MainWindowPages, EachLeftPanelButtonSelectsItsPage)
{
    startSignedIn();
    ASSERT_NE(TKD::TkdUserSession::current(*ctx), nullptr);
    ASSERT_TRUE(content().signedIn());
    grab("main_window_home");
    for (MWPage page : kMWPages) {
        MWLeftPanelButton* b = button(page);
        ASSERT_NE(b, nullptr) << nameOf(page).toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        turn();
        EXPECT_EQ(MWState::page(*ctx), page);
        EXPECT_EQ(shownPage(), nameOf(page));
        EXPECT_TRUE(button(page)->selected());
    }
    grab("main_window_settings");
}

TEST_F(MainWindowPages, TheLeftPanelStaysWhilePagesAndPushedPagesChangeBesideIt)
{
    startSignedIn();
    turn();
    const QPointer<QWidget> panel = host->findChild<QWidget*>("mwLeftPanel");
    ASSERT_TRUE(panel);
    QTest::mouseClick(button(MWPage::phone), Qt::LeftButton, {}, button(MWPage::phone)->rect().center());
    turn();
    EXPECT_EQ(shownPage(), "phone");
    MainWindowView::instance(*ctx).pushPage(std::make_shared<PushedPage>());
    turn();
    EXPECT_EQ(shownPage(), "pushed");
    MWState::setPage(*ctx, MWPage::chat);
    turn();
    EXPECT_EQ(shownPage(), "chat");
    // The same panel all along, shown, drawing the selection it was told of.
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(host->findChildren<QWidget*>("mwLeftPanel").size(), 1);
    EXPECT_TRUE(button(MWPage::chat)->selected());
    EXPECT_EQ(button(MWPage::chat)->parentWidget(), panel.data());
    grab("main_window_chat_same_panel");
}

TEST_F(MainWindowPages, EveryLeftPanelButtonComesAfterA14PixelGapBelowThe22PixelPadding)
{
    startSignedIn();
    turn();
    auto* panel = host->findChild<QWidget*>("mwLeftPanel");
    ASSERT_NE(panel, nullptr);
    int top = 22;
    for (MWPage page : kMWPages) {
        MWLeftPanelButton* b = button(page);
        ASSERT_NE(b, nullptr) << nameOf(page).toStdString();
        // Settings sits inside its update badge, which takes the button's place in the column.
        QWidget* slot = page == MWPage::settings ? b->parentWidget() : b;
        top += MWLeftPanel::kGap;
        EXPECT_EQ(slot->mapTo(panel, QPoint(0, 0)).y(), top) << nameOf(page).toStdString();
        top += slot->height();
    }
}

TEST_F(MainWindowPages, TheFirstSignedInLayoutReportsOneEmptyBanner)
{
    startSignedIn();
    MWState::setPage(*ctx, MWPage::chat);
    content()._update();
    ASSERT_EQ(fake().count("tkd_eventTracking"), 1u);
    const auto& args = fake().last("tkd_eventTracking")->args;
    EXPECT_EQ(args, (std::vector<std::string>{"\"profile\"", "\"error\"", "\"\""}));
}

TEST_F(MainWindowPages, TheSelectedButtonDrawsItsOnPictureExceptSettings)
{
    startSignedIn();
    MWState::setPage(*ctx, MWPage::groups);
    turn();
    EXPECT_EQ(button(MWPage::groups)->pictureName(), "assets/img/group-on.svg");
    EXPECT_EQ(button(MWPage::chat)->pictureName(), "assets/img/chat.svg");
    MWState::setPage(*ctx, MWPage::settings);
    turn();
    EXPECT_EQ(button(MWPage::settings)->pictureName(), "assets/img/settings.svg");
    EXPECT_EQ(host->findChild<QWidget*>("mwLeftPanel")->width(), MWLeftPanel::kWidth);
    grab("main_window_groups_then_settings");
}

} // namespace AppTest
