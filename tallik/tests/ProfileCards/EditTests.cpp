/*
 * Drives the editing of profile cards from end to end: adding, editing and deleting a card through
 * its screen, and dragging, reflowing, hovering and resizing cards in a layout. The fixture shares
 * one owner, one controller and one page context among the tests. Contents enter through a faked
 * HTTP answer to the controller's pull, widgets are built from the controller's list, and changes
 * are read back from that list. Time moves when a test advances the fixture's clock, so long
 * presses, slides, fades and scrolling are checked at exact moments. A test therefore pulls first,
 * then builds and shows its widget, lets events run, and only then acts on it.
 */
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/ContactCardItemContainer.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentDottedBorderWidget.h"
#include "Tallik/ProfileCards/UserGeneratedContentDraggablePlaceholder.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPageView.h"
#include "Tallik/ProfileCards/UserGeneratedContentStore.h"
#include "Tallik/ProfileCards/UserGeneratedContentWidgetParams.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Wallet/ConnectBankDialog.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;

namespace {

// Holds what the tests below share. SetUp() makes the three fields, the helpers fill the
// controller and show layouts over it, and a layout made here is a child of root() that the test
// deletes itself when it is done.
class CardEditing : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use ctx() and stack().
        ChatPagesFixture::SetUp();
        // Static for two reasons: the lambda below captures nothing, so it can name only a
        // variable with static storage, and the tkd_EString it returns points at these characters
        // instead of holding its own.
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        TKD::Zaz::ZazContact::SyntheticFields fields;
        // The same id is used for the owners that the phone number test makes, so they stand for
        // the same user with other details.
        fields.userId = 7;
        owner = TKD::Zaz::ZazContact::synthetic(ctx(), fields);
        controller =
            std::make_shared<UserGeneratedContentController>(ctx(), UserGeneratedContentAccessMode::readWrite, owner);
        context = std::make_shared<UGCPageViewContext>(ctx(), &stack());
    }
    // Takes the inside of the JSON array, cards separated by commas, so an empty string gives an
    // empty list. It answers the newest request, which means the pull has to have sent one: a pull
    // served from a cache would leave this answering some earlier request.
    void pull(const std::string& contents)
    {
        controller->pullContents(1);
        http().sent.back()->answer(200,
                                   R"({"external_configuration":{"configuration":{"contents":[)" + contents + "]}}}");
    }
    // A shown 450 × 400 layout of the memos "a" and "b", both full width.
    UserGeneratedContentLayout* twoFullWidthMemos()
    {
        pull(R"({"type":"memo","alignment":"full_width","memo":"a"},)"
             R"({"type":"memo","alignment":"full_width","memo":"b"})");
        // The controller is filled before the layout is made, so the layout finds both cards from
        // the start; settling afterwards lets the geometry come to rest before a test reads
        // positions.
        UserGeneratedContentLayout* layout = shownLayout();
        settle();
        return layout;
    }
    // A shown 450 × 400 layout of the pulled cards, turned once.
    UserGeneratedContentLayout* shownLayout()
    {
        // The layout is handed back unsettled. The caller lets the events run, with settle() or
        // turn(), before it relies on positions or sizes.
        auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
        layout->setGeometry(0, 0, 450, 400);
        layout->show();
        return layout;
    }
    // A shown 450 × 600 layout of the memos "a", "b" and "c", all full width.
    UserGeneratedContentLayout* threeFullWidthMemos()
    {
        pull(R"({"type":"memo","alignment":"full_width","memo":"a"},)"
             R"({"type":"memo","alignment":"full_width","memo":"b"},)"
             R"({"type":"memo","alignment":"full_width","memo":"c"})");
        auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
        // 200 px higher than the two-memo layout, to hold the third card.
        layout->setGeometry(0, 0, 450, 600);
        layout->show();
        settle();
        return layout;
    }
    // The memos of the real cards in order.
    std::string memos() const
    {
        // Joins the texts into one string so that an order can be compared at a glance: "abc"
        // after the pull, "bac" once the first card has moved one place on. It reads a memo value
        // from each card, so it suits lists made of memos alone.
        std::string out;
        for (const auto& c : controller->internalContents()) out += c->memoValue().memo.toStdString();
        return out;
    }
    // Gives null when the top page is of another type, which is why the tests assert on it before
    // use. The pointer shares no ownership, so it must not be used once the page has left the
    // stack; the tests call this again for each step instead of keeping it.
    UserGeneratedContentMemoEditScreen* screen()
    {
        return dynamic_cast<UserGeneratedContentMemoEditScreen*>(stack().currentPage().get());
    }
    // Created in this order in SetUp(), as the controller takes the owner. Layouts, buttons and
    // menus in the tests all work on this controller and this context, so a change made through
    // one is seen by the others.
    std::shared_ptr<TKD::Zaz::ZazContact> owner;
    std::shared_ptr<UserGeneratedContentController> controller;
    std::shared_ptr<UGCPageViewContext> context;
};

} // namespace

TEST_F(CardEditing, ANewMemoIsSavedIntoTheListAndAnEditCanDeleteIt)
{
    pull("");
    UGCAddContentButton add(controller, context);
    // The owner was made from a user id alone, without phone numbers, and the list expected for it
    // has no "Numbers" entry.
    EXPECT_EQ(UGCAddContentButton::kinds(owner),
              (std::vector<QString>{"Link", "Contacts", "Memo", "Picture", "Document", "Pay me"}));
    // The callback runs when the screen is saved, not when it opens. Adding the card to the
    // controller is the callback's work, so without it a saved memo would never reach the list.
    UGCAddContentButton::create(context, "Memo", A::fullWidth,
                                [this](UserGeneratedContent::Ptr c) { controller->addUserGeneratedContent(c); });
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->title(), "Memo");
    // With both texts still empty there is nothing to save yet.
    EXPECT_FALSE(screen()->canSave());
    grabArea("ugc-memo-edit");
    screen()->setTexts("About", "Plumber in town");
    // Called directly instead of through a click. It hands the new card to the callback and takes
    // the screen off the stack, so screen() no longer finds it afterwards.
    screen()->_onSaveAction();
    EXPECT_EQ(stack().pages().size(), 1u) << "the screen closes";
    ASSERT_EQ(controller->internalContents().size(), 1u);
    // A copy of the shared pointer, so the card stays valid for the two edits below whatever
    // happens to the list.
    const auto memo = controller->internalContents()[0];
    EXPECT_EQ(memo->memoValue().memo, "Plumber in town");
    EXPECT_EQ(memo->alignment(), A::fullWidth);
    EXPECT_TRUE(controller->updated());

    bool decided = false;
    // The callback gets an optional: a card means it was changed, an empty optional means it was
    // deleted. This callback merely records the decision, so the controller's list still holds the
    // memo afterwards.
    ASSERT_TRUE(UGCAddContentButton::edit(context, memo, [&](std::optional<UserGeneratedContent::Ptr> d) {
        decided = true;
        EXPECT_FALSE(d) << "deleted";
    }));
    screen()->remove();
    EXPECT_TRUE(decided);

    // Back without a decision reports nothing.
    decided = false;
    // The generic lambda accepts whatever decision would come, so a call of any sort would set the
    // flag. The flag was reset above because the deletion had already set it.
    UGCAddContentButton::edit(context, memo, [&](auto) { decided = true; });
    stack().popPage();
    EXPECT_FALSE(decided);
}

