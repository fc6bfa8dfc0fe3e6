// The profile tab: its home page's entries, the wallet card until the wallet loads, the second-page
// rule, the log-out question, and the subscriptions list pages it opens.
#include "Profile/ProfileFixture.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/TkdWallet.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Wallet/ProfileWallet.h"
#include "Tallik/Account/AccountSettingsPage.h"
#include "Tallik/Account/ChangeCellPhonePage.h"
#include "Tallik/CallFlow/FlowChooseTemplate.h"
#include "Tallik/CloudFiles/IntegrationsPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Profile/ProfileHomePage.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Profile/ProfileSubscriptionCreate.h"
#include "Tallik/Profile/ProfileSubscriptionsListPage.h"
#include "Tallik/Profile/ProfileViewController.h"
#include "Tallik/Profile/ProfileWidget.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Profile/ProfileEdit.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

using namespace Tallik::Profile;
using Tallik::Widgets::TallikConfirmDialog;

class ProfileTabTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        TKD::TkdWallet::instance(ctx()).setLoader([this](TKD::UiContext&, TKD::TkdWallet::Done done, auto) {
            walletDone = std::move(done);
        });
    }
    void TearDown() override
    {
        ProfileViewController::instance(ctx()).dispose();
        ProfileFixture::TearDown();
    }
    ProfileWidget* openTab()
    {
        auto* tab = new ProfileWidget(ctx(), window.get());
        window->layout()->addWidget(tab);
        window->show();
        settle();
        return tab;
    }
    void click(const QString& name)
    {
        QWidget* w = find(name);
        ASSERT_TRUE(w) << name.toStdString();
        // What the window's hit testing finds at the widget's centre takes the click.
        clickAt(w->mapTo(window.get(), QPoint(w->width() / 2, w->height() / 2)));
        settle();
    }
    Tallik::Utils::ViewController& stack() { return ProfileViewController::instance(ctx()); }
    // Presses what the window's hit testing finds at w's centre: that widget and the point in it.
    std::pair<QPointer<QWidget>, QPoint> pressCentre(QWidget* w)
    {
        const QPoint centre = w->mapTo(window.get(), w->rect().center());
        QPointer<QWidget> target = window->childAt(centre);
        if (!target) return {};
        const QPoint at = target->mapFrom(window.get(), centre);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        return {target, at};
    }
    // The session's subscriptions: the main one (42) and the personas 5 "Ann Lee" and 6 "Anna Bo";
    // the list that the fakes read, which a test may change. The personas page is then open.
    using Subscriptions = std::shared_ptr<std::vector<std::pair<uint64_t, std::string>>>;
    Subscriptions openPersonas()
    {
        Subscriptions personas = scriptSubscriptions();
        openTab();
        QApplication::setActiveWindow(window.get());
        click("profile.entry.Personas");
        return personas;
    }
    // The session's subscription list over the fakes' list of subscriptions; the main one's picture
    // address is mainPicture's text when given.
    Subscriptions scriptSubscriptions(std::shared_ptr<std::string> mainPicture = nullptr)
    {
        // Held by the fakes, which may outlive the test's body.
        auto personas = std::make_shared<std::vector<std::pair<uint64_t, std::string>>>(
            std::vector<std::pair<uint64_t, std::string>>{{42, "Main Me"}, {5, "Ann Lee"}, {6, "Anna Bo"}});
        TKD_FAKE_ON(tkd_sl_listSize, [personas](void*) { return int32_t(personas->size()); });
        TKD_FAKE_ON(tkd_sl_at, [personas, mainPicture](void*, int32_t i) {
            tkd_SubscriptionInfo info{};
            info.id = (*personas)[size_t(i)].first;
            info.category = 1;
            info.isReady = 1;
            const std::string& name = (*personas)[size_t(i)].second;
            info.firstName = tkd_EString{name.data(), int32_t(name.size()), 0};
            if (i == 0 && mainPicture)
                info.avatarUrl = tkd_EString{mainPicture->data(), int32_t(mainPicture->size()), 0};
            return info;
        });
        TKD_FAKE_ON(tkd_sl_findPos, [personas](void*, uint64_t id) {
            for (size_t i = 0; i < personas->size(); ++i)
                if ((*personas)[i].first == id) return int32_t(i);
            return int32_t(-1);
        });
        static int list = 0;
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
        return personas;
    }
    // The wallet reports a change and its load answers with balance.
    void walletLoads(int64_t balance)
    {
        TKD::TkdWallet::instance(ctx()).onWalletChangeEvent();
        ASSERT_TRUE(walletDone);
        TKD::TkdWalletValues values;
        values.balance = balance;
        walletDone(values);
        settle();
    }
    QStringList labels(QWidget* w)
    {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    }

    TKD::TkdWallet::Done walletDone;
};

