#include "Contacts/ContactsFixture.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Contacts/ContactsRow.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Meetings/MeetingWidget.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Contacts/ContactCreatePage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Home/HomeCardSize.h"
#include "Tallik/Home/HomeView.h"
#include "Tallik/Home/HomeViewController.h"
#include "Tallik/Home/HomeWidget.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Home/JoinMeeting.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "TKDFake/MeetingsFake.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QLabel>
#include <QPointer>

using namespace Tallik::Home;

namespace {

class HomeTab : public Contacts::ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        rows = {{.name = "Alex", .uid = 10}, {.name = "Anna", .uid = 11}, {.name = "Team", .group = 77}};
        TKD_FAKE_ON(tkd_zaz_cnf_personaUID, [](void*) { return ChatPages::kMe; });
    }
    void TearDown() override
    {
        delete m_home;
        HomeViewController::instance(ctx()).deactivate();
        ContactsFixture::TearDown();
    }
    HomeWidget& home()
    {
        if (!m_home) {
            m_home = new HomeWidget(ctx(), root());
            m_home->setGeometry(0, 0, 1100, 700);
            onWhite(*m_home);
            m_home->show();
            settle();
        }
        return *m_home;
    }
    void type(const QString& text)
    {
        auto* field = home().searchInput()->field();
        field->setText(text);
        Q_EMIT field->textEdited(text);
        settle();
    }
    HomeViewController& pages() { return HomeViewController::instance(ctx()); }
    // The first tile of the view's contacts row, hovered until its panel is open.
    struct Hovered {
        HomeView* view = nullptr;
        QPointer<Tallik::Contacts::ContactsRow> row;
        QPointer<Tallik::Contacts::ContactTile> tile;
    };
    Hovered hoverFirstTile()
    {
        Hovered h;
        h.view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
        if (h.view) h.row = Tallik::Widgets::childOf<Tallik::Contacts::ContactsRow>(h.view, "contactsRow");
        if (h.row) h.tile = Tallik::Widgets::childOf<Tallik::Contacts::ContactTile>(h.row, "contactTile");
        if (!h.tile) return h;
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
        QCoreApplication::sendEvent(h.tile, &enter);
        clock().advance(Tallik::Contacts::ContactTile::kAnimationMs + 20);
        return h;
    }
    // The persona's contacts list reports that its contacts are ready.
    void contactsReady()
    {
        auto list = std::static_pointer_cast<TKD::Zaz::ZazContactsList>(
            TKD::Zaz::ZazState::of(ctx()).selectedPersona()->contactsList());
        const auto* link =
            static_cast<TKDFake::Object*>(static_cast<void*>(list->handle()))->linkAs<tkd_zaz_ContactsListLink>();
        ASSERT_TRUE(link && link->onContactsReady);
        link->onContactsReady(link->refId);
        redrawn();
    }
    // Lets a held add-contact card go: its tap opens the new-contact page, which then goes.
    void releaseOpensTheNewContactPage(QWidget* card, QPoint at)
    {
        QTest::mouseRelease(card, Qt::LeftButton, {}, at);
        settle();
        EXPECT_NE(dynamic_cast<Tallik::Contacts::ContactCreatePage*>(pages().currentPage().get()), nullptr)
            << "the held card opened the new-contact page";
        pages().popToHome();
        settle();
    }
    int results() { return home().popup()->findChildren<QWidget*>("homeResult").size(); }
    // The deferred rebuilds run and the widgets they let go are gone.
    void redrawn()
    {
        clock().advance(1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    HomeWidget* m_home = nullptr;
};

} // namespace