// Each card kind answers for itself: its document object, its view, and its screen for a change
// (the empty placeholder changes nothing and opens nothing).
TEST_F(CardEditing, ACardsOwnOperationsWriteBuildAndEditIt)
{
    pull("");
    const auto memo = UserGeneratedContent::memo(A::halfWidth, {"About", "Plumber in town"});
    EXPECT_EQ(memo->serialize().dump(),
              R"({"type":"memo","alignment":"half_width","caption":"About","memo":"Plumber in town"})");
    // Pairs each card that stands for no stored content with the text its exception must carry.
    // Both live in the list of shown cards but have no document form, so writing them out has to
    // throw and not produce an object.
    for (const auto& [card, text] :
         {std::pair{UserGeneratedContent::newCard(A::halfWidth, owner), "UserGeneratedContentNew is not serializable"},
          std::pair{UserGeneratedContent::empty(), "UserGeneratedContentEmpty is not serializable"}}) {
        try {
            card->serialize();
            // Reached only when serialize() returned normally. An exception that is not a
            // std::logic_error passes the handler below and fails the test as well.
            ADD_FAILURE() << text;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    Tallik::ProfileCards::UserGeneratedContentWidgetParams params;
    params.width = 200;
    // Built without a parent, so nothing in Qt's object tree would delete the widget; the
    // unique_ptr does.
    std::unique_ptr<QWidget> empty(UserGeneratedContent::empty()->build(ctx(), params));
    EXPECT_EQ(empty->objectName(), "ugc.empty");

    // Counted before the call so that the check is for no change, whatever number of pages the
    // fixture starts with.
    const size_t pages = stack().pages().size();
    bool decided = false;
    UserGeneratedContent::empty()->edit(context, nullptr, [&](auto) { decided = true; });
    EXPECT_EQ(stack().pages().size(), pages);
    EXPECT_FALSE(decided);

    // The flag is still false here, since the empty card's edit never called back, so it can serve
    // again for the memo.
    memo->edit(context, nullptr, [&](std::optional<UserGeneratedContent::Ptr> d) {
        decided = true;
        EXPECT_FALSE(d) << "deleted";
    });
    ASSERT_NE(screen(), nullptr);
    screen()->remove();
    EXPECT_TRUE(decided);
}

// A page that hosts cards, as the profile editor and the contact and group pages do.
class HostPage : public Tallik::Utils::ViewPage, public Tallik::Utils::PageWithNavigatorProvider {
public:
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    QString title() const override { return "Profile"; }
};

TEST_F(CardEditing, AHostingPagesCardScreensOpenInANavigatorNestedInItsArea)
{
    pull("");
    auto host = std::make_shared<HostPage>();
    stack().pushPage(host);
    // The context is given the page through a weak pointer and not a stack as in SetUp(). It does
    // not keep the page alive; the local host and the stack do that.
    auto hosted = std::make_shared<UGCPageViewContext>(ctx(), std::weak_ptr<Tallik::Utils::ViewPage>(host));
    UGCAddContentButton::create(hosted, "Memo", A::fullWidth,
                                [this](UserGeneratedContent::Ptr c) { controller->addUserGeneratedContent(c); });
    // The three are the page the stack started with, the host, and the navigator page that holds
    // the card's screen.
    ASSERT_EQ(stack().pages().size(), 3u) << "one navigator page over the host";
    auto* navigatorPage = dynamic_cast<Tallik::Utils::NavigatorPage*>(stack().currentPage().get());
    ASSERT_NE(navigatorPage, nullptr);
    // The page gives out its state weakly, so it has to be locked before use, and the local
    // pointer then keeps the nested state alive while the test looks into it.
    auto nested = navigatorPage->navigatorState().lock();
    ASSERT_NE(nested, nullptr);
    // An initial screen lies under the memo screen. Closing the memo screen leaves that initial
    // one on top, which is what makes the navigator page go away further down.
    ASSERT_EQ(nested->pages().size(), 2u);
    auto* memo = dynamic_cast<UserGeneratedContentMemoEditScreen*>(nested->currentPage().get());
    ASSERT_NE(memo, nullptr);
    grabArea("ugc-memo-edit-nested");
    // findChildren() also returns hidden labels, such as those of covered pages, so the titles are
    // filtered by visibility. The host's "Profile" must not be among them, or the user would see
    // two title bars.
    QStringList titles;
    for (auto* title : area().findChildren<QLabel*>("pageTitle"))
        if (title->isVisibleTo(&area())) titles << title->text();
    EXPECT_EQ(titles, QStringList{"Memo"}) << "one title bar: the screen's, inside the navigator";

    memo->setTexts("About", "Plumber in town");
    memo->_onSaveAction();
    QCoreApplication::processEvents(); // the navigator page's deferred pop
    EXPECT_EQ(stack().pages().size(), 2u) << "back at the initial screen the navigator page closes";
    EXPECT_EQ(stack().currentPage(), host);
    ASSERT_EQ(controller->internalContents().size(), 1u);
    EXPECT_EQ(controller->internalContents()[0]->memoValue().memo, "Plumber in town");

    // Its area deactivated while a screen is open: the navigator page goes and the edit changes nothing.
    bool decided = false;
    // The card is edited through the hosted context again, so the stack grows from two pages to
    // three as it did for the new memo.
    ASSERT_TRUE(UGCAddContentButton::edit(hosted, controller->internalContents()[0], [&](auto) { decided = true; }));
    ASSERT_EQ(stack().pages().size(), 3u);
    stack().deactivate();
    // The page leaves the stack in a later event, so the count below holds only after the events
    // have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack().pages().size(), 2u);
    EXPECT_FALSE(decided);
    EXPECT_EQ(controller->internalContents().size(), 1u);

    // A contact card still opens on the host's own stack.
    hosted->showContactInfo(owner);
    EXPECT_EQ(stack().pages().size(), 3u);
    EXPECT_EQ(dynamic_cast<Tallik::Utils::NavigatorPage*>(stack().currentPage().get()), nullptr);
}

TEST_F(CardEditing, NumbersOfAnOwnerWithOneNumberComeBackAtOnceWithoutAScreen)
{
    // An owner with count numbers.
    auto ownerWith = [this](int count) {
        // Builds "15550100" for the first number and "15550101" for the second, by putting the
        // loop index after the fixed digits, so each number is distinct and the check below can
        // name the one it expects.
        TKD::Zaz::ZazContactInfo info;
        info.userId = 7;
        for (int i = 0; i < count; ++i) {
            TKD::Zaz::ZazPhoneNumberInfo n;
            n.e164 = QString("1555010%1").arg(i);
            info.phoneNumbers.push_back(n);
        }
        TKD::Zaz::ZazContact::SyntheticFields fields;
        fields.userId = 7;
        fields.userInfo = info;
        return TKD::Zaz::ZazContact::synthetic(ctx(), fields);
    };
    std::vector<UserGeneratedContent::Ptr> created;
    const auto one = ownerWith(1);
    // The contact passed last is the one whose numbers are used, in place of the fixture's owner.
    // With one number there is nothing to choose, so the callback runs before create() returns and
    // no events need to be processed.
    UGCAddContentButton::create(
        context, "Numbers", A::halfWidth, [&](UserGeneratedContent::Ptr c) { created.push_back(c); }, one);
    EXPECT_EQ(stack().pages().size(), 1u) << "no screen opens";
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->kind(), UserGeneratedContent::Kind::myPhoneNumbers);
    EXPECT_EQ(created[0]->alignment(), A::halfWidth);
    ASSERT_EQ(created[0]->phoneNumbers().size(), 1u);
    EXPECT_EQ(created[0]->phoneNumbers()[0].e164, "15550100");
    EXPECT_EQ(created[0]->contact(), one);

    // With two numbers the screen asks which to show.
    UGCAddContentButton::create(
        context, "Numbers", A::halfWidth, [&](UserGeneratedContent::Ptr c) { created.push_back(c); }, ownerWith(2));
    EXPECT_EQ(stack().pages().size(), 2u);
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(CardEditing, TheAddPanelButtonOpensTheKindMenuCentredOnItAboveItInTheLowerHalf)
{
    pull("");
    auto* add = new UGCAddContentButton(controller, context, root());
    // The clickable part is a child of the button, so the click below goes to this child and not
    // to the wide row around it.
    auto* area = add->findChild<QWidget*>("ugcAddLink");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(UGCAddContentButton::label(), "Add Panel");
    // 500 px is wider than the menu may get, so the width check below meets the cap and not the
    // button's own width.
    add->setGeometry(100, 40, 500, 44);
    add->show();
    settle();
    grab(*add, "ugc-add-panel");
    clickOn(area);
    ASSERT_FALSE(layer().items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->hasIcons());
    EXPECT_EQ(menu->width(), 250) << "at most 250 wide";
    EXPECT_EQ(UGCAddContentButton::iconOf("Picture"), "assets/img/camera-outlined.svg");
    EXPECT_EQ(UGCAddContentButton::iconOf("Pay me"), "assets/img/dollar-sign.svg");
    // The remaining checks call a static function with plain rectangles and need neither the
    // button nor its menu.
    delete add;

    // Placement on a 900 x 700 screen: centred on the element, as wide as the smallest of 250, the
    // element and the screen, above the element when its centre lies below the screen's middle.
    struct Case {
        QRect element;
        QSize screen;
        QRect menu;
    };
    // Each case is worked out from the element, the screen and a menu height of 300. In the
    // second, the width is the element's 200, the centre is at x 400 so the left edge is 300, and
    // the element's middle at y 622 is below 350, so the top is 600 - 300 = 300. In the third, the
    // 180 px screen sets the width, and the left edge is 200 - 90 = 110.
    for (const Case& c : {
             // The width is 250, the smallest of 250, 500 and 900. The element's centre is x 350,
             // so the left edge is 350 - 125 = 225. Its middle, y 62, is above 350, so the menu
             // starts at its lower edge, 40 + 44 = 84.
             Case{{100, 40, 500, 44}, {900, 700}, {225, 84, 250, 300}},
             Case{{300, 600, 200, 44}, {900, 700}, {300, 300, 200, 300}},
             Case{{0, 0, 400, 44}, {180, 700}, {110, 44, 180, 300}},
             Case{{100, 330, 500, 44}, {900, 700}, {225, 30, 250, 300}},
             Case{{100, 326, 500, 44}, {900, 700}, {225, 370, 250, 300}},
         })
        EXPECT_EQ(UGCAddContentButton::menuRect(c.element, c.screen, 300), c.menu) << c.element.y();
}

TEST_F(CardEditing, TheControllerAsksForANewFullWidthCardAtTheAskingElement)
{
    pull("");
    // The controller opens its menu and the card's screen through this context, so it is set
    // before the controller is asked for a card.
    controller->setPageViewContext(context);
    auto* asking = new QWidget(root());
    asking->setGeometry(100, 40, 300, 44);
    asking->show();
    settle();
    std::vector<UserGeneratedContent::Ptr> created;
    // The caller gets the finished card through the callback and decides where it goes. Here it is
    // merely collected, so the controller's own list can be checked to be untouched.
    controller->createUserGeneratedContent(asking, [&](UserGeneratedContent::Ptr c) { created.push_back(c); });
    ASSERT_FALSE(layer().items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr);
    // The asking element is 300 px wide, so the cap of 250 applies once more.
    EXPECT_EQ(menu->width(), 250);
    grab(*menu->window(), "ugc-controller-kind-chooser");
    clickOn(menu->textCell(2)); // Link, Contacts, Memo, ...
    // The screen opens after the click has been handled, so the events must run before screen() is
    // looked up.
    turn();
    ASSERT_NE(screen(), nullptr);
    screen()->setTexts("", "new");
    screen()->_onSaveAction();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->memoValue().memo, "new");
    EXPECT_EQ(created[0]->alignment(), A::fullWidth);
    EXPECT_TRUE(controller->internalContents().empty()) << "the controller changes nothing itself";
    EXPECT_FALSE(controller->updated());
    delete asking;
}

TEST_F(CardEditing, AnAddPanelTooNarrowForItsTextFadesItOut)
{
    pull("");
    auto* add = new UGCAddContentButton(controller, context, root());
    auto* area = add->findChild<QWidget*>("ugcAddLink");
    ASSERT_NE(area, nullptr);
    // Only 100 px wide for an icon and the label, so the text cannot fit.
    add->setGeometry(100, 40, 100, 44);
    add->show();
    settle();
    grab(*add, "ugc-add-panel-narrow");
    // Starting from a transparent image makes the result depend on what the widget itself paints,
    // since nothing left in the memory or lying behind the widget can show through.
    QImage img(area->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    area->render(&img);
    // The strongest ink of the columns [from, to), away from the border.
    const QColor ground = img.pixelColor(img.width() / 2, 3);
    // Returns the largest difference of one channel found in the columns, alpha included, so dark
    // text on light and light text on dark count alike. An empty column range gives 0.
    const auto ink = [&img, &ground](int from, int to) {
        int most = 0;
        for (int x = from; x < to; ++x)
            for (int y = 4; y < img.height() - 4; ++y) {
                const QColor c = img.pixelColor(x, y);
                most = std::max({most, std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                                 std::abs(c.blue() - ground.blue()), std::abs(c.alpha() - ground.alpha())});
            }
        return most;
    };
    // The text runs from after the icon to 12 px short of the right edge, where it has faded out
    // (the three dots of an ellipsis would be drawn at full strength there).
    const int end = area->width() - 12;
    // The first columns of the text have to be strong, since the fade is judged against them. For
    // an area 100 px wide the text ends at 88: some ink must appear in columns 72 to 87, but in 84
    // to 87 less than a third of the strength at the start.
    EXPECT_GT(ink(36, 48), 120);
    EXPECT_GT(ink(end - 16, end), 0) << "the text runs up to its end";
    EXPECT_LT(ink(end - 4, end), ink(36, 48) / 3);
    delete add;
}

TEST_F(CardEditing, TappingTheNewCardPlaceholderFillsItsSpot)
{
    pull(R"({"type":"memo","alignment":"half_width","memo":"first"})");
    // One memo was pulled but two cards are shown: a half-width card leaves the other half of its
    // row free, and a placeholder takes that spot. contents() counts it, while internalContents()
    // holds the real cards alone.
    ASSERT_EQ(controller->contents().size(), 2u);
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 300);
    layout->show();
    ASSERT_NE(Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(layout->card(1)), nullptr) << "the add icon";
    EXPECT_NE(dynamic_cast<UserGeneratedContentDottedBorderWidget*>(layout->card(1)), nullptr) << "in a dotted border";
    EXPECT_EQ(layout->card(1)->height(), layout->card(0)->height()) << "the placeholder takes its neighbour's height";
    grab(*layout, "ugc-layout-new-card");
    // Index 1 is the placeholder. Tapping it opens the kind menu, as the add button does, but the
    // card it leads to takes the placeholder's place.
    layout->tapCard(1);
    ASSERT_FALSE(layer().items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr);
    clickOn(menu->textCell(2)); // Link, Contacts, Memo, ...
    turn();
    ASSERT_NE(screen(), nullptr);
    screen()->setTexts("", "second");
    screen()->_onSaveAction();
    ASSERT_EQ(controller->internalContents().size(), 2u);
    EXPECT_EQ(controller->internalContents()[1]->memoValue().memo, "second");
    // The new card takes its alignment from the spot it fills, so it stands beside the first memo;
    // a full-width one would not fit there.
    EXPECT_EQ(controller->internalContents()[1]->alignment(), A::halfWidth);
    delete layout;
}

TEST_F(CardEditing, ALongPressDragsACardAndAFullWidthOneMovesOncePastTheTarget)
{
    auto* layout = threeFullWidthMemos();
    QWidget* first = layout->card(0);
    ASSERT_NE(first, nullptr);
    // The press point within the card matters later: the drag image keeps this offset to the
    // pointer, 20 px from its left edge and 10 px from its top.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs - 1);
    EXPECT_EQ(layout->dragIndex(), -1) << "not before 500 ms";
    clock().advance(1);
    ASSERT_EQ(layout->dragIndex(), 0);
    EXPECT_NE(layout->findChild<QWidget*>("ugcDragPlaceholder"), nullptr);
    // Copied before the drag moves anything, because card(1) is another card, at a changing
    // position, once the order has changed.
    const QRect second = layout->card(1)->geometry();
    // The image's top is the pointer's y less 10, so here it stands 6 px above the target's top.
    // The cards are equally high, so the lower edges are 6 px apart too, and a full-width card
    // changes places only after its lower edge has passed the target's.
    layout->dragTo(QPoint(20, second.top() + 4)); // the image's lower edge 6 px above the target's
    EXPECT_EQ(memos(), "abc") << "the image has not passed the lower edge yet";
    // Now the image's top is 12 px above the target's bottom, so its lower edge is well beyond it
    // and the card moves. The drag index follows the card from 0 to 1.
    layout->dragTo(QPoint(20, second.bottom() - 2));
    EXPECT_EQ(memos(), "bac");
    EXPECT_EQ(layout->dragIndex(), 1);
    grab(*layout, "ugc-layout-drag");
    // Sent to the layout and not to the pressed card: during a drag the card's place is held by a
    // placeholder, and the layout handles the pointer.
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, second.bottom() - 2));
    EXPECT_EQ(layout->dragIndex(), -1);
    EXPECT_TRUE(controller->updated());
    settle();
    // Checks that no placeholder can be seen, not that none exists, so a widget still waiting to
    // be deleted does no harm.
    for (QWidget* w : layout->findChildren<QWidget*>("ugcDragPlaceholder")) EXPECT_FALSE(w->isVisibleTo(layout));

    // A press that moves away before the long press ends starts no drag.
    QTest::mousePress(layout->card(0), Qt::LeftButton, {}, QPoint(20, 10));
    // A move of 60 px sideways takes the press for something other than a hold, so the full
    // waiting time afterwards must not start a drag.
    QTest::mouseMove(layout->card(0), QPoint(80, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    EXPECT_EQ(layout->dragIndex(), -1);
    delete layout;
}

TEST_F(CardEditing, TheDragImageIsTheCardInAHighlightedFrameUnderAGrabbingHand)
{
    auto* layout = twoFullWidthMemos();
    QWidget* first = layout->card(0);
    ASSERT_NE(first, nullptr);
    const int width = first->width();
    // Starts the drag directly, with the grab point as the press would give it, so that no clock
    // time has passed when the frame is first looked at.
    layout->startDrag(0, QPoint(20, 10));
    auto* image = layout->findChild<QWidget*>("ugcDragImage");
    ASSERT_NE(image, nullptr);
    auto* frame = Tallik::Widgets::childOf<Tallik::Contacts::ContactCardItemContainer>(image);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->highlighted());
    // The frame changes from the card's to the moved card's: its border fades in over 250 ms.
    using Frame = Tallik::Contacts::ContactCardItemContainer;
    EXPECT_EQ(frame->borderLevel(), 0.0);
    clock().advance(Frame::kChangeMs / 2);
    EXPECT_GT(frame->borderLevel(), 0.0);
    EXPECT_LT(frame->borderLevel(), 1.0);
    // Half the fade plus a whole one is one and a half times its length, so it has surely ended
    // and the level can be compared exactly.
    clock().advance(Frame::kChangeMs);
    EXPECT_EQ(frame->borderLevel(), 1.0);
    EXPECT_NE(image->findChild<QLabel*>("ugcMemo"), nullptr) << "the card drawn anew, not a picture of it";
    EXPECT_EQ(image->width(), width);
    // The image lies under the pointer. If it took mouse events, the moves and the release would
    // end there and not reach the layout that runs the drag.
    EXPECT_TRUE(image->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(layout->cursor().shape(), Qt::ClosedHandCursor);
    grab(*layout, "ugc-layout-drag-image");
    layout->endDrag();
    // Looked up without letting events run first, so the image has to be gone from the layout as
    // soon as endDrag() returns.
    EXPECT_EQ(layout->findChild<QWidget*>("ugcDragImage"), nullptr);
    EXPECT_NE(layout->cursor().shape(), Qt::ClosedHandCursor);
    delete layout;
}

TEST_F(CardEditing, TheMoreButtonShowsWhileThePointerIsOverACardAndOpensItsMenu)
{
    pull(R"({"type":"memo","alignment":"full_width","memo":"a"})");
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 300);
    layout->show();
    settle();
    QWidget* card = layout->card(0);
    auto* more = card->findChild<QWidget*>("ugcMore");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible());
    // Sent by hand, because showing a window in a test does not put a real pointer over the card.
    // sendEvent() delivers at once, so the button can be checked on the next line.
    QEnterEvent enter(QPointF(20, 10), QPointF(20, 10), QPointF(20, 10));
    QApplication::sendEvent(card, &enter);
    ASSERT_TRUE(more->isVisible());
    // QRect's right edge is the last column inside it, left + width - 1, hence the extra 1. The
    // same convention explains the + 1 when the menu's right edge is compared below.
    EXPECT_EQ(more->geometry().topRight(), QPoint(card->width() - UserGeneratedContentLayout::kMoreRight - 1, 0));
    clickOn(more);
    ASSERT_FALSE(layer().items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr) << "the card's menu";
    turn();
    settle();
    // Under the button, right edges aligned.
    const QPoint corner = more->mapToGlobal(QPoint(more->width(), more->height()));
    const QRect placed(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_EQ(placed.right() + 1, corner.x());
    EXPECT_EQ(placed.top(), corner.y());
    grab(*menu->window(), "ugc-card-more-menu");
    // The button goes with the pointer, so leaving the card has to hide it even though its menu
    // was opened.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    EXPECT_FALSE(more->isVisible());
    delete layout;
}