TEST_F(ProfileTabTests, HomePageEntriesAndTheWalletCard)
{
    openTab();
    QWidget* home = find("profile.home");
    ASSERT_TRUE(home);
    const QStringList texts = labels(home);
    for (const char* t : {"Additional settings", "Wallet", "Top up balance"}) EXPECT_TRUE(texts.contains(t)) << t;
    for (const char* entry : {"Personas", "Flows", "Numbers", "Account_settings", "Integrations"})
        EXPECT_TRUE(find(QString("profile.entry.") + entry)) << entry;
    EXPECT_TRUE(
        texts.contains(QString::fromUtf8("Persona is your alter ego with its own profile. Use it if you don\u2019t "
                                         "want to share your main number.")));
    grab(window.get(), "profile-home-loading");

    // Until the wallet loads its card takes no clicks.
    click("profile.wallet");
    EXPECT_EQ(stack().pages().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(walletLoads(1234500000));
    EXPECT_TRUE(labels(find("profile.home")).contains("$" + TKD::TkdWallet::instance(ctx()).balanceAsString()));
    grab(window.get(), "profile-home");
    click("profile.wallet");
    ASSERT_EQ(stack().pages().size(), 2u);
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::ProfileWallet*>(stack().currentPage().get()));
}

// Each entry's description is the service's own text, word for word.
TEST_F(ProfileTabTests, EntriesCarryTheirDescriptions)
{
    openTab();
    const QStringList texts = labels(find("profile.home"));
    const char* const descriptions[] = {
        "Create various call flows (aka IVR menu) and use them for inbound and outbound communictions",
        "Buy additional phone numbers or bring your existing phone lines into Tallik",
    };
    for (const char* d : descriptions) EXPECT_TRUE(texts.contains(QString::fromUtf8(d))) << d;
}

// The wallet card opens the wallet on the home page's own stack, not on the profile tab's.
TEST_F(ProfileTabTests, TheWalletCardOpensOnTheHomePagesOwnStack)
{
    TKD::TkdWallet::instance(ctx()).onWalletChangeEvent();
    ASSERT_TRUE(walletDone);
    walletDone(TKD::TkdWalletValues{});
    showPage(std::make_shared<ProfileHomePage>(ctx()));
    window->show();
    settle();
    click("profile.wallet");
    EXPECT_EQ(stack().pages().size(), 1u);
    ASSERT_EQ(area->pages().size(), 2u);
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::ProfileWallet*>(area->currentPage().get()));
    area->dispose();
}

// The title bar is tiny while the cell-phone change page is on top, and full again below it.
TEST_F(ProfileTabTests, TheCellPhoneChangePageTakesTheTinyTitle)
{
    openTab();
    stack().setSecondPage(std::make_shared<Tallik::Account::AccountSettingsPage>(ctx()));
    settle();
    EXPECT_EQ(stack().currentPage()->titleType(), Tallik::Utils::ViewPageTitleType::full);
    stack().pushPage(std::make_shared<Tallik::Account::ChangeCellPhonePage>(ctx()));
    settle();
    EXPECT_EQ(stack().currentPage()->titleType(), Tallik::Utils::ViewPageTitleType::tiny);
    grab(window.get(), "profile-cell-phone-tiny-title");
    stack().popPage();
    settle();
    EXPECT_EQ(stack().currentPage()->titleType(), Tallik::Utils::ViewPageTitleType::full);
}

// The tab redraws on a change of its stack only while shown; a change made while hidden shows on return.
TEST_F(ProfileTabTests, AHiddenTabRedrawsWhenShownAgain)
{
    ProfileWidget* tab = openTab();
    QPointer<QWidget> shown = tab->body();
    ASSERT_TRUE(shown);
    tab->hide();
    stack().setSecondPage(std::make_shared<Tallik::Account::AccountSettingsPage>(ctx()));
    settle();
    EXPECT_EQ(tab->body(), shown.data());
    tab->show();
    settle();
    EXPECT_NE(tab->body(), shown.data());
    EXPECT_TRUE(labels(tab).contains("Account settings"));
}