TEST(HomeCardSizeTest, CardsGrowWithTheHeightUntilTheWidthLimitCapsThem)
{
    struct Case {
        double width, height, reference;
        QSizeF regular, suggested;
    } cases[] = {
        {5000, 680, 680, {182 * 0.73, 182}, {107 * 0.93, 107}},
        {5000, 1080, 680, {344 * 0.73, 344}, {193 * 0.93, 193}},
        {5000, 2000, 680, {344 * 0.73, 344}, {193 * 0.93, 193}},
        {5000, 880, 680, {263 * 0.73, 263}, {150 * 0.93, 150}},
        {1000, 1080, 680, {200, 200 / 0.73}, {1000.0 / 7, 1000.0 / 7 / 0.93}},
        {100, 1080, 680, {182 * 0.73, 182}, {107 * 0.93, 107}}, // the limit never goes below the least card
    };
    for (const Case& c : cases) {
        const QSizeF r = HomeCardSize::regular(c.width, c.height, c.reference);
        const QSizeF s = HomeCardSize::suggested(c.width, c.height, c.reference);
        EXPECT_NEAR(r.width(), c.regular.width(), 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height(), c.regular.height(), 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(s.width(), c.suggested.width(), 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(s.height(), c.suggested.height(), 1e-9) << c.width << "x" << c.height;
    }
}

TEST_F(HomeTab, TypingShowsTheResultsAndEmptyingTheFieldHidesThem)
{
    EXPECT_EQ(home().objectName(), "page.home");
    EXPECT_FALSE(home().popup()->isVisible());
    type("an");
    EXPECT_EQ(filterText, "an");
    EXPECT_EQ(filterMode, 1u);
    EXPECT_TRUE(home().popup()->isVisible());
    EXPECT_EQ(results(), 1);
    grab(home(), "home-tab-search");
    // The results sit in the app's popup box: white, radius 8, the popup shadow, 8 inside.
    auto* box = dynamic_cast<Tallik::Widgets::RoundBox*>(home().popup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->radius(), 8);
    EXPECT_EQ(box->fill(), QColor(Qt::white));
    EXPECT_EQ(box->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(box->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), 26);
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    type("zzz");
    EXPECT_FALSE(home().popup()->isVisible()) << "nothing found";
    type("");
    EXPECT_FALSE(home().popup()->isVisible()) << "an empty text lists everyone but shows no popup";
}

// An update of the filter while a result is held (the service's suggestions for the text coming
// in) is drawn once the result is let go: the held row stays and its release opens the contact.
TEST_F(HomeTab, AResultHeldWhileTheFilterUpdatesStillOpensAndTheUpdateFollows)
{
    type("a");
    ASSERT_TRUE(home().popup()->isVisible());
    QPointer<QWidget> row = home().popup()->findChild<QWidget*>("contactRow");
    ASSERT_TRUE(row);
    const QPoint middle = row->rect().center();
    QTest::mousePress(row, Qt::LeftButton, {}, middle);
    home().onContactsListUpdated();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the held row stays";
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(results(), 3);
    grab(home(), "home-tab-result-held-through-update");
    QTest::mouseRelease(row, Qt::LeftButton, {}, middle);
    settle();
    ASSERT_EQ(pages().pages().size(), 2u) << "the release opened the result";
    EXPECT_NE(dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages().currentPage().get()), nullptr);
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(row) << "the update drawn after the release";
}

// An update of the filter keeps the results list and every row that still shows the same, so a
// hover, a press or a drag of the list outlasts it; a result no longer found goes.
TEST_F(HomeTab, TheResultsKeepTheListAndTheRowsThatShowTheSameThroughAnUpdate)
{
    type("a");
    ASSERT_TRUE(home().popup()->isVisible());
    auto rowNamed = [this](const QString& name) -> QWidget* {
        for (QWidget* r : home().popup()->findChildren<QWidget*>("homeResult")) {
            auto* title = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(r, "rowTitle");
            if (r->isVisible() && title && title->text() == name) return r;
        }
        return nullptr;
    };
    QPointer<QWidget> alex = rowNamed("Alex"), anna = rowNamed("Anna");
    QPointer<QScrollArea> list = home().popup()->findChild<QScrollArea*>();
    ASSERT_TRUE(alex && anna && list);
    QPointer<QWidget> call = alex->findChild<QWidget*>("homeResultCall");
    ASSERT_TRUE(call);
    home().onContactsListUpdated();
    redrawn();
    EXPECT_TRUE(alex && anna && call) << "the rows stay";
    EXPECT_TRUE(list) << "the list stays";
    QPointer<QWidget> team = rowNamed("Team");
    ASSERT_TRUE(team);
    rows[2].name = "Zed"; // no longer found by the text
    home().onContactsListUpdated();
    redrawn();
    EXPECT_TRUE(alex && anna) << "the rows that show the same stay";
    EXPECT_FALSE(team) << "a result no longer found goes";
    EXPECT_TRUE(list);
    EXPECT_EQ(results(), 2);
    grab(home(), "home-tab-results-kept-through-update");
}

// The persona header stands at the left pane's top left and fills its width, so its bell sits at
// the pane's right end and the notifications popup, as wide as the header, is as wide as the pane.
TEST_F(HomeTab, ThePersonaHeaderFillsTheLeftPanesWidth)
{
    std::vector<Tallik::Widgets::PersonaHeader*> headers;
    for (QWidget* w : home().findChildren<QWidget*>())
        if (auto* h = dynamic_cast<Tallik::Widgets::PersonaHeader*>(w)) headers.push_back(h);
    ASSERT_EQ(headers.size(), 1u);
    QWidget* pane = headers[0]->parentWidget();
    ASSERT_GT(pane->width(), headers[0]->sizeHint().width());
    EXPECT_EQ(headers[0]->geometry(), QRect(0, 4, pane->width(), headers[0]->height()));
}

// The results stand at 410, 88 of the tab's content, which the call bar wraps: a bar of an active
// call above the content moves them down with the search field instead of over it.
TEST_F(HomeTab, TheResultsStandOverTheContentThatTheCallBarWraps)
{
    type("an");
    QWidget* popup = home().popup();
    ASSERT_TRUE(popup->isVisible());
    Tallik::Calls::CallBarWidget* bars = nullptr;
    for (QWidget* w : home().findChildren<QWidget*>())
        if ((bars = dynamic_cast<Tallik::Calls::CallBarWidget*>(w))) break;
    ASSERT_NE(bars, nullptr);
    QWidget* content = bars->child();
    ASSERT_EQ(popup->parentWidget(), content);
    EXPECT_EQ(popup->geometry().topLeft(), QPoint(HomeWidget::kPopupLeft, HomeWidget::kPopupTop));
    // The content lower and narrower, as under a call's bar: the results follow it.
    content->setGeometry(0, 50, 1000, 650);
    EXPECT_EQ(popup->mapTo(&home(), QPoint(0, 0)), QPoint(HomeWidget::kPopupLeft, 50 + HomeWidget::kPopupTop));
    EXPECT_EQ(popup->width(), 1000 - HomeWidget::kPopupLeft - HomeWidget::kPopupRight);
    grab(home(), "home-tab-search-under-bar");
}

TEST_F(HomeTab, AResultOpensAGroupPageOrAContactCardAndAnotherPersonaStartsOver)
{
    type("a");
    home().openEntry(2);
    auto* group = dynamic_cast<Tallik::Groups::GroupViewPage*>(pages().currentPage().get());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->group());
    EXPECT_NE(group->group()->groupId, 0u);
    home().openEntry(0);
    ASSERT_EQ(pages().pages().size(), 2u);
    EXPECT_NE(dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages().currentPage().get()), nullptr);

    int other = 0;
    auto persona = std::make_shared<TKD::Zaz::ZazPersona>(ctx(), reinterpret_cast<tkd_zaz_per*>(&other));
    TKD::Zaz::ZazState::of(ctx()).selectPersona(persona);
    settle();
    EXPECT_EQ(pages().pages().size(), 1u);
    EXPECT_EQ(home().searchInput()->field()->text(), "");
    EXPECT_FALSE(home().popup()->isVisible());
}