TEST_F(CardEditing, ASecondaryClickOrALongPressOnACardsTextActsOnTheCard)
{
    auto* layout = twoFullWidthMemos();
    auto* text = layout->card(0)->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(text, nullptr);
    // The text's own Copy menu would take the click: the card's menu opens.
    QTest::mouseClick(text, Qt::RightButton, {}, text->rect().center());
    ASSERT_FALSE(layer().items().empty());
    EXPECT_NE(dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget()), nullptr)
        << "the card's menu";
    // The menu must go before the second half, or it would still lie over the cards when the text
    // is pressed.
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    // A press held on the text drags the card.
    QTest::mousePress(text, Qt::LeftButton, {}, text->rect().center());
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    EXPECT_EQ(layout->dragIndex(), 0);
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, 10));
    delete layout;
}

TEST_F(CardEditing, AChangedListMovesTheCardsToTheirNewPlacesOverAQuarterSecond)
{
    auto* layout = twoFullWidthMemos();
    // The two places are noted while the cards stand still; they are the start and the end of both
    // slides below.
    const int top = layout->card(0)->y(), second = layout->card(1)->y();
    ASSERT_LT(top, second);
    // The list changes at once, so card(0) is b from here on, while its widget still stands at the
    // lower place and has to travel up.
    controller->moveUserGeneratedContent(1, 0);
    EXPECT_EQ(layout->card(0)->y(), second) << "b starts where it stood";
    clock().advance(UserGeneratedContentLayout::kReflowMs / 2);
    EXPECT_GT(layout->card(0)->y(), top);
    EXPECT_LT(layout->card(0)->y(), second);
    // Together with the half before it this is one and a half times the duration, so both cards
    // have arrived.
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    EXPECT_EQ(layout->card(0)->y(), top);
    EXPECT_EQ(layout->card(1)->y(), second);
    delete layout;

    EXPECT_DOUBLE_EQ(UserGeneratedContentLayout::ease(0), 0);
    EXPECT_DOUBLE_EQ(UserGeneratedContentLayout::ease(1), 1);
    // The curve is symmetric about its middle. At a quarter of the time a straight line would have
    // covered 0.25 of the way; staying under 0.2 shows the slow start.
    EXPECT_NEAR(UserGeneratedContentLayout::ease(0.5), 0.5, 1e-6);
    EXPECT_LT(UserGeneratedContentLayout::ease(0.25), 0.2) << "slow at the start";
}