// A change of the stack makes only the view anew: the call bars around it stay.
TEST_F(ProfileTabTests, APageChangeKeepsTheCallBars)
{
    ProfileWidget* tab = openTab();
    QPointer<QWidget> bars = tab->findChild<QWidget*>("callBars");
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars.data(), tab->bars());
    QPointer<QWidget> view = tab->body();
    stack().setSecondPage(std::make_shared<Tallik::Account::AccountSettingsPage>(ctx()));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bars) << "the call bars were made again";
    EXPECT_NE(tab->body(), view.data());
    EXPECT_TRUE(bars->isAncestorOf(tab->body()));
    EXPECT_TRUE(labels(tab).contains("Account settings"));
    stack().popPage();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bars);
    QWidget* home = tab->findChild<QWidget*>("profile.home");
    ASSERT_TRUE(home) << "back on the home page";
    EXPECT_TRUE(bars->isAncestorOf(home));
    grab(window.get(), "profile-tab-kept-bars");
}

TEST_F(ProfileTabTests, EntriesOpenTheirPageOnceAsTheSecondPage)
{
    openTab();
    click("profile.entry.Flows");
    ASSERT_EQ(stack().pages().size(), 2u);
    auto* flows = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(flows);
    EXPECT_EQ(flows->type(), 2);
    EXPECT_EQ(flows->title(), "Flows");
    const auto first = stack().currentPage();
    stack().setSecondPage(std::make_shared<ProfileSubscriptionsListPage>(ctx(), 2));
    EXPECT_EQ(stack().currentPage(), first);
    EXPECT_TRUE(labels(window.get()).contains("Flow not selected"));
    grab(window.get(), "profile-flows-empty");
    stack().popPage();
    settle();
    click("profile.entry.Personas");
    auto* personas = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(personas);
    EXPECT_EQ(personas->title(), "Personas");
    EXPECT_TRUE(labels(window.get()).contains("Select persona to see more info"));
}

TEST_F(ProfileTabTests, NumbersAndIntegrationsOpenTheirScreens)
{
    // Tall enough for the last entry to be on screen.
    window->resize(760, 1400);
    openTab();
    auto open = [&](const QString& name) { click("profile.entry." + name); };
    open("Integrations");
    ASSERT_EQ(stack().pages().size(), 2u);
    EXPECT_TRUE(dynamic_cast<Tallik::CloudFiles::IntegrationsPage*>(stack().currentPage().get()));
    stack().popPage();
    settle();
    open("Numbers");
    ASSERT_EQ(stack().pages().size(), 2u);
    EXPECT_TRUE(dynamic_cast<Tallik::Numbers::PNMPage*>(stack().currentPage().get()));
}

TEST_F(ProfileTabTests, FlowsAddStartsWithTheTemplateChooser)
{
    openTab();
    click("profile.entry.Flows");
    auto* flows = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(flows);
    flows->add();
    settle();
    auto* chooser = dynamic_cast<Tallik::CallFlow::FlowChooseTemplate*>(dialog());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(labels(chooser).contains("New flow"));
    grab(window.get(), "profile-flow-templates");
    // The intro shows all its lines.
    auto* intro = chooser->findChild<QLabel*>("flow.templates.intro");
    ASSERT_TRUE(intro);
    EXPECT_GE(intro->height(), intro->heightForWidth(intro->width()));
    // Tiles stand 10 apart, in rows of three; "Start from scratch" is the one with a soft shadow.
    auto* first = chooser->findChild<QWidget*>("flow.template.2");
    auto* second = chooser->findChild<QWidget*>("flow.template.3");
    auto* below = chooser->findChild<QWidget*>("flow.template.5");
    ASSERT_TRUE(first && second && below);
    EXPECT_EQ(second->x() - first->geometry().right() - 1, 10);
    EXPECT_EQ(below->y() - first->geometry().bottom() - 1, 10);
    for (int id : {2, 3, 4, 5, 0}) {
        auto* tile = chooser->findChild<QWidget*>("flow.template." + QString::number(id));
        ASSERT_TRUE(tile) << id;
        EXPECT_EQ(dynamic_cast<QGraphicsDropShadowEffect*>(tile->graphicsEffect()) != nullptr, id == 0) << id;
    }
    // "Start from scratch" asks nothing of the service and opens the form with template 0.
    chooser->tapTile(0);
    settle();
    EXPECT_FALSE(dialog());
    ASSERT_EQ(flows->nested().pages().size(), 2u);
    auto* form = dynamic_cast<ProfileSubscriptionCreate*>(flows->nested().currentPage().get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->flowTemplate(), 0);
    EXPECT_EQ(form->title(), "Create flow");
    grab(window.get(), "profile-flow-create");
    EXPECT_TRUE(TKDFake::Core::instance().calls().size() > 0);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_wcr_create"), 0u);
}