TEST_F(HomeTab, RecreatedWithoutLeavingItKeepsTheSearchLeavingItStartsEmpty)
{
    type("al");
    delete m_home;
    m_home = nullptr;
    EXPECT_EQ(home().searchInput()->field()->text(), "al");
    EXPECT_TRUE(home().popup()->isVisible());
    delete m_home;
    m_home = nullptr;
    pages().deactivate();
    EXPECT_EQ(home().searchInput()->field()->text(), "");
    EXPECT_FALSE(home().popup()->isVisible());
}

TEST_F(HomeTab, TheHomeViewOffersTheMeetingButtonsAndTheSyncingText)
{
    home();
    auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_NE(view, nullptr);
    for (const char* name : {"homeHostMeeting", "homeScheduleMeeting", "homeJoinMeeting"})
        EXPECT_NE(view->findChild<QWidget*>(name), nullptr) << name;
    if (TKD::Zaz::ZazState::of(ctx()).contactsFilter()) {
        auto* row = view->findChild<QWidget*>("contactsRow");
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->findChild<QWidget*>("addContactCard"), nullptr);
        EXPECT_EQ(row->findChildren<QWidget*>("contactTile").size(), 3);
    }
    grab(home(), "home-tab");
    rows.clear();
    HomeView empty(ctx());
    auto* text = empty.findChild<QLabel*>("homeRegularsText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), HomeView::syncingText());
}