// A card still shown as it was keeps its place's widgets through a change of the list and of the
// width: the pointer's hover (its "more" button) stays, and a long press under way drags the card
// it began on, wherever that card stands by then. Another width makes the view inside anew.
TEST_F(CardEditing, ACardKeepsItsHoverAndAPressThroughAListAndAWidthChange)
{
    auto* layout = threeFullWidthMemos();
    QWidget* b = layout->card(1);
    QWidget* c = layout->card(2);
    QEnterEvent enter(QPointF(20, 10), QPointF(20, 10), QPointF(20, 10));
    QApplication::sendEvent(b, &enter);
    // Tells whether the card's "more" button can be seen, and answers false for a missing card or
    // a card without the button, so a failure shows up as a plain false and not as a crash.
    auto shows = [&](QWidget* card) {
        auto* more = card ? card->findChild<QWidget*>("ugcMore") : nullptr;
        return more && more->isVisible();
    };
    ASSERT_TRUE(shows(b));
    auto* memoOfB = b->findChild<QLabel*>("ugcMemo");
    // Starts a long press on c, at index 2, and leaves it unfinished. Everything up to the clock's
    // advance near the end happens while this press is held.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(20, 10));
    controller->deleteUserGeneratedContent(0); // "a" goes
    settle();
    // Deferred deletions are flushed by name so that widgets which were let go are really
    // destroyed. The pointers compared below then belong to widgets that survived and not to
    // leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(layout->cardCount(), 2);
    EXPECT_EQ(layout->card(0), b) << "b keeps its place's widgets";
    EXPECT_EQ(layout->card(1), c);
    EXPECT_TRUE(shows(layout->card(0))) << "and the hover";
    EXPECT_EQ(layout->card(0)->findChild<QLabel*>("ugcMemo"), memoOfB) << "and its view";

    // Changes the width from 450 to 520 at the same height. The frame b and its button must
    // survive and follow the new right edge, while the memo label inside is merely required to
    // exist.
    layout->resize(520, 600);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(layout->card(0), b);
    EXPECT_TRUE(shows(layout->card(0)));
    EXPECT_EQ(layout->card(0)->width(), 520);
    EXPECT_EQ(layout->card(0)->findChild<QWidget*>("ugcMore")->geometry().topRight(),
              QPoint(520 - UserGeneratedContentLayout::kMoreRight - 1, 0));
    EXPECT_NE(layout->card(0)->findChild<QLabel*>("ugcMemo"), nullptr);
    grab(*layout, "ugc-layout-kept-hover");

    // The press began at index 2, and with "a" deleted its card now stands at index 1. A press
    // remembered by index would pick the wrong card or none, so it has to follow the card.
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    EXPECT_EQ(layout->dragIndex(), 1) << "c, second now, is dragged";
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, 10));
    delete layout;
}