// A template's tile loads its name and description under the progress dialog and shows them with
// the onboarding lines; back returns to the tiles, another tile's answer replaces the first, a
// failed or incomplete answer leaves the tiles, and "Got it" closes before handing the id over.
TEST_F(ProfileTabTests, ATemplatesDescriptionLeadsToGotItWithItsId)
{
    useTestApi();
    window->show();
    std::vector<int> chosen;
    bool openWhenTold = true;
    auto* chooser = Tallik::CallFlow::FlowChooseTemplate::show(ctx(), [&](int id) {
        chosen.push_back(id);
        openWhenTold = dialog() != nullptr;
    });
    settle();
    auto answer = [&](const char* path, int code, const std::string& body) {
        auto* sent = sentTo(path);
        ASSERT_TRUE(sent) << path;
        EXPECT_EQ(sent->request.method, "GET");
        sent->answer(code, body);
        settle();
    };
    auto title = [&] { return chooser->findChild<QLabel*>("flow.templates.title")->text(); };

    chooser->tapTile(3);
    settle();
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    answer("configuration_templates/3", 200,
           R"({"retcode":0,"configuration_template":{"name":"Small business","description":"Custom extension )"
           R"(routing, maps and business hours, with a menu for each department and a voicemail after hours"}})");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(chooser->showsDescription());
    EXPECT_EQ(title(), "Small business");
    const QStringList shown = labels(chooser);
    for (const char* text :
         {"Onboarding", "Edit flow's profile to personalize it.",
          "Assign a phone number to make it available to public.", "Go to",
          "and tap \"Text call\" to experience it yourself.", "Tap to any option on menu to manage it."})
        EXPECT_TRUE(shown.contains(text)) << text;
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "flow-template-description");
    // The view is one centred column 450 wide: the description shows all its lines, the lines
    // and the wide "Got it" keep to the column.
    auto* view = chooser->findChild<QWidget*>("flow.templates.descriptionView");
    auto* description = chooser->findChild<QLabel*>("flow.templates.description");
    auto* gotIt = chooser->findChild<QWidget*>("flow.templates.gotIt");
    ASSERT_TRUE(view && description && gotIt);
    EXPECT_EQ(view->width(), Tallik::CallFlow::FlowChooseTemplate::kTextWidth);
    EXPECT_EQ(view->mapTo(chooser, QPoint(0, 0)).x(), (chooser->width() - view->width()) / 2);
    EXPECT_GE(description->height(), description->heightForWidth(description->width()));
    EXPECT_EQ(gotIt->width(), view->width());
    for (QWidget* line : chooser->findChildren<QWidget*>("flow.templates.line")) EXPECT_EQ(line->x(), 0);
    // The title row's buttons keep to the dialog's margins.
    auto* backButton = chooser->findChild<QLabel*>("flow.templates.title")
                           ->parentWidget()
                           ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                           .value(0);
    ASSERT_TRUE(backButton);
    EXPECT_EQ(backButton->x(), 0);

    chooser->back();
    settle();
    EXPECT_FALSE(chooser->showsDescription());
    EXPECT_EQ(title(), "New flow");
    // An answer without a description, and a failure, leave the tiles.
    chooser->tapTile(4);
    settle();
    answer("configuration_templates/4", 200,
           R"({"retcode":0,"configuration_template":{"name":"Everything","description":""}})");
    EXPECT_FALSE(chooser->showsDescription());
    chooser->tapTile(5);
    settle();
    answer("configuration_templates/5", 500, R"({"retcode":1})");
    EXPECT_FALSE(chooser->showsDescription());
    // The error's dialog stands over the chooser, whose tiles stay.
    QPointer<Tallik::CallFlow::FlowChooseTemplate> alive(chooser);
    auto top = [&]() -> QWidget* {
        QWidget* last = nullptr;
        for (const auto& item : ctx().single<Tallik::Widgets::OverlayLayer>().items())
            if (item->modal()) last = item->widget();
        return last;
    };
    ASSERT_TRUE(top());
    EXPECT_NE(top(), chooser);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), top());
    settle();
    ASSERT_TRUE(alive);
    EXPECT_EQ(top(), chooser);
    EXPECT_FALSE(chooser->showsDescription());
    chooser->tapTile(2);
    settle();
    answer("configuration_templates/2", 200,
           R"({"retcode":0,"configuration_template":{"name":"One number","description":"Direct call or meeting"}})");
    ASSERT_TRUE(chooser->showsDescription());
    EXPECT_EQ(title(), "One number");
    EXPECT_TRUE(labels(chooser).contains("Direct call or meeting"));
    EXPECT_TRUE(chosen.empty());
    chooser->gotIt();
    settle();
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(openWhenTold) << "the handler runs after the dialog closed";
}