// Without regulars the row's place holds the syncing ring and text, then the add-contact card and
// the long hint: a rebuild that changes neither keeps them, so the ring turns on and a press on the
// card still taps.
TEST_F(HomeTab, TheEmptyRegularsRowStaysThroughARebuildSoAHeldAddCardStillTaps)
{
    rows.clear();
    auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_NE(view, nullptr);
    QPointer<QWidget> syncing = view->findChild<QWidget*>("homeRegularsEmpty");
    ASSERT_TRUE(syncing);
    ASSERT_EQ(syncing->findChild<QLabel*>("homeRegularsText")->text(), HomeView::syncingText());
    view->onContactsListUpdated();
    home().resize(1150, 760);
    redrawn();
    EXPECT_TRUE(syncing) << "the same syncing row, its ring turning on";

    contactsReady();
    EXPECT_FALSE(syncing) << "the ready list's row takes its place";
    QPointer<QWidget> card = view->findChild<QWidget*>("addContactCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(view->findChild<QLabel*>("homeRegularsText")->text(), HomeView::emptyText());
    const QPoint middle = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, {}, middle);
    view->onContactsListUpdated();
    redrawn();
    ASSERT_TRUE(card) << "the same add-contact card";
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(view->findChildren<QWidget*>("addContactCard").size(), 1);
    releaseOpensTheNewContactPage(card, middle);
    grab(home(), "home-tab-empty-regulars-kept");
}

// A new height of the tab gives the cards another size: the add-contact card, closing the regulars
// row or beside the long hint of an empty one, takes it in place, so a press on it still taps.
TEST_F(HomeTab, AHeldAddContactCardTakesANewSizeInPlaceAndStillTaps)
{
    const bool withRegulars[] = {true, false};
    for (bool regularsShown : withRegulars) {
        SCOPED_TRACE(regularsShown ? "closing the regulars row" : "in the empty row");
        if (!regularsShown) {
            delete m_home;
            m_home = nullptr;
            rows.clear();
        }
        auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
        ASSERT_NE(view, nullptr);
        if (!regularsShown) contactsReady();
        QPointer<QWidget> card = view->findChild<QWidget*>("addContactCard");
        ASSERT_TRUE(card);
        const QSize before = card->size();
        const QPoint middle = card->rect().center();
        QTest::mousePress(card, Qt::LeftButton, {}, middle);
        home().resize(home().width(), home().height() + 300);
        redrawn();
        ASSERT_TRUE(card) << "the same add-contact card";
        EXPECT_GT(card->height(), before.height()) << "at the new card size";
        EXPECT_EQ(view->findChildren<QWidget*>("addContactCard").size(), 1);
        grab(home(), regularsShown ? "home-tab-add-card-resized" : "home-tab-empty-add-card-resized");
        releaseOpensTheNewContactPage(card, middle);
    }
}

// The view's rebuild on a contacts event keeps its contacts row (same filter, same card size), so
// the tile under the pointer keeps its open panel.
TEST_F(HomeTab, AHoveredTileKeepsItsOpenPanelThroughARebuildOfTheView)
{
    const Hovered h = hoverFirstTile();
    ASSERT_TRUE(h.tile);
    ASSERT_DOUBLE_EQ(h.tile->panel(), 1);
    const auto rowsBefore = Tallik::Widgets::childrenOf<Tallik::Contacts::ContactsRow>(h.view, "contactsRow").size();

    h.view->onContactsListUpdated();
    settle();
    ASSERT_TRUE(h.row) << "the same row";
    ASSERT_TRUE(h.tile) << "the same tile";
    EXPECT_TRUE(h.row->isVisible());
    EXPECT_EQ(Tallik::Widgets::childrenOf<Tallik::Contacts::ContactsRow>(h.view, "contactsRow").size(), rowsBefore);
    EXPECT_DOUBLE_EQ(h.tile->panel(), 1);
    EXPECT_TRUE(h.tile->findChild<QWidget*>("tilePanel")->isVisible());
    grab(home(), "home-tab-tile-open-after-rebuild");
}