TEST_F(CardEditing, AWidthChangeDuringAReflowPlacesTheCardsAtOnce)
{
    auto* layout = twoFullWidthMemos();
    const int top = layout->card(0)->y(), second = layout->card(1)->y();
    controller->moveUserGeneratedContent(1, 0);
    clock().advance(UserGeneratedContentLayout::kReflowMs / 2);
    ASSERT_GT(layout->card(0)->y(), top) << "b is on its way";
    // No clock time passes between this resize and the checks, so the slide has to be cut short by
    // the resize itself. The new height is the same and a short memo keeps its height at 500 px,
    // so the two places stay where they were.
    layout->resize(500, 400);
    EXPECT_EQ(layout->card(0)->y(), top);
    EXPECT_EQ(layout->card(1)->y(), second);
    EXPECT_EQ(layout->card(0)->width(), 500);
    delete layout;
}

TEST_F(CardEditing, ACardDraggedOverOthersWhileTheyReflowMovesOnlyOnceTheyStand)
{
    auto* layout = threeFullWidthMemos();
    QTest::mousePress(layout->card(0), Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    ASSERT_EQ(layout->dragIndex(), 0);
    // Takes the card from index 0 to 1 and so starts a reflow, in which b slides up to the free
    // place.
    layout->dragTo(QPoint(20, layout->card(1)->geometry().bottom() - 2));
    ASSERT_EQ(memos(), "bac");
    // The third card takes no part in that reflow, so its place is already final and the pointer
    // is truly over it. The move is held back because other cards are still sliding, which keeps a
    // card from changing places again and again over moving targets.
    const QRect last = layout->card(2)->geometry();
    layout->dragTo(QPoint(20, last.bottom() - 2));
    EXPECT_EQ(memos(), "bac") << "no target while the cards reflow";
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    // The target is looked for when the pointer moves, so the drag has to be continued after the
    // reflow. The order runs from "abc" over "bac" to "bca".
    layout->dragTo(QPoint(20, layout->card(2)->geometry().bottom() - 1));
    EXPECT_EQ(memos(), "bca");
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, 10));
    delete layout;
}