TEST_F(ProfileTabTests, LogOutAsksFirst)
{
    openTab();
    auto* home = dynamic_cast<ProfileHomePage*>(stack().homePage().get());
    ASSERT_TRUE(home);
    home->logOut();
    const auto& pending = TallikConfirmDialog::pending(ctx());
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->title, "Log out");
    EXPECT_EQ(pending->text, "Are you sure you want to log out?");
    EXPECT_EQ(pending->yesButton, "Continue");
    EXPECT_EQ(pending->noButton, "Cancel");
    TallikConfirmDialog::answer(ctx(), false);
    settle();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_us_logout"), 0u);
    EXPECT_EQ(stack().pages().size(), 1u);
}

// At 800 x 600 the list is narrow: a long flow name fades at the end of its place in the row
// instead of running past it.
TEST_F(ProfileTabTests, ALongFlowNameFadesInTheNarrowList)
{
    const std::string longName = "Front desk and after-hours support line for the whole team";
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(1); });
    TKD_FAKE_ON(tkd_sl_at, [&](void*, int32_t) {
        tkd_SubscriptionInfo info{};
        info.id = 7;
        info.category = 2;
        info.isReady = 1;
        info.firstName = tkd_EString{longName.data(), int32_t(longName.size()), 0};
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    openTab();
    click("profile.entry.Flows");
    window->resize(800, 600);
    settle();
    QCoreApplication::processEvents();
    auto* name = dynamic_cast<Tallik::Widgets::FadeText*>(find("profile.list.name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text().toStdString(), longName);
    EXPECT_EQ(name->height(), name->sizeHint().height()) << "one line";
    EXPECT_TRUE(Tallik::Widgets::FadeText::overflows(name->text(), name->look(), name->width()))
        << " width " << name->width() << " window " << window->width();
    QWidget* row = find("profile.list.row.7");
    ASSERT_TRUE(row);
    EXPECT_LE(name->mapTo(row, QPoint(name->width(), 0)).x(), row->width());
    grab(window.get(), "profile-flows-long-name");
}

// A row of an identity-verified subscription shows the verified mark after the name.
TEST_F(ProfileTabTests, AVerifiedSubscriptionsRowShowsTheVerifiedMark)
{
    static const std::string names[] = {"Verified", "Plain"};
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(2); });
    TKD_FAKE_ON(tkd_sl_at, [](void*, int32_t i) {
        tkd_SubscriptionInfo info{};
        info.id = 7 + i;
        info.category = 2;
        info.isReady = 1;
        info.stripeVerified = i == 0 ? 1 : 0;
        info.firstName = tkd_EString{names[i].data(), int32_t(names[i].size()), 0};
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    openTab();
    click("profile.entry.Flows");
    settle();
    ASSERT_TRUE(find("profile.list.row.7") && find("profile.list.row.8"));
    EXPECT_TRUE(find("profile.list.row.7")->findChild<QWidget*>("profile.list.verified"));
    EXPECT_FALSE(find("profile.list.row.8")->findChild<QWidget*>("profile.list.verified"));
    auto* name =
        dynamic_cast<Tallik::Widgets::FadeText*>(find("profile.list.row.7")->findChild<QWidget*>("profile.list.name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Verified");
    EXPECT_FALSE(Tallik::Widgets::FadeText::overflows(name->text(), name->look(), name->width()));
    grab(window.get(), "profile-flows-verified");
}

// The list keeps its scroll position when the page redraws, as it does when a row is chosen.
TEST_F(ProfileTabTests, TheSubscriptionsListKeepsItsScrollPositionAcrossRedraws)
{
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 30; ++i) names.push_back("Flow " + std::to_string(i));
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(names.size()); });
    TKD_FAKE_ON(tkd_sl_at, [](void*, int32_t i) {
        tkd_SubscriptionInfo info{};
        info.id = 100 + i;
        info.category = 2;
        info.isReady = 1;
        info.firstName = tkd_EString{names[size_t(i)].data(), int32_t(names[size_t(i)].size()), 0};
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    openTab();
    click("profile.entry.Flows");
    window->resize(800, 600);
    settle();
    // The list's scroll area: the one that holds the rows.
    auto listArea = [this]() -> QScrollArea* {
        for (QWidget* w = find("profile.list.row.100"); w; w = w->parentWidget())
            if (auto* a = qobject_cast<QScrollArea*>(w)) return a;
        return nullptr;
    };
    QScrollArea* area = listArea();
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    stack().currentPage()->update();
    settle();
    QScrollArea* again = listArea();
    ASSERT_TRUE(again);
    EXPECT_NE(again, area) << "the list was built anew";
    EXPECT_EQ(again->verticalScrollBar()->value(), 200);
}

// The wallet's news redraws the home page; the card stays where the user scrolled it.
TEST_F(ProfileTabTests, TheHomePageKeepsItsScrollOffsetWhenTheWalletRedrawsIt)
{
    window->resize(760, 360);
    openTab();
    const auto bar = [this]() -> QScrollBar* {
        QWidget* home = find("profile.home");
        auto* scroll = home ? home->findChild<QScrollArea*>("cardScroll") : nullptr;
        return scroll ? scroll->verticalScrollBar() : nullptr;
    };
    ASSERT_TRUE(bar());
    ASSERT_GT(bar()->maximum(), 120);
    bar()->setValue(120);
    QPointer<QWidget> before = find("profile.home");
    ASSERT_NO_FATAL_FAILURE(walletLoads(1234500000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(before) << "the page stays; the wallet card alone is made anew";
    ASSERT_TRUE(bar());
    EXPECT_TRUE(labels(find("profile.home")).contains("$" + TKD::TkdWallet::instance(ctx()).balanceAsString()));
    EXPECT_EQ(bar()->value(), 120);
    grab(window.get(), "profile-home-scrolled");
}

// The wallet's answer makes only the wallet card anew: an entry under a press stays, and the press
// across the answer opens its page.
TEST_F(ProfileTabTests, APressOnAnEntryOutlastsTheWalletsAnswer)
{
    openTab();
    const QPointer<QWidget> personas = find("profile.entry.Personas"), loading = find("profile.wallet");
    ASSERT_TRUE(personas && loading);
    const auto [pressed, at] = pressCentre(personas);
    ASSERT_TRUE(pressed);
    ASSERT_NO_FATAL_FAILURE(walletLoads(1234500000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(personas && pressed) << "the entry stays";
    EXPECT_FALSE(loading) << "the wallet card is new";
    EXPECT_TRUE(labels(find("profile.home")).contains("$" + TKD::TkdWallet::instance(ctx()).balanceAsString()));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(stack().pages().size(), 2u) << "the press opened the personas";
    grab(window.get(), "profile-home-wallet-in-place");
}

// The main subscription's new name is written into the header in its place: the entries stay, so
// a press on one across the change still opens its page.
TEST_F(ProfileTabTests, APressOnAnEntryOutlastsANewNameOfTheMainSubscription)
{
    auto subscriptions = scriptSubscriptions();
    openTab();
    const auto title = [this] {
        auto* t = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(find("profile.home"), "cardTitle");
        return t ? t->text() : QString();
    };
    ASSERT_EQ(title(), "Main Me");
    const QPointer<QWidget> personas = find("profile.entry.Personas"), wallet = find("profile.wallet");
    ASSERT_TRUE(personas && wallet);
    const auto [pressed, at] = pressCentre(personas);
    ASSERT_TRUE(pressed);
    (*subscriptions)[0].second = "Main You";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(personas && pressed) << "the entry stays";
    EXPECT_TRUE(wallet) << "the wallet card stays";
    EXPECT_EQ(title(), "Main You");
    EXPECT_EQ(Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(find("profile.home"), "cardTitle").size(), 1);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(stack().pages().size(), 2u) << "the press opened the personas";
    stack().popToHome();
    settle();
    grab(window.get(), "profile-home-new-name-in-place");
}

// A new picture of the main subscription is drawn in the avatar's place from the subscription as
// it now stands; the entries stay.
TEST_F(ProfileTabTests, ANewPictureOfTheMainSubscriptionReplacesItsAvatar)
{
    auto picture = std::make_shared<std::string>();
    scriptSubscriptions(picture);
    openTab();
    QWidget* home = find("profile.home");
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->findChild<QWidget*>("avatarDefault")) << "no picture yet: the initials";
    EXPECT_FALSE(home->findChild<QWidget*>("avatarPicture"));
    const QPointer<QWidget> personas = find("profile.entry.Personas");
    *picture = "https://img.test/me.png";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(personas) << "the entries stay";
    EXPECT_TRUE(home->findChild<QWidget*>("avatarPicture")) << "the new picture shows";
    EXPECT_FALSE(home->findChild<QWidget*>("avatarDefault"));
    grab(window.get(), "profile-home-new-picture");
}

// A change of the subscription list refills the rows alone: the search field keeps its text, its
// focus and its widget, the open subscription page on the right stays, and the row stays marked.
TEST_F(ProfileTabTests, AListChangeRefillsTheRowsAndKeepsTheSearchAndTheOpenPage)
{
    auto personas = openPersonas();
    auto* page = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(page);
    const QPointer<Tallik::Widgets::KitLineEdit> search =
        Tallik::Widgets::childOf<Tallik::Widgets::KitLineEdit>(window, "SearchFocusNode");
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, "ann");
    settle();
    ASSERT_EQ(page->items().size(), 2u);
    page->select(5);
    settle();
    const QPointer<QWidget> manage = find("profile.manage");
    ASSERT_TRUE(manage);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(search) << "choosing a row keeps the search field";
    EXPECT_EQ(page->selectedId(), 5u);
    search->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), search.data());

    personas->emplace_back(7, "Annie Cy");
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 7);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(search) << "the search field stays";
    EXPECT_EQ(QApplication::focusWidget(), search.data());
    EXPECT_EQ(search->text(), "ann");
    EXPECT_TRUE(manage) << "the open page on the right stays";
    EXPECT_EQ(page->items().size(), 3u);
    EXPECT_TRUE(find("profile.list.row.7"));
    auto* row5 = find("profile.list.row.5");
    ASSERT_TRUE(row5);
    // Rows added to the shown list show on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(row5->isVisible());
    const QColor marked = QColor::fromRgba(Tallik::Widgets::KitColors::lightAccent);
    EXPECT_EQ(row5->grab().toImage().pixelColor(2, 5), marked) << "the shown subscription's row keeps its mark";
    grab(window.get(), "profile-personas-list-change");

    // Opening the add form takes the mark off the row, in place.
    page->add();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->selectedId(), 0u);
    EXPECT_FALSE(manage);
    ASSERT_TRUE(find("profile.list.row.5"));
    EXPECT_NE(find("profile.list.row.5")->grab().toImage().pixelColor(2, 5), marked);
    EXPECT_TRUE(search) << "the search field stays";
}

// A row that shows its subscription as before stays across a change of the list: a press on it
// then is still a tap, which opens its subscription.
TEST_F(ProfileTabTests, ARowPressedWhileTheListChangesStaysAndOpensItsSubscription)
{
    auto personas = openPersonas();
    auto* page = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(page);
    QCoreApplication::processEvents();
    const QPointer<QWidget> row6 = find("profile.list.row.6");
    const QPointer<QWidget> row5 = find("profile.list.row.5");
    ASSERT_TRUE(row6 && row5);
    const QPoint mid = row6->rect().center();
    QTest::mousePress(row6, Qt::LeftButton, {}, mid);
    (*personas)[1].second = "Ann Lea";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row6) << "the pressed row shows as before and stays";
    EXPECT_FALSE(row5) << "the renamed one is drawn anew";
    ASSERT_TRUE(find("profile.list.row.5"));
    QTest::mouseRelease(row6, Qt::LeftButton, {}, mid);
    settle();
    EXPECT_EQ(page->selectedId(), 6u);
    QCoreApplication::processEvents();
    EXPECT_EQ(row6->grab().toImage().pixelColor(2, 5), QColor::fromRgba(Tallik::Widgets::KitColors::lightAccent));
    grab(window.get(), "profile-personas-pressed-across-change");
}