// A view of another size gives its contacts cards another size: the row and its tiles stay and
// take it, so the hovered tile's panel stays open at the new size.
TEST_F(HomeTab, AHoveredTileKeepsItsOpenPanelWhenTheCardsChangeSize)
{
    const Hovered h = hoverFirstTile();
    ASSERT_TRUE(h.tile);
    ASSERT_DOUBLE_EQ(h.tile->panel(), 1);
    const QSize before = h.tile->size();

    home().resize(1400, 1000);
    settle();
    ASSERT_TRUE(h.row) << "the same row";
    ASSERT_TRUE(h.tile) << "the same tile";
    ASSERT_NE(h.tile->size(), before) << "the cards took another size";
    EXPECT_GT(h.row->height(), h.tile->height()) << "the row took the new height";
    EXPECT_GT(h.tile->scale(), 1);
    EXPECT_DOUBLE_EQ(h.tile->panel(), 1);
    EXPECT_TRUE(h.tile->findChild<QWidget*>("tilePanel")->isVisible());
    EXPECT_EQ(h.tile->findChild<QWidget*>("tile.call")->width(), int(30 * h.tile->scale()));
    EXPECT_EQ(h.view->findChildren<QWidget*>("addContactCard").size(), 1) << "one closing card";
    grab(home(), "home-tab-tile-open-after-resize");
}