TEST_F(CardEditing, PreviewCardsTakeNoPointerInputAndReadOnlyOnesDo)
{
    // Runs the same card through both modes, each with its own controller and layout, so the
    // access mode is the one thing that differs.
    for (auto mode : {UserGeneratedContentAccessMode::readOnly, UserGeneratedContentAccessMode::preview}) {
        auto shown = std::make_shared<UserGeneratedContentController>(ctx(), mode, owner);
        // Noted so that the test can tell whether the pull sent a request. Answering without one
        // would answer the first mode's request a second time.
        const size_t before = http().sent.size();
        shown->pullContents(1); // the second mode's pull is served from the store's cache
        if (http().sent.size() > before)
            http().sent.back()->answer(
                200, R"({"external_configuration":{"configuration":{"contents":[{"type":"memo","memo":"a"}]}}})");
        settle();
        auto* layout = new UserGeneratedContentLayout(ctx(), shown, context, root());
        layout->setGeometry(0, 0, 450, 300);
        layout->show();
        settle();
        QWidget* frame = layout->card(0);
        ASSERT_NE(frame, nullptr);
        auto* text = frame->findChild<QLabel*>("ugcMemo");
        ASSERT_NE(text, nullptr);
        // The label may be nested deeper in the card, so its centre is mapped to the card's
        // coordinates, which are the ones childAt() expects.
        const QPoint at = text->mapTo(frame, text->rect().center());
        // childAt() passes over hidden children and those transparent to mouse events, so null
        // means that a click at the visible text would find no child to take it.
        if (mode == UserGeneratedContentAccessMode::preview)
            EXPECT_EQ(frame->childAt(at), nullptr);
        else
            EXPECT_NE(frame->childAt(at), nullptr);
        delete layout;
    }
}

TEST_F(CardEditing, ADroppedCardSlidesIntoItsPlaceAndTheHeightFollowsTheReflow)
{
    auto* layout = twoFullWidthMemos();
    QTest::mousePress(layout->card(0), Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    ASSERT_EQ(layout->dragIndex(), 0);
    // The image's top left is the pointer less the grab offset: (200 - 20, 30 - 10) = (180, 20).
    // That is not far enough down to pass the second card, so the order stays and the card slides
    // back to (0, 0).
    layout->dragTo(QPoint(200, 30)); // still over its own place
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(200, 30));
    ASSERT_EQ(layout->dragIndex(), -1);
    EXPECT_EQ(layout->card(0)->pos(), QPoint(180, 20)) << "from where the image was dropped";
    clock().advance(UserGeneratedContentLayout::kReflowMs / 2);
    EXPECT_GT(layout->card(0)->x(), 0);
    EXPECT_LT(layout->card(0)->x(), 180);
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    EXPECT_EQ(layout->card(0)->pos(), QPoint(0, 0));

    // Taken once the slide is over, so it is the resting height for two cards and not a value in
    // between.
    const int two = layout->heightForWidth(450);
    // The reported height is animated with the cards: it starts at the old value and shrinks to
    // that of one card. A container that follows it therefore does not jump while the cards still
    // move.
    controller->deleteUserGeneratedContent(1);
    EXPECT_EQ(layout->heightForWidth(450), two) << "the height starts where it was";
    clock().advance(UserGeneratedContentLayout::kReflowMs / 2);
    const int halfway = layout->heightForWidth(450);
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    const int one = layout->heightForWidth(450);
    EXPECT_LT(one, two);
    EXPECT_GT(halfway, one);
    EXPECT_LT(halfway, two);
    delete layout;
}