// A new balance of a loaded wallet is written into the card: a press on the card outlasts it and
// opens the wallet.
TEST_F(ProfileTabTests, APressOnTheWalletCardOutlastsANewBalance)
{
    openTab();
    ASSERT_NO_FATAL_FAILURE(walletLoads(1234500000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<QWidget> card = find("profile.wallet");
    ASSERT_TRUE(card);
    const auto [pressed, at] = pressCentre(card);
    ASSERT_TRUE(pressed);
    ASSERT_NO_FATAL_FAILURE(walletLoads(2234500000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card && pressed) << "the card stays";
    EXPECT_TRUE(labels(card).contains("$" + TKD::TkdWallet::instance(ctx()).balanceAsString()));
    EXPECT_FALSE(labels(card).contains("$12345.00"));
    grab(window.get(), "profile-home-wallet-new-balance");
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::ProfileWallet*>(stack().currentPage().get()))
        << "the press opened the wallet";
}

// A subscription renamed while its management page shows: the page keeps its entries and draws
// only the profile entry's avatar anew, so a press on its voicemail entry outlasts the report and
// opens the voicemail page, and one on the profile entry opens the editor. host opens the page
// where the tab shows it.
class ManagePageInPlace : public ProfileTabTests,
                          public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ManagePageInPlace, ARenameKeepsTheProfileEntryAndAPressOnAnEntryOutlastsIt)
{
    auto personas = openPersonas();
    auto* list = dynamic_cast<ProfileSubscriptionsListPage*>(stack().currentPage().get());
    ASSERT_TRUE(list);
    std::shared_ptr<Tallik::Utils::ViewPage> manage;
    if (GetParam().second) {
        // The list's right side.
        list->select(5);
        manage = list->nested().currentPage();
    } else {
        // The tab's second page, as the home page's "Manage persona" opens it.
        manage = std::make_shared<ProfileManageSubscription>(ctx(),
                                                             TKD::TkdSubscriptionList::current(ctx())->find(5));
        stack().setSecondPage(manage);
    }
    settle();
    ASSERT_TRUE(dynamic_cast<ProfileManageSubscription*>(manage.get()));
    Tallik::Utils::ViewController* host = manage->controller();
    ASSERT_TRUE(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<QWidget> body = find("profile.manage");
    const QPointer<QWidget> profile = find("profile.entry.Edit_profile");
    const QPointer<QWidget> entry = find("profile.entry.Voicemail");
    ASSERT_TRUE(body && profile && entry);
    const QPoint centre = entry->mapTo(window.get(), entry->rect().center());
    const QPointer<QWidget> pressed = window->childAt(centre);
    ASSERT_TRUE(pressed);
    const QPoint at = pressed->mapFrom(window.get(), centre);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    (*personas)[1].second = "Ann Lea";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(body && entry && pressed) << "the page stays; only its profile entry's avatar is drawn anew";
    EXPECT_TRUE(profile) << "the same profile entry stays";
    ASSERT_TRUE(find("profile.entry.Edit_profile"));
    EXPECT_EQ(find("profile.entry.Edit_profile")->parentWidget(), body.data());
    EXPECT_EQ(static_cast<ProfileManageSubscription*>(manage.get())->subscription().fullName, "Ann Lea");
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), QString("profile-manage-renamed-in-place-") + GetParam().first);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_NE(host->currentPage(), manage) << "the press went on and opened the voicemail page";
    Tallik::Widgets::TallikProgressDialog::hide(ctx()); // the voicemail page's load, left unanswered

    // Back on the page, a press on the profile entry held across another rename opens the editor.
    host->backToPage(manage.get());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<QWidget> again = find("profile.entry.Edit_profile");
    ASSERT_TRUE(again);
    const QPoint onEntry = again->mapTo(window.get(), again->rect().center());
    const QPointer<QWidget> held = window->childAt(onEntry);
    ASSERT_TRUE(held);
    const QPoint heldAt = held->mapFrom(window.get(), onEntry);
    const QPointer<QWidget> avatar = again->findChild<QWidget*>("profile.manage.avatar");
    ASSERT_TRUE(avatar);
    QTest::mousePress(held, Qt::LeftButton, {}, heldAt);
    (*personas)[1].second = "Bea Lee"; // another initial
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(again && held) << "the profile entry stays under the press";
    EXPECT_FALSE(avatar) << "its avatar is drawn anew";
    EXPECT_TRUE(again->findChild<QWidget*>("profile.manage.avatar"));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), QString("profile-manage-renamed-avatar-in-place-") + GetParam().first);
    QTest::mouseRelease(held, Qt::LeftButton, {}, heldAt);
    settle();
    EXPECT_TRUE(dynamic_cast<ProfileEdit*>(host->currentPage().get())) << "the press opened the profile editor";
}

INSTANTIATE_TEST_SUITE_P(ProfileTabTests, ManagePageInPlace,
                         ::testing::Values(std::pair<const char*, bool>{"tab", false},
                                           std::pair<const char*, bool>{"list", true}),
                         [](const auto& info) { return std::string(info.param.first); });