// A contacts event or a resize rebuilds the view: the top buttons, the meetings row and the groups
// row show nothing of the contacts, so they stay, and a button held through the rebuild still taps.
TEST_F(HomeTab, AButtonHeldThroughARebuildStillTapsAndTheMeetingsAndGroupsRowsStay)
{
    TKDFake::Meetings::MeetingWorld world;
    int manager = 0, user = 0, users = 0;
    tkd_zaz_mm_Link link{};
    TKD_FAKE_ON(tkd_zaz_per_meetings, [&manager](void*) -> void* { return &manager; });
    TKD_FAKE_ON(tkd_zaz_mm_setLink, [&link](void*, const tkd_zaz_mm_Link* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_per_user, [&user](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_per_usersList, [&users](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_user_groupsCount, [](void*) -> uint32_t { return 1; });
    TKD_FAKE_ON(tkd_zaz_user_groupId, [](void*, uint32_t) -> uint64_t { return 77; });
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [this](void*, uint64_t) -> void* { return handleOf(rows[2]); });
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.init(state.client()->handle());
    ASSERT_NE(link.onMeetingAdded, nullptr);
    auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_NE(view, nullptr);
    TKDFake::Meetings::FakeMeeting& weekly =
        world.add({.id = 5, .hostId = ChatPages::kMe, .title = "Weekly", .accessCode = "123456",
                   .url = "https://meet.test/j/5", .meHost = 1});
    link.onMeetingAdded(int32_t(link.index), TKDFake::Handle{&weekly});
    redrawn();
    QPointer<QWidget> meetings = view->findChild<QWidget*>("home.meetings");
    QPointer<QWidget> groups = view->findChild<QWidget*>("home.groups");
    QPointer<QWidget> join = view->findChild<QWidget*>("homeJoinMeeting");
    ASSERT_TRUE(meetings && groups && join);

    const QPoint middle = join->rect().center();
    QTest::mousePress(join, Qt::LeftButton, {}, middle);
    view->onContactsListUpdated();
    home().resize(1150, 760);
    redrawn();
    ASSERT_TRUE(join) << "the same button";
    EXPECT_TRUE(join->isVisible());
    EXPECT_TRUE(meetings) << "the same meetings row";
    EXPECT_TRUE(groups) << "the same groups row";
    EXPECT_EQ(view->findChildren<QWidget*>("home.meetings").size(), 1);
    EXPECT_EQ(view->findChildren<QWidget*>("home.groups").size(), 1);
    const size_t items = layer().items().size();
    QTest::mouseRelease(join, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_EQ(layer().items().size(), items + 1) << "the held Join meeting opened its dialog";
    while (layer().items().size() > items) Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    settle();
    grab(home(), "home-tab-rows-kept-through-rebuild");

    // A meeting's update keeps the meetings row, whose tile shows the new title in place; a press
    // held on the tile's menu icon across it still taps, and the groups row stays.
    QPointer<QWidget> more = meetings->findChild<QWidget*>("meetingTileMore");
    ASSERT_TRUE(more);
    QTest::mousePress(more, Qt::LeftButton, {}, more->rect().center());
    weekly.title = "Weekly sync";
    link.onMeetingUpdated(int32_t(link.index), TKDFake::Handle{&weekly});
    redrawn();
    EXPECT_TRUE(meetings) << "the same meetings row";
    EXPECT_TRUE(groups);
    EXPECT_EQ(view->findChildren<QWidget*>("home.meetings").size(), 1);
    ASSERT_TRUE(meetings);
    auto* title = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(meetings.data(), "meetingTileTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Weekly sync");
    ASSERT_TRUE(more) << "the same menu icon";
    QTest::mouseRelease(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    EXPECT_EQ(layer().items().size(), items + 1) << "the held press opened the tile's menu";
    grab(home(), "home-tab-meetings-row-kept-through-update");
    while (layer().items().size() > items) Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    settle();
}

TEST_F(HomeTab, JoinDoesNothingWithoutAPickAndClosesTheDialogWithOne)
{
    JoinMeeting* join = JoinMeeting::show(ctx());
    settle();
    EXPECT_FALSE(join->joinButton()->isEnabled());
    const size_t items = layer().items().size();
    join->join();
    EXPECT_EQ(layer().items().size(), items);
    grab(*layer().items().back()->widget(), "join-meeting");
    ASSERT_NE(join->picker(), nullptr);
    ASSERT_GT(join->picker()->rowCount(), 0);
    EXPECT_TRUE(join->picker()->findChildren<QLabel*>("abcLetter").isEmpty()) << "rows without letters";
    // The button's middle, where its fill shows: the kit's disabled fill until a pick.
    const auto fill = [&] {
        QWidget* b = join->joinButton();
        return b->grab().toImage().pixelColor(b->width() / 6, b->height() / 2);
    };
    const QColor idle = fill();
    join->picker()->tapRow(0);
    EXPECT_TRUE(join->joinButton()->isEnabled()) << "a tapped row picks";
    EXPECT_NE(fill().rgba(), idle.rgba()) << "Join is drawn enabled only with a pick";
    EXPECT_EQ(join->model()->selection().size(), 1u);
    join->join();
    turn();
    EXPECT_EQ(layer().items().size(), items - 1);
}

TEST_F(HomeTab, TheHomeViewListsThePersonasMeetingsAndItsUsersGroups)
{
    TKDFake::Meetings::MeetingWorld world;
    int manager = 0, user = 0, users = 0, groupCard = 0;
    tkd_zaz_mm_Link link{};
    TKD_FAKE_ON(tkd_zaz_per_meetings, [&manager](void*) -> void* { return &manager; });
    TKD_FAKE_ON(tkd_zaz_mm_setLink, [&link](void*, const tkd_zaz_mm_Link* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_per_user, [&user](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_per_usersList, [&users](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_user_groupsCount, [](void*) -> uint32_t { return 3; });
    // A zero id in the user's groups adds nothing.
    TKD_FAKE_ON(tkd_zaz_user_groupId, [](void*, uint32_t i) -> uint64_t { return i == 1 ? 0 : 70 + i; });
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [&groupCard](void*, uint64_t) -> void* { return &groupCard; });
    // The persona's lists are made with it: a new client model makes the persona again.
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.init(state.client()->handle());
    auto persona = state.selectedPersona();
    ASSERT_TRUE(persona);
    ASSERT_TRUE(persona->meetings()) << "the persona's meetings model";
    ASSERT_NE(link.onMeetingAdded, nullptr);

    auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->findChild<QWidget*>("home.meetings"), nullptr) << "no meetings, no row";
    TKDFake::Meetings::FakeMeeting& weekly =
        world.add({.id = 5, .hostId = ChatPages::kMe, .title = "Weekly", .accessCode = "123456",
                   .url = "https://meet.test/j/5", .meHost = 1});
    link.onMeetingAdded(int32_t(link.index), TKDFake::Handle{&weekly});
    clock().advance(1); // the view redraws on the next turn
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows drawn before
    auto* row = view->findChild<QWidget*>("home.meetings");
    ASSERT_NE(row, nullptr) << "a meeting added shows the meetings row";
    EXPECT_NE(view->findChild<QLabel*>("homeSection.Scheduled meetings"), nullptr);
    // The tiles by name: the widget classes carry no meta-object of their own.
    const auto tiles = row->findChildren<QWidget*>("meetingTile");
    ASSERT_EQ(tiles.size(), 1);
    auto* title = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(tiles[0], "meetingTileTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Weekly");

    auto* groups = view->findChild<QWidget*>("home.groups");
    ASSERT_NE(groups, nullptr);
    EXPECT_NE(view->findChild<QLabel*>("homeSection.Groups"), nullptr);
    const auto groupTiles = groups->findChildren<QWidget*>("groupTile");
    ASSERT_EQ(groupTiles.size(), 2) << "groups 70 and 72";
    // The page at its top: the scroll bar's thumb is at the top of its track, darker than the track
    // below it, and follows a scroll of the page.
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page scrolls";
    ASSERT_EQ(bar->value(), 0);
    auto darkness = [](const QImage& image, int y) { return 255 - qGray(image.pixel(image.width() / 2, y)); };
    auto onWhite = [bar] {
        QImage image(bar->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        bar->render(&image);
        return image;
    };
    QImage atTop = onWhite();
    EXPECT_GT(darkness(atTop, 4), darkness(atTop, atTop.height() - 4) + 40) << "the thumb sits at the top";
    bar->setValue(bar->maximum());
    QImage atBottom = onWhite();
    EXPECT_GT(darkness(atBottom, atBottom.height() - 4), darkness(atBottom, 4) + 40) << "and goes to the bottom";
    bar->setValue(0);
    grab(home(), "home-tab-meetings-groups");
    QTest::mouseClick(groupTiles[1], Qt::LeftButton);
    ASSERT_EQ(pages().pages().size(), 2u);
    auto* page = dynamic_cast<Tallik::Groups::GroupViewPage*>(pages().currentPage().get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->group());
    EXPECT_EQ(page->group()->groupId, 72u);
}

TEST_F(HomeTab, TheGroupsRowFollowsThePersonasUserAndTheGroupsRecordsOnly)
{
    int user = 0, other = 0, users = 0;
    uint32_t count = 0;
    void* record = nullptr; // the group's record, unknown at first
    tkd_zaz_UsersListLink link{};
    TKD_FAKE_ON(tkd_zaz_ul_setLink, [&link](void*, const tkd_zaz_UsersListLink* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_per_user, [&user](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_per_usersList, [&users](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_user_groupsCount, [&count](void*) { return count; });
    TKD_FAKE_ON(tkd_zaz_user_groupId, [](void*, uint32_t) -> uint64_t { return 77; });
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [&record](void*, uint64_t) { return record; });
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.init(state.client()->handle());
    ASSERT_NE(link.onUserChanged, nullptr);
    auto* view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_NE(view, nullptr);
    const auto tileNames = [&] {
        QStringList names;
        if (auto* row = view->findChild<QWidget*>("home.groups"))
            for (auto* name : row->findChildren<QLabel*>("groupTileName")) names << name->text();
        return names;
    };
    EXPECT_EQ(view->findChild<QWidget*>("home.groups"), nullptr) << "no groups, no row";
    QPointer<QWidget> contacts = view->findChild<QLabel*>("homeSection.Contacts");
    ASSERT_TRUE(contacts);

    // The user joins a group: another user's change leaves the view as it is.
    count = 1;
    link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(&other));
    redrawn();
    EXPECT_TRUE(contacts) << "not drawn again for another user";
    EXPECT_EQ(view->findChild<QWidget*>("home.groups"), nullptr);
    // The persona's own user lists the group before its record has come.
    link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(&user));
    redrawn();
    EXPECT_NE(view->findChild<QLabel*>("homeSection.Groups"), nullptr);
    EXPECT_EQ(tileNames(), QStringList{""});
    // The group's record arrives: the tile takes its name.
    record = handleOf(rows[2]);
    link.onGroupInfoChanged(link.refId, 77);
    redrawn();
    EXPECT_EQ(tileNames(), QStringList{"Team"});
    auto* row = view->findChild<QWidget*>("home.groups");
    auto* tile = row->findChild<QWidget*>("groupTile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->mapTo(row, QPoint()).x(), int(HomeView::kRowPadding)) << "inside the row's side padding";
    grab(home(), "home-tab-group-record");

    // The persona's user changes again with its groups as they were: the row stays, so a press on
    // a group outlasts the change and its release opens the group.
    QPointer<QWidget> keptRow = row, heldTile = tile;
    const QPoint middle = tile->rect().center();
    QTest::mousePress(heldTile, Qt::LeftButton, {}, middle);
    link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(&user));
    redrawn();
    ASSERT_TRUE(keptRow && heldTile) << "the same groups row";
    QTest::mouseRelease(heldTile, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_NE(dynamic_cast<Tallik::Groups::GroupViewPage*>(pages().currentPage().get()), nullptr)
        << "the held group opened";
}

// Another persona: the view that stays on screen lists that persona's user's groups (none here)
// and follows that persona's contacts list, without waiting for a users-list event.
TEST_F(HomeTab, AnotherPersonaShowsItsOwnUsersGroups)
{
    int user = 0, otherUser = 0, users = 0, other = 0;
    TKD_FAKE_ON(tkd_zaz_per_user, [&](void* p) -> void* { return p == &other ? &otherUser : &user; });
    TKD_FAKE_ON(tkd_zaz_per_usersList, [&users](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_user_groupsCount, [&user](void* u) { return u == &user ? 1u : 0u; });
    TKD_FAKE_ON(tkd_zaz_user_groupId, [](void*, uint32_t) -> uint64_t { return 77; });
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [this](void*, uint64_t) -> void* { return handleOf(rows[2]); });
    QPointer<HomeView> view = Tallik::Widgets::childOf<HomeView>(home(), "homeView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->groups().size(), 1u);
    EXPECT_NE(view->findChild<QWidget*>("home.groups"), nullptr);

    auto persona = std::make_shared<TKD::Zaz::ZazPersona>(ctx(), reinterpret_cast<tkd_zaz_per*>(&other));
    TKD::Zaz::ZazState::of(ctx()).selectPersona(persona);
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(view) << "the home view stays";
    EXPECT_TRUE(view->groups().empty());
    EXPECT_EQ(view->findChild<QWidget*>("home.groups"), nullptr);
}

// With a page over the home view the results come and go with the search field's focus.
TEST_F(HomeTab, OverAnotherPageTheResultsFollowTheFieldsFocus)
{
    type("a");
    ASSERT_TRUE(home().popup()->isVisible());
    home().openEntry(0);
    settle();
    ASSERT_EQ(pages().pages().size(), 2u);
    QApplication::setActiveWindow(root());
    home().searchInput()->field()->clearFocus();
    settle();
    EXPECT_FALSE(home().popup()->isVisible());
    home().searchInput()->field()->setFocus();
    ASSERT_TRUE(home().searchInput()->field()->hasFocus());
    settle();
    EXPECT_TRUE(home().popup()->isVisible()) << "the field took the focus";
    home().searchInput()->field()->clearFocus();
    settle();
    EXPECT_FALSE(home().popup()->isVisible()) << "the field lost it";
}

// The results list keeps its place while the text stays (the filter reports again, the tab
// rebuilds) and starts at the top for a new text.
TEST_F(HomeTab, TheResultsKeepTheirPlaceUntilTheTextChanges)
{
    rows.clear();
    for (int i = 0; i < 30; ++i) rows.push_back({.name = "Ann " + std::to_string(i), .uid = uint64_t(100 + i)});
    type("ann");
    auto bar = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the list replaced
        return home().popup()->findChild<QScrollArea*>()->verticalScrollBar();
    };
    ASSERT_GT(bar()->maximum(), 100);
    bar()->setValue(100);
    home().onContactsListUpdated();
    settle();
    EXPECT_EQ(bar()->value(), 100);
    type("ann 1");
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(HomeTab, AContactsRowUnderARestorationIdComesBackWhereItWasLeft)
{
    rows.clear();
    for (int i = 0; i < 12; ++i) rows.push_back({.name = "User " + std::to_string(i), .uid = 100u + i});
    auto persona = TKD::Zaz::ZazState::of(ctx()).selectedPersona();
    ASSERT_TRUE(persona && persona->contactsList());
    auto filter = persona->contactsList()->createFilter(0, 1);
    auto make = [&](const QString& id) {
        auto* row = new Tallik::Contacts::ContactsRow(ctx(), filter, 182, 133, nullptr, false,
                                                      {.restorationId = id}, root());
        row->setGeometry(0, 0, 400, 190);
        row->show();
        settle();
        return row;
    };
    auto* first = make("regulars");
    ASSERT_GT(first->horizontalScrollBar()->maximum(), 300);
    first->horizontalScrollBar()->setValue(300);
    delete first;
    auto* again = make("regulars");
    EXPECT_EQ(again->horizontalScrollBar()->value(), 300) << "rebuilt under the same key";
    delete again;
    auto* other = make(QString());
    EXPECT_EQ(other->horizontalScrollBar()->value(), 0) << "without a key it starts at its start";
    delete other;
    filter->destroy();
}