// Until a dropped card stands in its place again the drag is not over: the card keeps the moved
// card's frame, and no other card shows its "more" button, opens its menu or starts a drag.
TEST_F(CardEditing, WhileADroppedCardSlidesBackItStaysTheDraggedOne)
{
    using Frame = Tallik::Contacts::ContactCardItemContainer;
    auto* layout = twoFullWidthMemos();
    QTest::mousePress(layout->card(0), Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    ASSERT_EQ(layout->dragIndex(), 0);
    // During the drag index 0 is held by a placeholder widget, and after the drop by a card frame
    // again, so card(0) is fetched anew at each stage.
    EXPECT_NE(dynamic_cast<UserGeneratedContentDraggablePlaceholder*>(layout->card(0)), nullptr) << "its place";
    EXPECT_EQ(layout->card(1)->findChild<QWidget*>("ugcMore"), nullptr) << "no \"more\" while a drag runs";
    layout->dragTo(QPoint(200, 30));
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(200, 30));
    ASSERT_EQ(layout->card(0)->pos(), QPoint(180, 20)) << "sliding back";
    EXPECT_TRUE(layout->dragRuns());
    auto* sliding = dynamic_cast<Frame*>(layout->card(0));
    ASSERT_NE(sliding, nullptr);
    EXPECT_TRUE(sliding->highlighted());
    // No clock time has passed since the drag began, so a frame that had to fade in would still be
    // at 0. The sliding card takes the full border over at once.
    EXPECT_EQ(sliding->borderLevel(), 1.0);
    grab(*layout, "ugc-layout-slide-back");
    EXPECT_EQ(layout->card(1)->findChild<QWidget*>("ugcMore"), nullptr);
    QTest::mouseClick(layout->card(1), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_TRUE(layer().items().empty()) << "no menu while the card slides back";
    // Pressed during the slide and held until after it, so that the waiting time further down can
    // show that this press was ignored and not just postponed. The direct startDrag() checks the
    // same rule without the press.
    QTest::mousePress(layout->card(1), Qt::LeftButton, {}, QPoint(20, 10));
    layout->startDrag(1, QPoint(20, 10));
    EXPECT_EQ(layout->dragIndex(), -1) << "no second drag";

    // The drag ends with the slide and not with the release of the button, so dragRuns() turns
    // false only here, while the drag index was already -1.
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    EXPECT_EQ(layout->card(0)->pos(), QPoint(0, 0));
    EXPECT_FALSE(layout->dragRuns());
    auto* landed = dynamic_cast<Frame*>(layout->card(0));
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(landed->highlighted());
    EXPECT_GT(landed->borderLevel(), 0.0) << "the frame fades back to the card's own";
    // Serves two checks: it is long enough for the 250 ms fade to end, and it is the full time of
    // a long press, so a press that still counted would have started a drag by now.
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    EXPECT_EQ(landed->borderLevel(), 0.0);
    EXPECT_EQ(layout->dragIndex(), -1) << "a press made during the slide starts no drag after it";
    // Ends the ignored press, after which the cards behave normally again: the "more" button is
    // back and a new drag can start.
    QTest::mouseRelease(layout->card(1), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_NE(layout->card(1)->findChild<QWidget*>("ugcMore"), nullptr);
    layout->startDrag(1, QPoint(20, 10));
    EXPECT_EQ(layout->dragIndex(), 1);
    layout->endDrag();
    delete layout;
}

TEST_F(CardEditing, DraggingPastTheScrollAreasEdgeScrollsItUntilTheImageIsBackInside)
{
    std::string cards;
    // Eight memos, a to h. Together they are higher than the 200 px area, so there is something to
    // scroll.
    for (char c = 'a'; c < 'i'; ++c)
        cards +=
            std::string(cards.empty() ? "" : ",") + R"({"type":"memo","alignment":"full_width","memo":")" + c + R"("})";
    pull(cards);
    auto* area = new QScrollArea(root());
    area->setGeometry(0, 0, 450, 200);
    area->setWidgetResizable(true);
    // Made without a parent because setWidget() makes the scroll area its owner. Deleting the area
    // at the end deletes the layout too.
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context);
    area->setWidget(layout);
    area->show();
    settle();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::mousePress(layout->card(0), Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    ASSERT_EQ(layout->dragIndex(), 0);
    // With the grab offset of 10 the image's top is at y 180, so any card higher than 20 px
    // reaches beyond the area's 200 px. Nothing scrolls at once; the first step comes when the
    // scroll interval has passed.
    layout->dragTo(QPoint(20, 190)); // the image reaches past the lower edge
    EXPECT_EQ(bar->value(), 0);
    clock().advance(UserGeneratedContentLayout::kAutoScrollMs);
    const int first = bar->value();
    EXPECT_GT(first, 0);
    // Ten more intervals without a single pointer move. Scrolling goes on by itself, and the
    // dragged card changes its place although the test has not called dragTo() again.
    clock().advance(UserGeneratedContentLayout::kAutoScrollMs * 10);
    EXPECT_GT(bar->value(), first);
    EXPECT_GT(layout->dragIndex(), 0) << "the card moves over the cards that scroll under the pointer";
    grab(*area, "ugc-layout-autoscroll");

    // dragTo() takes the layout's coordinates, in which the visible part starts at the scroll
    // bar's value. Adding 40 puts the pointer 40 px below the visible top and the image's top 30
    // px below it, so neither edge is passed.
    layout->dragTo(QPoint(20, bar->value() + 40)); // the image inside the visible part again
    const int stopped = bar->value();
    clock().advance(UserGeneratedContentLayout::kAutoScrollMs * 5);
    EXPECT_EQ(bar->value(), stopped);
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, bar->value() + 40));
    EXPECT_EQ(layout->dragIndex(), -1);
    delete area;
}

// "Pay me" while the payment account takes no charges opens the connect-bank dialog instead of the
// card's editor; when the dialog goes the chooser ends with no card.
TEST_F(CardEditing, PayMeWithoutChargesOpensTheConnectBankDialogAndMakesNoCard)
{
    // An empty list is enough, as this test is about whether a card gets made at all.
    pull("");
    bool created = false;
    UGCAddContentButton::create(context, "Pay me", A::fullWidth, [&](UserGeneratedContent::Ptr) { created = true; });
    // Choosing "Pay me" first asks for the account's status, so the request is there once the
    // events have run, and what opens depends on its answer.
    settle();
    ASSERT_FALSE(http().sent.empty());
    ASSERT_TRUE(http().sent.back()->request.url.contains("stripe/connect/account_status"));
    http().sent.back()->answer(200, R"({"retcode":0,"status":"not_connected","active":false})");
    settle();
    Tallik::Wallet::ConnectBankDialog* dialog = nullptr;
    // The overlay can hold other items as well, so the dialog is found by its type and not by its
    // position.
    for (const auto& item : ctx().single<Tallik::Widgets::OverlayLayer>().items())
        if (auto* d = dynamic_cast<Tallik::Wallet::ConnectBankDialog*>(item->widget())) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stack().pages().size(), 1u) << "no editor opened";
    // Closing the dialog ends the choice without a result. The callback must stay silent, since a
    // call would add a card that can take no payment.
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), dialog);
    settle();
    EXPECT_FALSE(created);
    EXPECT_EQ(stack().pages().size(), 1u);
}

TEST_F(CardEditing, AnExpandedListAndAPagerComeBackAsTheyWereAfterADrag)
{
    std::string docs, pictures;
    // Builds four documents, d0 to d3, with names from doc0.pdf to doc3.pdf, and below three
    // pictures, p0 to p2. The comma goes before every element but the first.
    for (int i = 0; i < 4; ++i)
        docs += std::string(i ? "," : "") + R"({"id":"d)" + std::to_string(i) + R"(","url":"https://files.test/d)" +
                std::to_string(i) + R"(","name":"doc)" + std::to_string(i) + R"(.pdf"})";
    for (int i = 0; i < 3; ++i)
        pictures += std::string(i ? "," : "") + R"({"id":"p)" + std::to_string(i) + R"(","url":"https://files.test/p)" +
                    std::to_string(i) + R"(.png"})";
    // Gives the cards their indexes: the documents fill the first row as card 0, and the pictures
    // and the memo share the next one as cards 1 and 2.
    pull(R"({"type":"documents","alignment":"full_width","document_files":[)" + docs + "]}," +
         R"({"type":"pictures","alignment":"half_width","display_stacked":true,"picture_files":[)" + pictures + "]}," +
         R"({"type":"memo","alignment":"half_width","memo":"m"})");
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 800);
    layout->show();
    settle();
    // Counts the visible rows, since rows that are hidden or about to go can still be found as
    // children. Each true adds 1.
    auto rows = [layout] {
        int n = 0;
        for (QWidget* w : layout->card(0)->findChildren<QWidget*>("ugcDocumentItem")) n += w->isVisibleTo(layout);
        return n;
    };
    // Searched again at every use because the views are built anew around a drag, which would
    // leave a kept pointer dangling.
    auto pager = [layout]() -> UserGeneratedContentPageView* {
        for (QWidget* w : layout->card(1)->findChildren<QWidget*>("ugcPageView"))
            if (w->isVisibleTo(layout)) return dynamic_cast<UserGeneratedContentPageView*>(w);
        return nullptr;
    };
    // A collapsed list shows three of its four documents, so the expanded state can be told by the
    // count alone.
    ASSERT_EQ(rows(), 3);
    QWidget* more = layout->card(0)->findChild<QWidget*>("ugcExpand");
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    ASSERT_EQ(rows(), 4) << "expanded";
    ASSERT_NE(pager(), nullptr);
    // Goes to the last of the three pages, so that a pager starting over at page 0 after the drag
    // is easy to tell from one that kept its place.
    pager()->animateTo(2);
    clock().advance(UserGeneratedContentPageView::kAnimationMs);
    ASSERT_EQ(UGCPageListenerBuilder::roundedPage(pager()->controller()), 2);

    // The memo is dragged, not one of the two cards under test: their views change because a drag
    // runs, not because they are moved.
    QTest::mousePress(layout->card(2), Qt::LeftButton, {}, QPoint(20, 10));
    clock().advance(UserGeneratedContentLayout::kLongPressMs);
    ASSERT_EQ(layout->dragIndex(), 2);
    EXPECT_EQ(rows(), 3) << "collapsed while the drag runs";
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(20, 10));
    settle();
    // The rows above it shrank, so its place moved up: it slides there, and the drag ends then.
    EXPECT_TRUE(layout->dragRuns());
    EXPECT_EQ(rows(), 3) << "collapsed while the card slides back";
    clock().advance(UserGeneratedContentLayout::kReflowMs);
    settle();
    EXPECT_FALSE(layout->dragRuns());
    EXPECT_EQ(rows(), 4) << "expanded again once the drag ended";
    ASSERT_NE(pager(), nullptr);
    EXPECT_EQ(UGCPageListenerBuilder::roundedPage(pager()->controller()), 2) << "the page it showed";
    delete layout;
}

// A new width builds the cards' views anew: a pager in the middle of a step opens where the old
// one stood and finishes the step.
TEST_F(CardEditing, APagerStepUnderWayGoesOnAcrossANewWidth)
{
    std::string pictures;
    for (int i = 0; i < 3; ++i)
        pictures += std::string(i ? "," : "") + R"({"id":"p)" + std::to_string(i) + R"(","url":"https://files.test/p)" +
                    std::to_string(i) + R"(.png"})";
    pull(R"({"type":"pictures","alignment":"half_width","display_stacked":true,"picture_files":[)" + pictures + "]}");
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 400);
    layout->show();
    settle();
    auto pager = [layout]() -> UserGeneratedContentPageView* {
        for (QWidget* w : layout->card(0)->findChildren<QWidget*>("ugcPageView"))
            if (w->isVisibleTo(layout)) return dynamic_cast<UserGeneratedContentPageView*>(w);
        return nullptr;
    };
    ASSERT_NE(pager(), nullptr);
    // A QPointer becomes null when its widget is deleted, so a new view that happens to get the
    // old one's address is not mistaken for it.
    QPointer<UserGeneratedContentPageView> before = pager();
    pager()->animateTo(2);
    // Stops part of the way from page 0 to page 2. The two checks below make sure that the pager
    // is well under way but not near its end, so continuing, restarting and jumping to the target
    // all give different results.
    clock().advance(100);
    const double at = pager()->controller().page().value_or(0);
    ASSERT_GT(at, 0.5);
    ASSERT_LT(at, 1.5);
    layout->resize(350, 400);
    settle();
    ASSERT_NE(pager(), nullptr);
    ASSERT_NE(pager(), before.data()) << "the view was made anew for the new width";
    // The fallback of -1 can never equal the value noted above, so a pager without a page fails
    // here and does not match by chance.
    EXPECT_DOUBLE_EQ(pager()->controller().page().value_or(-1), at) << "it opens where the old one stood";
    // Only the rest of the step is left, so one full animation time is enough to finish it. The
    // target is then cleared, which shows that the step has ended and is not still pending.
    clock().advance(UserGeneratedContentPageView::kAnimationMs);
    EXPECT_EQ(pager()->controller().page(), 2.0) << "and finishes the step";
    EXPECT_FALSE(pager()->animationTarget());
    grab(*layout, "ugc-layout-pager-step-kept");
    delete layout;
}

// The cards are built for the layout's width: a half-width pictures card, one tile high, is as
// high as its slot is wide, also after the layout got its width.
TEST_F(CardEditing, AHalfWidthPagedCardIsOneTileHighAtTheLayoutsWidth)
{
    pull(R"({"type":"pictures","alignment":"half_width","caption":"Shop","picture_files":[)"
         R"({"id":"a","url":"https://files.test/a"},{"id":"b","url":"https://files.test/b"}]})");
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 400);
    layout->show();
    turn();
    grab(*layout, "ugc-layout-half-pictures");
    // Two half-width slots and the 10 px between them fill the row: (450 - 10) / 2 = 220. The same
    // sum at the later width of 350 gives (350 - 10) / 2 = 170.
    EXPECT_EQ(layout->card(0)->width(), 220);
    EXPECT_EQ(layout->card(0)->height(), 220);
    // The height has to follow the slot. A card that kept its view from the first width would
    // still be 220 high beside a width of 170.
    layout->resize(350, 400);
    turn();
    EXPECT_EQ(layout->card(0)->width(), 170);
    EXPECT_EQ(layout->card(0)->height(), 170);
    delete layout;
}

// A half-width slot is square: a memo and a documents card beside it fill theirs however little
// they hold, so the pair stands as one row of two equal squares.
TEST_F(CardEditing, HalfWidthCardsWithLittleInThemFillTheirSquareSlots)
{
    // A two-word memo and a single file: the natural height of either is far from its slot's, so
    // equal heights can come only from the slots.
    pull(R"({"type":"memo","alignment":"half_width","memo":"short memo"},)"
         R"({"type":"documents","alignment":"half_width","caption":"Files","document_files":[)"
         R"({"id":"a","url":"https://files.test/a","name":"a.pdf"}]})");
    UserGeneratedContentLayout* layout = shownLayout();
    turn();
    grab(*layout, "ugc-layout-half-pair");
    // Asserted first, as the height checks mean a square only if the slot is 220 wide.
    ASSERT_EQ(layout->card(0)->width(), 220);
    EXPECT_EQ(layout->card(0)->height(), 220);
    EXPECT_EQ(layout->card(1)->height(), 220);
    delete layout;
}
