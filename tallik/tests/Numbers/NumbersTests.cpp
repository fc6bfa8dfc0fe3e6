/*
 * Tests the phone number pages, dialogs and panels against a fake native core. The fixture's rows
 * are what the number manager reads, so a test edits rows and then either fires the manager's
 * change callback or builds the widget again. Clicks are checked by the arguments or the count of
 * the recorded tkd_zaz_pnm_saveNumberInfo call, or by the page's selection. Many tests check
 * widget identity through QPointer: a report may update a view in place or replace it, and
 * replaced widgets disappear only after posted DeferredDelete events are delivered.
 */
#include "CallFlow/FlowPeople.h"
#include "TKD/ManualScheduler.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKDFake/Core.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Controls/ComboBoxList.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/InkButton.h"
#include "Tallik/Numbers/PNMAddOttNumberPage.h"
#include "Tallik/Numbers/PNMAssignNumberPage.h"
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Numbers/PNMSelection.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Numbers/PNMDialog.h"
#include "Tallik/Numbers/PhoneContainer.h"
#include "Tallik/Numbers/PhoneNumberWidget.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "UiSupport/UiFixture.h"
#include "TestSupport/TestPaths.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include <functional>
#include <string>
#include <tuple>

using namespace Tallik::Numbers;
using TKD::Zaz::ZazPhoneNumberManager;
using TKD::Zaz::ZazPNMNumber;

namespace {

// The first child of w that is a T (the kit's widgets have no meta-object of their own).
template <class T>
T* firstOf(QWidget& w)
{
    // findChildren() searches the whole subtree but leaves out w itself, so a caller whose root
    // may be the T has to test the root separately.
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
// Looks for an AssetIcon below w whose asset path equals the given one exactly; w itself is not
// considered.
bool hasIcon(QWidget& w, const QString& asset)
{
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* i = dynamic_cast<Tallik::Widgets::AssetIcon*>(c); i && i->asset() == asset) return true;
    return false;
}

// Builds a number by hand, without going through the manager. The defaults describe an unassigned
// (owner 0), active (status 1), unnamed number; tests pass status 0 for a released one.
ZazPNMNumber number(uint64_t id, const char* text, uint64_t owner = 0, uint32_t status = 1, const char* name = "")
{
    ZazPNMNumber n;
    n.id = id;
    n.number = text;
    n.owner = owner;
    n.status = status;
    n.type = 2;
    n.name = name;
    return n;
}

// Fixture whose native number functions answer from plain members. The handlers capture this and
// read the members at call time, so changing rows, slots or failed during a test alters the next
// answer without registering anything again.
class NumbersTest : public UiSupport::UiFixture {
protected:
    // One number as the native side reports it. State 1 is an active number and state 0 a recently
    // deleted one, for which secondsLeft is filled in; owner 0 means unassigned.
    struct Row {
        uint64_t id;
        std::string number, name;
        uint64_t owner;
        uint32_t type, state, secondsLeft;
    };
    void SetUp() override
    {
        UiFixture::SetUp();
        auto& f = TKDFake::Core::instance();
        // decltype gives the handler the exact signature of the native function, so a changed C
        // declaration shows up when the tests are compiled.
        f.on<decltype(&::tkd_zaz_pnm_size)>("tkd_zaz_pnm_size", [this](void*) { return uint32_t(rows.size()); });
        f.on<decltype(&::tkd_zaz_pnm_number)>("tkd_zaz_pnm_number", [this](void*, uint32_t i) {
            tkd_zaz_PNMNumber n{};
            // An index past the end returns the zeroed record instead of reading outside rows.
            if (i >= rows.size()) return n;
            const Row& r = rows[i];
            n.id = r.id;
            // Mind the names: the native field number receives the row's name, and international
            // receives the number's text. Both are views into the strings held by rows, not
            // copies, so a record must not be used after its row has been changed or removed.
            n.number = {r.name.data(), int32_t(r.name.size()), 0};
            n.international = {r.number.data(), int32_t(r.number.size()), 0};
            n.value65 = r.owner;
            n.type = r.type;
            n.state = r.state;
            n.value29 = r.secondsLeft;
            return n;
        });
        f.on<decltype(&::tkd_zaz_pnm_slotsCount)>("tkd_zaz_pnm_slotsCount", [this](void*) { return slots; });
        f.on<decltype(&::tkd_zaz_pnm_failedRequest)>("tkd_zaz_pnm_failedRequest", [this](void*) { return failed; });
        // The manager is made after the handlers are registered, so whatever it reads while
        // starting comes from them. The int native only lends its address as a handle.
        pnm = std::make_unique<ZazPhoneNumberManager>(ctx(), TKDFake::Handle{&native});
    }
    void TearDown() override
    {
        // The manager was built on the fixture's context, so it goes before the base class takes
        // its parts down.
        pnm.reset();
        UiFixture::TearDown();
    }
    static bool has(QWidget& w, const QString& text)
    {
        // Pending events are handled first, so labels that are created or changed by queued work
        // are seen. The text has to match in full.
        QCoreApplication::processEvents();
        for (auto* l : w.findChildren<QLabel*>())
            if (l->text() == text) return true;
        return false;
    }

    // The manager made again, its link kept in pnmLink.
    void linkManager()
    {
        // The hook must be in place before the manager is constructed, or its link would not be
        // recorded. The struct is copied, so pnmLink stays usable after the call. Tests that fire
        // pnmLink.onChanged() need this method first.
        TKD_FAKE_ON(tkd_zaz_pnm_setLink, [this](void*, const tkd_zaz_PNMLink* l) { pnmLink = *l; });
        // The new manager is constructed before the assignment destroys the old one, so pnmLink is
        // filled while both exist.
        pnm = std::make_unique<ZazPhoneNumberManager>(ctx(), TKDFake::Handle{&native});
    }
    // A press on view held while the manager reports a change that leaves what it shows, then let
    // go: the view stays and the press does its work, which effect counts (by default the saves).
    // The manager's pending request as pending says (1: a request is out).
    static void answerPending(int32_t& pending)
    {
        // pending is captured by reference: later changes by the test take effect at once, and the
        // variable has to live as long as the handler can be called.
        TKDFake::Core::instance().on<decltype(&::tkd_zaz_pnm_isHavePendingRequest)>(
            "tkd_zaz_pnm_isHavePendingRequest", [&pending](void*) { return pending; });
    }
    // Sets the manager's pending request (answerPending's) to now, reports the change and hands back
    // the veil over w, none when there is none.
    Tallik::Widgets::Veil* reportPending(QWidget& w, int32_t& pending, int32_t now)
    {
        // The value is set before the callback fires, because whoever handles the report asks for
        // the pending state then.
        pending = now;
        pnmLink.onChanged();
        // A removed veil may still be waiting for deleteLater(), which processEvents() alone does
        // not carry out here. Delivering the deletions first keeps the search from finding a veil
        // that is on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return firstOf<Tallik::Widgets::Veil>(w);
    }
    // Presses, fires a report, then releases. A view that was rebuilt in between would lose the
    // release, so this tells an update in place from a rebuild. The manager's link has to be
    // recorded first, by linkManager().
    void pressAcrossAReport(QPointer<QWidget> view, std::function<size_t()> effect = nullptr)
    {
        if (!effect) effect = [] { return TKDFake::Core::instance().count("tkd_zaz_pnm_saveNumberInfo"); };
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with its next statement.
        ASSERT_TRUE(view);
        ASSERT_TRUE(pnmLink.onChanged);
        // The point is taken before the report, so press and release hit the same spot even if the
        // report changes the layout.
        const QPoint at = view->rect().center();
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        pnmLink.onChanged();
        // Carries out queued deletions now. If the report replaced the view, the QPointer turns
        // null and the next line stops before a release is sent to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(view) << "the view stays";
        // Counted after the press and the report, so the one extra effect expected below can come
        // from the release only.
        const size_t before = effect();
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        EXPECT_EQ(effect(), before + 1) << "the press went through";
    }

    // User 77 named by o.name in a signed-in window; the users list's link lands in o.link.
    struct OwnerUser {
        // The recorded link lets a test report a user change through onUserChanged with the link's
        // own refId.
        tkd_zaz_UsersListLink link{};
        // The address of this int stands for the native user; its value is not used.
        int handle = 0;
        std::string name = "Ann Lee";
        std::string avatar;
    };
    // Signs in through people and makes user 77 known to the users list. The handlers keep a
    // reference to o, so o must outlive them. To rename the user, a test changes o.name and then
    // fires o.link.onUserChanged.
    void signInWithOwner(CallFlowSupport::FlowPeople& people, OwnerUser& o)
    {
        // Registered before install(), because the users list comes up during the sign-in and its
        // link would otherwise be lost.
        TKD_FAKE_ON(tkd_zaz_ul_setLink, [&o](void*, const tkd_zaz_UsersListLink* l) { o.link = *l; });
        people.install(ctx());
        // The signed-in client made its own number manager: the page reads the fixture's again.
        pnm = std::make_unique<ZazPhoneNumberManager>(ctx(), TKDFake::Handle{&native});
        // Only id 77 is found; another id gives null, as for an unknown user.
        TKD_FAKE_ON(tkd_zaz_ul_findUser, [&o](void*, uint64_t id) -> void* { return id == 77 ? &o.handle : nullptr; });
        TKD_FAKE_ON(tkd_zaz_user_info, [&o](void* u) {
            tkd_zaz_UserInfo i{};
            // A user other than the owner gets an empty record, which lets a test report a change
            // of somebody the page does not show.
            if (u == &o.handle) {
                i.uid = 77;
                i.name = TKDFake::Core::instance().make<TKDFake::Other>().view(o.name);
                i.avatar = TKDFake::Core::instance().make<TKDFake::Other>().view(o.avatar);
            }
            return i;
        });
    }

    // Read afresh by the handlers, in this order. An edit stays unnoticed by a shown view until a
    // report is fired or the view is built again.
    std::vector<Row> rows;
    // Empty until linkManager() has run; calling onChanged before that would call an empty
    // callback.
    tkd_zaz_PNMLink pnmLink{};
    int32_t slots = 3;
    uint32_t failed = 0;
    int native = 0;
    std::unique_ptr<ZazPhoneNumberManager> pnm;
};

} // namespace

// A negative slot count gives one free slot however many numbers are active: -1 with 5 active
// yields 1. Otherwise the result is slots minus active, held at 0: 3 - 1 = 2, while 1 - 4 gives 0
// and not -3.
TEST_F(NumbersTest, FreeSlotsAndErrorTitles)
{
    struct Case {
        int32_t slots;
        size_t active;
        int free;
    } cases[] = {{-1, 5, 1}, {3, 1, 2}, {2, 2, 0}, {1, 4, 0}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(PNMSelection::freeSlots(c.slots, c.active), c.free) << c.slots;
    EXPECT_EQ(PNMSelection::getErrorTitle(1), "Fail loading phone numbers configuration");
    EXPECT_EQ(PNMSelection::getErrorTitle(2), "Fail save phone numbers configuration");
    EXPECT_EQ(PNMSelection::getErrorTitle(3), "Fail delete phone number");
    EXPECT_EQ(PNMSelection::getErrorTitle(6), "Fail restore phone number");
    // Codes 4 and 5 have no title, so a caller has to cope with an empty text.
    EXPECT_TRUE(PNMSelection::getErrorTitle(4).isEmpty());
    EXPECT_TRUE(PNMSelection::getErrorTitle(5).isEmpty());
}

// Covers the four outcomes of a purchase: select the number, drop it because it is released, keep
// waiting because it is not listed, or drop it because edits are unsaved. Waiting is visible as
// pendingDigits() not being empty.
TEST_F(NumbersTest, APurchasedNumberIsSelectedWhenListedActiveAndNothingIsUnsaved)
{
    // The spelling differs from the purchased text on purpose: both "+1 (555) 010-0001" and
    // "+15550100001" reduce to the digits 15550100001, and the match is made on digits.
    const std::vector<ZazPNMNumber> listed{number(1, "+1 (555) 010-0001"), number(2, "+1 555 010 0002", 0, 0)};
    struct Case {
        const char* bought;
        bool unsaved;
        std::optional<uint64_t> selected;
        bool stillPending;
    } cases[] = {
        {"+15550100001", false, 1, false},           // listed and active
        {"15550100002", false, std::nullopt, false}, // listed, released: dropped, not selected
        {"+15550100009", false, std::nullopt, true}, // not listed yet: waits
        {"+15550100001", true, std::nullopt, false}, // unsaved changes drop it
    };
    for (const Case& c : cases) {
        PNMSelection s;
        if (c.unsaved) {
            // A selected number with an edited name has unsaved changes. The purchase must then
            // leave number 7 selected, even though the bought number is listed and active.
            s.select(number(7, "+1 555 777"));
            s.setName("edited");
        }
        s.afterPurchase(c.bought);
        // The wait ends as soon as the number is found in the list, whether it is active or not.
        // In the third case nothing matches, so the digits stay for a later list.
        s.applyPending(listed);
        EXPECT_EQ(s.pendingDigits().isEmpty(), !c.stillPending) << c.bought;
        if (c.unsaved)
            EXPECT_EQ(s.selected()->id, 7u);
        else if (c.selected) {
            ASSERT_TRUE(s.selected()) << c.bought;
            EXPECT_EQ(s.selected()->id, *c.selected);
        } else {
            EXPECT_FALSE(s.selected()) << c.bought;
        }
    }
}

// changed() compares the chosen owner and name with the stored ones; it does not remember that
// something was touched. Owner 9 changed to 4 counts as a change, and going back to 9 clears it.
TEST_F(NumbersTest, ChangedFollowsOwnerAndNameAndAChangeReportKeepsOrResetsTheEdits)
{
    PNMSelection s;
    s.select(number(1, "+1 555", 9, 1, "Desk"));
    EXPECT_FALSE(s.changed());
    s.chooseOwner(4);
    EXPECT_TRUE(s.changed());
    s.chooseOwner(9);
    s.setName("Desk");
    EXPECT_FALSE(s.changed());

    s.setName("Front desk");
    s.onListChanged(number(1, "+1 555", 5, 1, "Desk")); // unsaved edits stay
    EXPECT_EQ(s.name(), "Front desk");
    // The report says owner 5, but the choice stays at 9 because the name was being edited. The
    // stored number is still renewed, which the next steps rely on.
    EXPECT_EQ(s.chosenOwner(), 9u);
    EXPECT_TRUE(s.changed());
    s.setName("Desk");
    // Owner 5 equals the stored owner since the last report, so together with "Desk" nothing is
    // unsaved now. That is why the next report may overwrite both values with owner 6 and "Lobby".
    s.chooseOwner(5);
    s.onListChanged(number(1, "+1 555", 6, 1, "Lobby")); // no edits: the stored values
    EXPECT_EQ(s.name(), "Lobby");
    EXPECT_EQ(s.chosenOwner(), 6u);
    // The number is gone from the list: with no edits to protect, owner and name are cleared.
    s.onListChanged(std::nullopt);
    EXPECT_EQ(s.chosenOwner(), 0u);
    EXPECT_TRUE(s.name().isEmpty());
}

TEST_F(NumbersTest, ThePageListsTheGroupsSelectsANumberAndSavesItsOwnerAndName)
{
    // One row for each part of the page: an active number of type 1, an active one of type 2, and
    // a released one with three days left.
    rows = {{1, "+1 415 555 0101", "", 0, 1, 1, 0},
            {2, "+1 646 555 0102", "Sales", 0, 2, 1, 0},
            {3, "+44 20 7946 0103", "", 0, 2, 0, 86400 * 3}};
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    UiFixture::onWhite(*w);
    w->resize(1000, 700);
    w->show();
    EXPECT_TRUE(has(*w, "Number not selected"));
    // Each header runs on into its explanation in one text.
    std::vector<QString> headers;
    // The header labels hold rich text, so they are turned into plain text before comparing;
    // otherwise markup would sit between the title and its explanation.
    for (auto* l : w->findChildren<QLabel*>("pnmHeader"))
        headers.push_back(QTextDocumentFragment::fromHtml(l->text()).toPlainText());
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_TRUE(headers[0].startsWith("Converted numbers: Calls from Tallik users will be directed"))
        << headers[0].toStdString();
    EXPECT_TRUE(headers[1].startsWith("Tallik numbers: All calls to these numbers")) << headers[1].toStdString();
    EXPECT_TRUE(has(*w, "Recently deleted numbers"));
    EXPECT_TRUE(has(*w, "Add number"));
    // Number blocks are found by object name, "pnmNumber." followed by the number's text exactly
    // as the row spells it, spaces included.
    auto* sales = w->findChild<QWidget*>("pnmNumber.+1 646 555 0102");
    ASSERT_TRUE(sales);
    QTest::mouseClick(sales, Qt::LeftButton);
    ASSERT_TRUE(page->selection().selected());
    EXPECT_EQ(page->selection().selected()->id, 2u);
    // Nothing listens to this stack, so the click changes the selection but not the widget on
    // hand. The test builds the view again to see the details of the chosen number.
    w.reset(stack.createWidgetWithTitle(nullptr));
    UiFixture::onWhite(*w);
    w->resize(1000, 700);
    w->show();
    EXPECT_TRUE(has(*w, "Assign number"));
    auto* owner = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(w, "pnmOwner");
    ASSERT_TRUE(owner);
    EXPECT_TRUE(owner->listLook().checkMark);
    EXPECT_EQ(owner->listLook().rowSpacing, 10);
    EXPECT_TRUE(owner->listLook().hover);
    // Saving a picture fails if its directory does not exist, so it is created first.
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(w->grab().save(QString(TK_BINARY_DIR) + "/grabs/numbers-page.png"));

    // The edits go straight into the selection instead of through the fields; save() has to take
    // owner and name from there.
    page->selection().setName("Sales line");
    page->selection().chooseOwner(77);
    page->save();
    const auto* call = TKDFake::Core::instance().last("tkd_zaz_pnm_saveNumberInfo");
    ASSERT_TRUE(call);
    ASSERT_GE(call->args.size(), 3u);
    // Recorded arguments are strings: index 1 is the number's id and index 2 the new owner.
    EXPECT_EQ(call->args[1], "2");
    EXPECT_EQ(call->args[2], "77");
}

TEST_F(NumbersTest, EveryNumberBlockShowsItsFlagAndTheConvertedListEndsInADivider)
{
    rows = {{1, "+1 415 555 0101", "", 0, 1, 1, 0},
            {2, "+1 646 555 0102", "", 0, 2, 1, 0},
            {3, "+44 20 7946 0103", "", 0, 2, 0, 600}};
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    w->resize(1000, 700);
    UiFixture::onWhite(*w);
    w->show();
    QCoreApplication::processEvents();
    // The flag is searched for inside its own block, so a flag elsewhere on the page cannot
    // satisfy the check.
    for (const char* block : {"pnmNumber.+1 415 555 0101", "pnmNumber.+1 646 555 0102"}) {
        auto* b = w->findChild<QWidget*>(block);
        ASSERT_TRUE(b) << block;
        auto* flag = b->findChild<QWidget*>("pnmFlag");
        ASSERT_TRUE(flag) << block;
        EXPECT_EQ(flag->width(), PNMPage::kFlagWidth);
    }
    auto* deleted = w->findChild<QWidget*>("pnmDeletedList");
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->findChild<QWidget*>("pnmFlag")) << "a recently deleted number shows its flag too";
    // A divider follows "+ convert another number", before the service's numbers.
    auto* convert = w->findChild<QWidget*>("pnmConvertLink");
    ASSERT_TRUE(convert);
    auto* column = convert->parentWidget();
    auto* layout = column->layout();
    // The position in the layout gives the order in the column. The item right after the convert
    // link must be a widget, not a spacer, and must be the divider.
    const int at = layout->indexOf(convert);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, layout->count());
    ASSERT_TRUE(layout->itemAt(at + 1)->widget());
    EXPECT_EQ(layout->itemAt(at + 1)->widget()->objectName(), "pnmDivider");

    // The delete link belongs to the details of a selected number, so one is selected and the view
    // built again before looking for it.
    QTest::mouseClick(w->findChild<QWidget*>("pnmNumber.+1 646 555 0102"), Qt::LeftButton);
    w.reset(stack.createWidget(nullptr));
    w->resize(1000, 700);
    UiFixture::onWhite(*w);
    w->show();
    QCoreApplication::processEvents();
    auto* del = w->findChild<QWidget*>("pnmDelete");
    ASSERT_TRUE(del);
    EXPECT_TRUE(del->findChild<QWidget*>("pnmDeleteIcon")) << "the delete link carries the delete icon";
    UiSupport::UiFixture::grab(*w, "numbers-page-blocks");
    stack.dispose();
}

TEST_F(NumbersTest, UnsavedEditsAskBeforeAnotherNumberIsSelectedOrThePageIsLeft)
{
    using Tallik::Widgets::TallikConfirmDialog;
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    // The selection is filled by hand and then renamed, which makes it unsaved; the manager's rows
    // stay empty because the question depends on the selection alone.
    page->selection().select(number(1, "+1 555 0101", 9));
    page->selection().setName("Front desk");
    page->_selectNumber(number(2, "+1 555 0102", 9));
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Change will be lost");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Do you want forgot changes for number +1 555 0101 ?");
    // Answering no keeps number 1 selected. Leaving the page afterwards asks again, with its own
    // text.
    TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(page->selection().selected()->id, 1u);
    page->onBack();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Change will be lost");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Do you want to exit number manager without save changes ?");
    TallikConfirmDialog::answer(ctx(), false);
}

// The warning's title follows the request that the manager says has failed, here the load. It is
// not the text carried by the error, "Server error".
TEST_F(NumbersTest, AFailedLoadIsShownOnceWithItsTitle)
{
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    failed = ZazPhoneNumberManager::kLoad;
    page->_onPNMRequestFailed(TKD::TallikError(2, 500, QString(), "Server error"));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Fail loading phone numbers configuration");
    EXPECT_TRUE(page->errorShown());
    // Counted before the view is built. With the error already shown, building the page must not
    // start another update, or a failing load could repeat itself.
    const size_t updates = TKDFake::Core::instance().count("tkd_zaz_pnm_tryUpdate");
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_pnm_tryUpdate"), updates);
}

// Owner 44 has two numbers, so unlinking one goes through without a question. Number 3 belongs to
// owner 9 and gets no row in this panel.
TEST_F(NumbersTest, ThePanelUnassignsAtOnceUnlessItIsTheOwnersOnlyNumber)
{
    rows = {{1, "+1 415 555 0101", "", 44, 2, 1, 0},
            {2, "+1 646 555 0102", "Desk", 44, 2, 1, 0},
            {3, "+1 212 555 0103", "", 9, 2, 1, 0}};
    ManageNumbersPanel::Options o;
    o.owner = 44;
    o.caption = "External communication";
    o.lastNumberQuestion = "Do you want to unassign the last number and make this group inactive?";
    ManageNumbersPanel panel(ctx(), o);
    panel.resize(450, 200);
    panel.show();
    // The caption's link: a plus icon and "Assign number".
    auto* link = panel.findChild<QWidget*>("manageNumbersAssign");
    ASSERT_TRUE(link);
    EXPECT_TRUE(has(*link, "Assign number"));
    EXPECT_TRUE(hasIcon(*link, "assets/img/plus.svg"));
    // The kit's panel section: the rows stand on its card under the caption.
    auto* rowsCard = panel.findChild<QWidget*>("manageNumbersRows");
    ASSERT_TRUE(rowsCard);
    bool onCard = false;
    // Walks from the rows up through their parents, because the card may be several levels above
    // and has no meta-object to search by.
    for (QWidget* up = rowsCard; up; up = up->parentWidget())
        onCard = onCard || dynamic_cast<Tallik::Widgets::PanelCard*>(up);
    EXPECT_TRUE(onCard) << "the numbers lie on the section's card";
    EXPECT_TRUE(has(panel, "External communication"));
    auto* unlink = panel.findChild<QWidget*>("manageNumbersUnlink.+1 646 555 0102");
    ASSERT_TRUE(unlink);
    EXPECT_EQ(static_cast<Tallik::Widgets::AssetIcon*>(unlink)->asset().toStdString(), "assets/img/unlinked.svg")
        << "the row ends with the unlink icon";
    UiSupport::UiFixture::grab(panel, "numbers-manage-rows");
    EXPECT_FALSE(panel.findChild<QWidget*>("manageNumbersUnlink.+1 212 555 0103")); // another owner's
    QTest::mouseClick(unlink, Qt::LeftButton);
    const auto* call = TKDFake::Core::instance().last("tkd_zaz_pnm_saveNumberInfo");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args[1], "2");
    // Unassigning is an ordinary save with owner 0.
    EXPECT_EQ(call->args[2], "0");
    EXPECT_FALSE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));

    const size_t saves = TKDFake::Core::instance().count("tkd_zaz_pnm_saveNumberInfo");
    // The second argument is how many numbers the owner has. With 1 the panel asks first, so the
    // save count must not move.
    panel.unlink(number(3, "+1 212 555 0103", 9), 1);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_pnm_saveNumberInfo"), saves);
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->title, "Are you sure?");

    rows.clear();
    // Options are copied into a second panel, which starts with no rows and so shows the hint and
    // the button in place of the list.
    o.assignHint = QString("Assign a phone number to the group");
    ManageNumbersPanel empty(ctx(), o);
    EXPECT_TRUE(has(empty, "Assign a phone number to the group"));
    // The empty panel's button is the kit's outlined button with the add icon.
    auto* button = empty.findChild<QWidget*>("manageNumbersAssignButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(dynamic_cast<Tallik::Widgets::InkButton*>(button));
    EXPECT_TRUE(hasIcon(*button, "assets/img/add.svg"));
}

// The rows are the same before and after the first report, so the panel must not rebuild them: a
// rebuild between press and release would swallow the click. The save is counted by the helper's
// default effect.
TEST_F(NumbersTest, AChangeReportThatLeavesThePanelsNumbersAsTheyWereLeavesAPressOnOneGoingThrough)
{
    linkManager();
    rows = {{1, "+1 415 555 0101", "", 44, 2, 1, 0}, {2, "+1 646 555 0102", "Desk", 44, 2, 1, 0}};
    ManageNumbersPanel::Options o;
    o.owner = 44;
    o.caption = "External communication";
    ManageNumbersPanel panel(ctx(), o);
    panel.resize(450, 200);
    panel.show();
    QCoreApplication::processEvents();
    pressAcrossAReport(panel.findChild<QWidget*>("manageNumbersUnlink.+1 646 555 0102"));
    // A report that changes the owner's numbers draws the rows again.
    rows.pop_back();
    // The last row was removed just before, so this report does change the owner's numbers. The
    // queued deletions are carried out next, or the old row could still be found.
    pnmLink.onChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel.findChild<QWidget*>("manageNumbersUnlink.+1 646 555 0102"));
    EXPECT_TRUE(panel.findChild<QWidget*>("manageNumbersUnlink.+1 415 555 0101"));
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(panel, "numbers-manage-after-report");
}

// A report that changes the owner's other numbers or the wait brings the panel up to date in place:
// "Assign number" and the rows that stay remain (a press on one goes through), the veil comes and
// goes over the same rows, and a kept row asks first once its number is the owner's only one.
TEST_F(NumbersTest, AReportThatChangesOtherNumbersOrTheWaitKeepsTheLinkAndTheRowsThatStay)
{
    linkManager();
    int32_t pending = 0;
    answerPending(pending);
    rows = {{1, "+1 415 555 0101", "", 44, 2, 1, 0}, {2, "+1 646 555 0102", "Desk", 44, 2, 1, 0}};
    ManageNumbersPanel::Options o;
    o.owner = 44;
    o.caption = "External communication";
    o.lastNumberQuestion = "Do you want to unassign the last number and make this group inactive?";
    ManageNumbersPanel panel(ctx(), o);
    panel.resize(450, 260);
    onWhite(panel);
    panel.show();
    QCoreApplication::processEvents();
    // These QPointers turn null when their widget is destroyed, so they show whether the later
    // reports kept the very same widgets.
    QPointer<QWidget> link = panel.findChild<QWidget*>("manageNumbersAssign");
    QPointer<QWidget> box = panel.findChild<QWidget*>("manageNumbersRows");
    QPointer<QWidget> first = panel.findChild<QWidget*>("manageNumbersUnlink.+1 415 555 0101");
    ASSERT_TRUE(link && box && first);
    // Another number comes while the first one's icon is held.
    rows.push_back({4, "+1 305 555 0104", "", 44, 2, 1, 0});
    // The helper fires its report with the new row already in place, so the rows change while the
    // icon is held. The pressed row must survive that and still save.
    pressAcrossAReport(first);
    EXPECT_TRUE(link) << "the same link";
    EXPECT_TRUE(panel.findChild<QWidget*>("manageNumbersUnlink.+1 305 555 0104"));
    // The wait veils the same rows and leaves them again.
    auto* veil = reportPending(panel, pending, 1);
    ASSERT_TRUE(veil);
    // The veil must wrap the existing rows box, not a copy made for the waiting state.
    EXPECT_EQ(veil->child(), box.data());
    UiSupport::UiFixture::grab(panel, "numbers-manage-veiled-in-place");
    EXPECT_FALSE(reportPending(panel, pending, 0));
    // Taking the veil away must hand the box back alive; the two checks below make sure it is also
    // visible again.
    ASSERT_TRUE(link && box && first);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(first->isVisible());
    UiSupport::UiFixture::grab(panel, "numbers-manage-unveiled-in-place");
    // Left with the first number alone, its kept icon asks before unassigning it.
    rows = {rows[0]};
    pnmLink.onChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first);
    const size_t saves = TKDFake::Core::instance().count("tkd_zaz_pnm_saveNumberInfo");
    // When this icon was made its owner had two numbers. It has to go by the present count, 1, and
    // ask, so no save is recorded.
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_pnm_saveNumberInfo"), saves);
    EXPECT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
}

// The target depends on the tapped link and, for a new number, on whether more may be bought: 1
// leads to buying, 0 to the change of subscription. Converting a number opens its page even when
// buying is not possible.
TEST_F(NumbersTest, TheAssignPageLeadsToBuyingOrTheSubscriptionOrConvertingAndWaitsForTheManager)
{
    int32_t ableToBuy = 0, pending = 0;
    auto& f = TKDFake::Core::instance();
    f.on<decltype(&::tkd_zaz_pnm_isAbleBuyMoreNumbers)>("tkd_zaz_pnm_isAbleBuyMoreNumbers",
                                                        [&ableToBuy](void*) { return ableToBuy; });
    f.on<decltype(&::tkd_zaz_pnm_isHavePendingRequest)>("tkd_zaz_pnm_isHavePendingRequest",
                                                        [&pending](void*) { return pending; });
    struct Case {
        const char* tap;
        int32_t able;
        const char* opens;
    } cases[] = {
        {"pnmAddNew", 1, "buy"},
        {"pnmAddNew", 0, "subscription"},
        {"pnmConvert", 0, "convert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tap) + " " + c.opens);
        ableToBuy = c.able;
        auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
        Tallik::Utils::ViewController stack(ctx(), page);
        std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
        auto* tap = w->findChild<QWidget*>(c.tap);
        ASSERT_TRUE(tap);
        QTest::mouseClick(tap, Qt::LeftButton);
        // The page opened is pushed on the same stack, so a second entry is expected and is the
        // current one.
        ASSERT_EQ(stack.pages().size(), 2u);
        const auto& top = stack.currentPage();
        // The pages are told apart by their class, tried one after the other; "other" makes the
        // comparison fail with a readable value.
        const std::string opens = std::dynamic_pointer_cast<PNMBuyNumberPage>(top)            ? "buy"
                                  : std::dynamic_pointer_cast<PNMChangeSubscriptionPage>(top) ? "subscription"
                                  : std::dynamic_pointer_cast<PNMAddOttNumberPage>(top)       ? "convert"
                                                                                              : "other";
        EXPECT_EQ(opens, c.opens);
        // The view goes before the stack is disposed, so no widget of the page is left when the
        // pages are dropped.
        w.reset();
        stack.dispose();
    }
    pending = 1;
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    auto* veil = dynamic_cast<Tallik::Widgets::Veil*>(w.get());
    // The whole view may itself be the veil, and firstOf() does not look at its root. That is why
    // the root is tried first.
    if (!veil) veil = firstOf<Tallik::Widgets::Veil>(*w);
    ASSERT_TRUE(veil);
    // The veil lies over the page's whole scrolling body.
    ASSERT_TRUE(veil->child());
    // Checks that the scroll area is what the veil covers and that the page's content lies inside
    // it, so the entire body is blocked and not a part of it.
    EXPECT_TRUE(qobject_cast<QScrollArea*>(veil->child()));
    EXPECT_TRUE(veil->child()->isAncestorOf(w->findChild<QWidget*>("pnmAssign")));
    w.reset();
    stack.dispose();
}

// A request is already out when the panel is made. The manager's link is not recorded in this
// test, so each change of pending is followed by a direct rebuild().
TEST_F(NumbersTest, WhileTheManagerHasARequestOutThePanelWaits)
{
    int32_t pending = 1;
    TKDFake::Core::instance().on<decltype(&::tkd_zaz_pnm_isHavePendingRequest)>("tkd_zaz_pnm_isHavePendingRequest",
                                                                                [&pending](void*) { return pending; });
    rows = {{1, "+1 415 555 0101", "", 44, 2, 1, 0}, {2, "+1 646 555 0102", "", 44, 2, 1, 0}};
    ManageNumbersPanel::Options o;
    o.owner = 44;
    o.caption = "External communication";
    o.inactiveNotice = QString("This group is inactive");
    ManageNumbersPanel panel(ctx(), o);
    panel.resize(450, 240);
    onWhite(panel);
    QCoreApplication::processEvents();
    // The rows lie under the veil, which takes their input.
    auto* veil = firstOf<Tallik::Widgets::Veil>(panel);
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->child(), panel.findChild<QWidget*>("manageNumbersRows"));
    UiSupport::UiFixture::grab(panel, "numbers-manage-pending");
    pending = 0;
    panel.rebuild();
    // rebuild() may leave the old widgets waiting for deletion; they are removed here so that the
    // search for a veil sees the new content only.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(firstOf<Tallik::Widgets::Veil>(panel));

    // An owner left without numbers by the request shows the wait, not the button.
    rows.clear();
    // The rows are gone while the request is still out. The panel cannot tell yet that the owner
    // ends up without numbers, so neither the button nor the inactive notice may show.
    pending = 1;
    panel.rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.findChild<QWidget*>("manageNumbersWaiting"));
    EXPECT_FALSE(panel.findChild<QWidget*>("manageNumbersAssignButton"));
    EXPECT_FALSE(has(panel, "This group is inactive"));
    pending = 0;
    // Once nothing is pending, an empty list is final: the waiting view gives way to the notice
    // and the assign button.
    panel.rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel.findChild<QWidget*>("manageNumbersWaiting"));
    EXPECT_TRUE(has(panel, "This group is inactive"));
    EXPECT_TRUE(hasIcon(panel, "assets/img/alert-circle.svg")) << "the notice's alert icon";
    EXPECT_TRUE(panel.findChild<QWidget*>("manageNumbersAssignButton"));
    UiSupport::UiFixture::grab(panel, "numbers-manage-inactive");
}

// A report that changes other offered numbers keeps the cards and the rows that show the same (a
// press on a badge goes through), and the wait veils the same content and leaves it again.
TEST_F(NumbersTest, AChangeReportThatLeavesTheOfferedNumbersAsTheyWereLeavesAPressOnABadgeGoingThrough)
{
    // The link has to be recorded before the page exists, because pressAcrossAReport() and
    // reportPending() both fire it.
    linkManager();
    int32_t pending = 0;
    answerPending(pending);
    rows = {{1, "+1 415 555 0101", "Lobby", 0, 2, 1, 0}, {4, "+1 415 555 0104", "", 0, 2, 1, 0}};
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    // Both offered numbers are unchanged here, so the report must not touch the card. The press on
    // the badge ends in a save.
    pressAcrossAReport(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0104"));
    const QPointer<QWidget> card = dialog.findChild<QWidget*>("pnmUnassigned");
    ASSERT_TRUE(card);
    // A report that changes the offer brings the card up to date in place.
    rows.pop_back();
    // Number 4 was dropped from the rows just before, so this report changes the offer while the
    // badge of the remaining number is held.
    pressAcrossAReport(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0101"));
    EXPECT_TRUE(card) << "the card was made anew";
    EXPECT_FALSE(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0104"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0101"));
    UiFixture::grab(dialog, "numbers-assign-after-report");
    auto* veil = reportPending(dialog, pending, 1);
    ASSERT_TRUE(veil);
    // The veil covers an ancestor of the card, so the same card is moved under it instead of being
    // made again for the wait.
    EXPECT_TRUE(veil->child() && veil->child()->isAncestorOf(card));
    UiFixture::grab(dialog, "numbers-assign-veiled-in-place");
    EXPECT_FALSE(reportPending(dialog, pending, 0));
    ASSERT_TRUE(card) << "the wait made the card anew";
    EXPECT_TRUE(card->isVisible());
    // The kept card stands as a card made for the numbers now would.
    PNMDialog fresh(ctx(), std::make_shared<PNMAssignNumberPage>(ctx(), 44));
    fresh.show();
    QCoreApplication::processEvents();
    const QWidget* made = fresh.findChild<QWidget*>("pnmUnassigned");
    ASSERT_TRUE(made);
    // A card that lost a row in place could keep the height of two rows. Comparing it with a card
    // built from the present rows reveals any space left over.
    EXPECT_EQ(card->size(), made->size());
}

// The four rows cover the cases of the page for owner 44: unassigned with a name, assigned to
// somebody else, recently deleted, and unassigned without a name.
TEST_F(NumbersTest, TheAssignPageOffersUnassignedNumbersAndKeepsTheAssignedCollapsed)
{
    rows = {{1, "+1 415 555 0101", "Lobby", 0, 2, 1, 0},
            {2, "+1 646 555 0102", "", 9, 2, 1, 0},
            {3, "+1 212 555 0103", "", 0, 2, 0, 60},
            {4, "+1 415 555 0104", "", 0, 2, 1, 0}};
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0101"));
    EXPECT_FALSE(dialog.findChild<QWidget*>("pnmAction.+1 212 555 0103")); // recently deleted
    // The badge of the assigned number exists even while its card is folded, so its presence alone
    // proves nothing; visibility is what tells the fold.
    ASSERT_TRUE(dialog.findChild<QWidget*>("pnmAction.+1 646 555 0102"));
    EXPECT_FALSE(dialog.findChild<QWidget*>("pnmAction.+1 646 555 0102")->isVisibleTo(&dialog)); // collapsed
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/numbers-assign.png"));
    // The cards are the kit's rounded white cards with their shadow; the add box is rounded.
    for (const char* card : {"pnmUnassigned", "pnmAssigned"})
        EXPECT_TRUE(dynamic_cast<Tallik::Widgets::PanelCard*>(dialog.findChild<QWidget*>(card))) << card;
    auto* addBox = dialog.findChild<QWidget*>("pnmAddNewBox");
    ASSERT_TRUE(addBox);
    // The box is painted on red with DrawChildren only, so its window background is left out. A
    // pixel that the rounded shape does not cover stays red, which is how the corner at (0, 0) is
    // recognised.
    QImage box(addBox->size(), QImage::Format_ARGB32);
    box.fill(Qt::red);
    addBox->render(&box, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(box.pixelColor(0, 0), QColor(Qt::red)) << "a rounded corner";
    // The middle of the top edge lies outside the rounding and has to show the box's own colour.
    EXPECT_EQ(box.pixelColor(addBox->width() / 2, 0), QColor::fromRgba(Tallik::Widgets::KitColors::lightAccent));
    // A badge beside a second line (the number's name, the assignment line) sits 16 above the
    // row's bottom; one without stands centred.
    struct Lift {
        const char* action;
        int bottom;
    } lifts[] = {{"pnmAction.+1 415 555 0101", PNMAssignNumberPage::kBadgeLift},
                 {"pnmAction.+1 646 555 0102", PNMAssignNumberPage::kBadgeLift},
                 {"pnmAction.+1 415 555 0104", 0}};
    // The lift is the bottom margin of the layout around the badge. Numbers 1 and 2 have a second
    // line and get kBadgeLift; number 4 has neither a name nor an owner and gets 0.
    for (const Lift& l : lifts) {
        auto* action = dialog.findChild<QWidget*>(l.action);
        ASSERT_TRUE(action && action->parentWidget()) << l.action;
        EXPECT_EQ(action->parentWidget()->layout()->contentsMargins().bottom(), l.bottom) << l.action;
        auto* badge = action->findChild<QWidget*>("pnmBadge");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->height(), PNMAssignNumberPage::kBadgeHeight);
    }
    QTest::mouseClick(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0101"), Qt::LeftButton);
    const auto* call = TKDFake::Core::instance().last("tkd_zaz_pnm_saveNumberInfo");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args[1], "1");
    // The badge assigns to the owner the page was made for, 44.
    EXPECT_EQ(call->args[2], "44");
}

// The card on its own: its action text, title and assignment line are its own; a titled card starts
// folded and a fold handed to the next card keeps it open; a card without a title shows its rows.
TEST_F(NumbersTest, APhoneContainerShowsItsNumbersWithItsActionAndFoldsOnlyWithATitle)
{
    ZazPNMNumber desk;
    desk.id = 7;
    desk.number = "+1 415 555 0107";
    desk.country = "US";
    desk.status = ZazPNMNumber::Active;
    // Collects the ids handed to the action, so the test sees both that it ran and for which
    // number.
    std::vector<uint64_t> tapped;
    // Builds fresh options for each card: one number, an action that records its id, and the title
    // and assignment line as asked. The action refers to tapped, which therefore has to outlive
    // the cards.
    auto options = [&](const QString& title, bool assignment) {
        PhoneContainer::Options o;
        o.numbers = {desk};
        o.actionText = "Take";
        o.action = [&tapped](const ZazPNMNumber& n) { tapped.push_back(n.id); };
        o.showAssignment = assignment;
        o.title = title;
        o.name = "card";
        return o;
    };
    {
        PhoneContainer open(ctx(), options(QString(), false));
        open.resize(450, open.sizeHint().height());
        UiFixture::onWhite(open);
        open.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(open.findChild<QWidget*>("cardHeader")) << "no title, no header";
        EXPECT_FALSE(open.collapsed());
        // Without a title there is no header to click, so the card has to stand fully open from
        // the start.
        EXPECT_EQ(open.open(), 1.0);
        auto* badge = open.findChild<QLabel*>("pnmBadge");
        ASSERT_TRUE(badge);
        // The badge shows the action text in capitals: "Take" becomes "TAKE".
        EXPECT_EQ(badge->text(), "TAKE");
        EXPECT_FALSE(open.findChild<QWidget*>("phoneNumberOwner")) << "no assignment line";
        QTest::mouseClick(open.findChild<QWidget*>("pnmAction.+1 415 555 0107"), Qt::LeftButton);
        EXPECT_EQ(tapped, (std::vector<uint64_t>{7}));
        UiSupport::UiFixture::grab(open, "numbers-phone-container-open");
    }
    std::shared_ptr<PhoneContainer::Fold> fold;
    {
        PhoneContainer titled(ctx(), options("Spare numbers", true));
        titled.resize(450, 200);
        titled.show();
        QCoreApplication::processEvents();
        auto* title = titled.findChild<QLabel*>("cardTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), "Spare numbers");
        EXPECT_TRUE(titled.collapsed());
        // open() is how far the rows are unfolded, from 0.0 for shut to 1.0 for open.
        EXPECT_EQ(titled.open(), 0.0);
        auto* owner = titled.findChild<QLabel*>("phoneNumberOwner");
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->text(), "Not assigned");
        QTest::mouseClick(titled.findChild<QWidget*>("cardHeader"), Qt::LeftButton);
        EXPECT_FALSE(titled.collapsed());
        // The half turn is reported right after the click, without the clock having moved.
        EXPECT_EQ(titled.turns(), 0.5);
        // The fold state is shared, so holding it here keeps it alive when the card goes at the
        // end of this block.
        fold = titled.fold();
    }
    // The fixture's scheduler is a manual one: animation time passes only when the test calls
    // advance().
    auto& clock = *static_cast<TKD::ManualScheduler*>(&ctx().scheduler());
    // The lambda is called on the spot to put the kept fold into otherwise ordinary options for a
    // second card.
    PhoneContainer again(ctx(), [&] {
        auto o = options("Spare numbers", true);
        o.fold = fold;
        return o;
    }());
    again.resize(450, 200);
    UiFixture::onWhite(again);
    again.show();
    clock.advance(PhoneContainer::kExpandMs);
    // Twice the unfolding time has passed by now, so the card is fully open whatever part of the
    // movement it had left.
    clock.advance(PhoneContainer::kExpandMs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.collapsed()) << "the fold outlived the card";
    EXPECT_EQ(again.open(), 1.0);
    EXPECT_TRUE(again.findChild<QWidget*>("pnmAction.+1 415 555 0107")->isVisibleTo(&again));
    UiSupport::UiFixture::grab(again, "numbers-phone-container-titled");
}

// The label is narrowed to the width of its first word plus 4 pixels. Its text() then reports the
// shortened form, ending in U+2026, and the title must not wrap instead.
TEST_F(NumbersTest, TheAssignedCardsTitleEndsInAnEllipsisWhenTheCardIsNarrow)
{
    rows = {{2, "+1 646 555 0102", "", 9, 2, 1, 0}};
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    auto* title = dialog.findChild<QLabel*>("pnmAssignedTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Already assigned numbers");
    title->resize(QFontMetrics(title->font()).horizontalAdvance("Already") + 4, title->height());
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    EXPECT_FALSE(title->wordWrap());
}

TEST_F(NumbersTest, TheAssignPagesNumbersScrollWithinTheDialogAndKeepTheirPlaceOnARebuild)
{
    // Twelve unassigned numbers do not fit a 600 px dialog: the page's body scrolls.
    rows.clear();
    // The texts run from ...0110 to ...0121, since 10 + i goes from 10 to 21. The last one is
    // looked for below to show that the whole list is in the page.
    for (int i = 0; i < 12; ++i)
        rows.push_back({uint64_t(100 + i), "+1 415 555 01" + std::to_string(10 + i), "", 0, 2, 1, 0});
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    const int height = dialog.height();
    // Looks the area up anew on each call, because a rebuild may replace it. It starts at the
    // page's content and climbs to the nearest scroll area.
    auto scrollOf = [&dialog]() -> QScrollArea* {
        QWidget* body = dialog.findChild<QWidget*>("pnmAssign");
        for (QWidget* w = body; w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
        return nullptr;
    };
    QScrollArea* area = scrollOf();
    ASSERT_TRUE(area) << "the numbers sit in a scrolling body";
    QScrollBar* bar = area->verticalScrollBar();
    // Guards the rest of the test: with nothing to scroll, the offset would be 0 before and after
    // and prove nothing.
    ASSERT_GT(bar->maximum(), 0) << "more numbers than the dialog holds";
    EXPECT_TRUE(dialog.findChild<QWidget*>("pnmAction.+1 415 555 0121"));
    bar->setValue(bar->maximum());
    const int offset = bar->value();
    EXPECT_GT(offset, 0);
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/numbers-assign-scrolled.png"));
    // A change report rebuilds the page; the list stays where the user scrolled it.
    page->update();
    QCoreApplication::processEvents();
    // Clears away the old content before the second look, so scrollOf() cannot pick a widget that
    // is due for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(scrollOf());
    EXPECT_EQ(scrollOf()->verticalScrollBar()->value(), offset);
    // The height was taken before scrolling and rebuilding; the long list must not make the dialog
    // grow.
    EXPECT_EQ(dialog.height(), height) << "the dialog keeps its size however many numbers it lists";
}

namespace {

// The numbers page in a window whose area rebuilds when the page asks, as in the app.
struct ShownPage {
    // askTopFirst: the page may bring its widget up to date itself, as the window's page areas ask.
    explicit ShownPage(TKD::UiContext& ctx, bool askTopFirst = false)
        : page(std::make_shared<PNMPage>(ctx)), stack(ctx, page), askTop(askTopFirst)
    {
        window.resize(1000, 700);
        // A layout created with the window as parent is installed on it and owned by it; rebuild()
        // adds the page's body there.
        new QVBoxLayout(&window);
        // The listener is kept as a member so that it lives as long as this struct. When the stack
        // reports a change it calls rebuild(), just as the first build does by hand on the next
        // line.
        listener = stack.createListener([this] { rebuild(); });
        rebuild();
        window.show();
        // Keyboard focus goes to widgets of the active window, and several tests type into the
        // name field.
        QApplication::setActiveWindow(&window);
    }
    ~ShownPage() { stack.dispose(); }
    void rebuild()
    {
        // With askTopFirst the page is first asked to renew its own widget. If refreshTop() says
        // it did, the body stays the same object; otherwise the full rebuild below follows. The
        // first call has no body yet and always builds.
        if (body && askTop && stack.refreshTop()) return;
        if (body) {
            // A rebuild can start from a click on a widget inside this body, so it is hidden now
            // and deleted later; deleting it here would destroy the sender while it handles its
            // event.
            body->hide();
            body->deleteLater();
        }
        body = stack.createWidgetWithTitle(&window);
        window.layout()->addWidget(body);
        body->show();
    }
    // Runs the queued work first, which may rebuild the page, and then the deletions that this
    // queued.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Searches the present body only, so an old body that still waits for deletion is not looked
    // at.
    QWidget* find(const QString& name) const { return body ? body->findChild<QWidget*>(name) : nullptr; }
    // Selects n and hands back the name field the page then shows.
    QLineEdit* nameFieldOf(const PNMSelection::Number& n)
    {
        // Selecting may make the page rebuild, so events are settled before the field is looked
        // up. The result is null if no such field is shown.
        page->_selectNumber(n);
        settle();
        return qobject_cast<QLineEdit*>(find("pnmName"));
    }
    // A number block's second line reads text.
    bool secondLine(const QString& text) const { return secondLineText(text) != nullptr; }
    // Returns the first FadeText with exactly this text, or null. It finds the widget by class and
    // text, since no object name is used for the line.
    Tallik::Widgets::FadeText* secondLineText(const QString& text) const
    {
        for (auto* w : body->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<Tallik::Widgets::FadeText*>(w); f && f->text() == text) return f;
        return nullptr;
    }

    // Declared first and so destroyed last, after the stack and the page that put widgets into it.
    QWidget window;
    // Has to stand before stack, because members are initialised in declaration order and stack is
    // built from page.
    std::shared_ptr<PNMPage> page;
    Tallik::Utils::ViewController stack;
    std::shared_ptr<Tallik::Utils::ViewControllerListener> listener;
    // Turns null when the widget is deleted, and a copy taken by a test tells whether the page was
    // drawn again.
    QPointer<QWidget> body;
    bool askTop = false;
};

} // namespace

TEST_F(NumbersTest, ANameTypedKeyByKeyStaysInItsFocusedFieldAndTheApplyButtonFollowsIt)
{
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}};
    ShownPage shown(ctx());
    auto* field = shown.nameFieldOf(number(2, "+1 646 555 0102"));
    ASSERT_TRUE(field);
    EXPECT_FALSE(shown.find("roundAction"));
    field->setFocus(Qt::MouseFocusReason);
    for (QChar ch : QString("Sales line")) {
        // With a null widget QTest sends the keys to whichever widget has the focus. After each
        // key events are settled, so a page that rebuilt its field on a change would lose the
        // focus and the remaining letters.
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QString(ch));
        ShownPage::settle();
    }
    EXPECT_EQ(shown.find("pnmName"), field) << "the field was made again";
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), "Sales line");
    EXPECT_EQ(shown.page->selection().name(), "Sales line");
    // The apply button is absent until now because the stored name is empty; "Sales line" differs
    // from it.
    EXPECT_TRUE(shown.find("roundAction")) << "the apply button shows once the name differs";
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    ShownPage::settle();
    EXPECT_EQ(shown.find("pnmName"), field);
    // Emptying the field brings back the stored name, so nothing is unsaved although the field was
    // edited.
    EXPECT_FALSE(shown.page->selection().changed());
    EXPECT_FALSE(shown.find("roundAction")) << "the old name again hides it";
}

TEST_F(NumbersTest, ANameBeingTypedKeepsItsFocusAndCursorWhenAReportRedrawsThePage)
{
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}};
    ShownPage shown(ctx());
    auto* field = shown.nameFieldOf(number(2, "+1 646 555 0102"));
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "Sas");
    // After "Sas" the cursor stands at 3; one step left puts it at 2, between "a" and "s". A
    // cursor position away from the end shows whether it is really restored.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left);
    ShownPage::settle();
    // A change report of the manager and a shown user's change redraw the page meanwhile.
    QPointer<QWidget> before = shown.body;
    // Here the page is told directly, and in this window it is rebuilt in full, so the field is a
    // new object and the old pointer must not be used.
    shown.page->_onPNMChanged();
    ShownPage::settle();
    ASSERT_NE(shown.body, before) << "the page was drawn again";
    field = qobject_cast<QLineEdit*>(shown.find("pnmName"));
    ASSERT_TRUE(field);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the new field has the keys";
    EXPECT_EQ(field->cursorPosition(), 2);
    // Typed at position 2, the letters complete the word: "Sa" + "le" + "s" gives "Sales". With
    // the cursor at the end it would read "Sasle".
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "le");
    ShownPage::settle();
    EXPECT_EQ(field->text(), "Sales");
    EXPECT_EQ(shown.page->selection().name(), "Sales");
    UiSupport::UiFixture::grab(shown.window, "numbers-name-after-report");
}

TEST_F(NumbersTest, AChangeReportThatLeavesThePageAsItWasLeavesAPressOnANumberGoingThrough)
{
    linkManager();
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}, {4, "+1 646 555 0104", "Desk", 0, 2, 1, 0}};
    ShownPage shown(ctx());
    ShownPage::settle();
    QPointer<QWidget> before = shown.body;
    // A press on a number block saves nothing, so the effect passed in is 1 once number 4 is
    // selected and 0 before. The helper expects exactly this step by one.
    pressAcrossAReport(shown.find("pnmNumber.+1 646 555 0104"), [&shown]() -> size_t {
        const auto& s = shown.page->selection().selected();
        return s && s->id == 4 ? 1 : 0;
    });
    ShownPage::settle();
    EXPECT_NE(shown.body, before) << "the selection draws the page again";
    // A report that changes a listed number draws it again as well.
    before = shown.body;
    // A name is part of what a block shows, so this report is no longer neutral and the page has
    // to be drawn again.
    rows[0].name = "Sales";
    pnmLink.onChanged();
    ShownPage::settle();
    EXPECT_NE(shown.body, before);
    EXPECT_TRUE(shown.secondLine("Unassigned #Sales"));
    UiSupport::UiFixture::grab(shown.window, "numbers-page-after-report");
}

// This page is built while the request is already out, and built again for the other state; the
// veil must wrap the whole page widget.
TEST_F(NumbersTest, WhileTheManagerHasARequestOutTheWholePageWaits)
{
    int32_t pending = 1;
    TKDFake::Core::instance().on<decltype(&::tkd_zaz_pnm_isHavePendingRequest)>("tkd_zaz_pnm_isHavePendingRequest",
                                                                                [&pending](void*) { return pending; });
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}};
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    auto* veil = firstOf<Tallik::Widgets::Veil>(*w);
    ASSERT_TRUE(veil) << "the page lies under the veil";
    EXPECT_EQ(veil->child(), w->findChild<QWidget*>("pnmPage"));
    w->resize(1000, 700);
    UiFixture::onWhite(*w);
    UiSupport::UiFixture::grab(*w, "numbers-page-pending");
    pending = 0;
    w.reset(stack.createWidget(nullptr));
    EXPECT_FALSE(firstOf<Tallik::Widgets::Veil>(*w));
    EXPECT_TRUE(w->findChild<QWidget*>("pnmPage"));

    // An unsaved edit's apply button has no action while a request is out.
    const auto number = pnm->findNumber(2);
    ASSERT_TRUE(number);
    page->selection().select(*number);
    page->selection().setName("Sales line");
    ASSERT_TRUE(page->selection().changed());
    // The edit stays unsaved in both passes, so the button exists each time. Only the pending
    // state differs: disabled at 1, usable at 0.
    for (const int32_t out : {1, 0}) {
        pending = out;
        std::unique_ptr<QWidget> apply(page->rightButton(nullptr));
        auto* link = dynamic_cast<Tallik::Widgets::RoundLink*>(apply.get());
        ASSERT_TRUE(link) << out;
        EXPECT_EQ(link->disabled(), out == 1) << out;
    }
    stack.dispose();
}

// The wait that a save or a release starts veils the page that is shown and leaves it again: the
// number column, the selection and the name field stay the same widgets.
TEST_F(NumbersTest, TheWaitVeilsTheShownPageAndLeavesItInPlace)
{
    linkManager();
    int32_t pending = 0;
    answerPending(pending);
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}, {4, "+1 646 555 0104", "Desk", 0, 2, 1, 0}};
    // The page may renew itself here, which is what allows the veil to come and go without a new
    // body.
    ShownPage shown(ctx(), true);
    ShownPage::settle();
    const auto number = pnm->findNumber(4);
    ASSERT_TRUE(number);
    // Number 4 is selected, so the details with the name field are shown as well as the column.
    const QPointer<QLineEdit> name = shown.nameFieldOf(*number);
    const QPointer<QWidget> block = shown.find("pnmNumber.+1 646 555 0102");
    ASSERT_TRUE(name && block);
    auto* veil = reportPending(*shown.body, pending, 1);
    ASSERT_TRUE(veil) << "the page lies under the veil";
    EXPECT_EQ(veil->child(), shown.find("pnmPage"));
    // Checked while the veil is up: both QPointers would be null if the wait had rebuilt the
    // column or the details.
    EXPECT_TRUE(block && name) << "the veil made the page anew";
    UiSupport::UiFixture::grab(shown.window, "numbers-page-veiled-in-place");
    EXPECT_FALSE(reportPending(*shown.body, pending, 0));
    ASSERT_TRUE(block && name) << "the veil's end made the page anew";
    EXPECT_TRUE(block->isVisible());
    EXPECT_EQ(name->text(), "Desk");
}

// A restored number takes up room again. With room the page asks for confirmation; without it no
// question appears and the dialog for changing the subscription opens.
TEST_F(NumbersTest, RestoringWithoutRoomForMoreNumbersOpensTheSubscriptionInstead)
{
    using Tallik::Widgets::TallikConfirmDialog;
    int32_t able = 0;
    TKDFake::Core::instance().on<decltype(&::tkd_zaz_pnm_isAbleBuyMoreNumbers)>("tkd_zaz_pnm_isAbleBuyMoreNumbers",
                                                                                [&able](void*) { return able; });
    rows = {{3, "+44 20 7946 0103", "", 0, 2, 0, 3600}};
    for (int32_t a : {1, 0}) {
        SCOPED_TRACE(a ? "room for more" : "no room");
        able = a;
        auto page = std::make_shared<PNMPage>(ctx());
        Tallik::Utils::ViewController stack(ctx(), page);
        std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
        auto* restore = w->findChild<QWidget*>("pnmRestore.+44 20 7946 0103");
        ASSERT_TRUE(restore);
        QTest::mouseClick(restore, Qt::LeftButton);
        PNMDialog* dialog = nullptr;
        // The page opens the dialog itself and hands no pointer back, so the widgets of the
        // application are searched by class.
        for (auto* d : QApplication::allWidgets())
            if (auto* p = dynamic_cast<PNMDialog*>(d)) dialog = p;
        if (a) {
            ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
            EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Restore number");
            // Answering no leaves the number deleted and ends the question before the next pass.
            TallikConfirmDialog::answer(ctx(), false);
            EXPECT_FALSE(dialog);
        } else {
            EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
            ASSERT_TRUE(dialog) << "the change-subscription dialog";
            EXPECT_TRUE(dialog->findChild<QWidget*>("pnmChangeSubscription"));
            // The dialog lies on the overlay, outside the page's view, so it has to be taken off
            // before the page and its stack go.
            Tallik::Widgets::OverlayLayer::removeWidget(ctx(), dialog);
            ShownPage::settle();
        }
        w.reset();
        stack.dispose();
    }
}

TEST_F(NumbersTest, AnOwnerShownByNameRedrawsThePageWhenItsUserChanges)
{
    CallFlowSupport::FlowPeople people;
    OwnerUser o;
    signInWithOwner(people, o);
    // Its address serves as a user that is not the owner's handle.
    int other = 0;
    rows = {{2, "+1 646 555 0102", "Sales", 77, 2, 1, 0}, {4, "+1 646 555 0104", "Desk", 0, 2, 1, 0}};
    ShownPage shown(ctx());
    // Only the owner's name is dark; "Unassigned" and the " #name" part stay grey.
    auto* named = shown.secondLineText("Ann Lee #Sales");
    ASSERT_TRUE(named);
    // The head covers the owner's name, seven characters with the space. A line that begins with
    // "Unassigned" has no head at all.
    EXPECT_EQ(named->headLength(), 7);
    EXPECT_EQ(named->headColor(), Tallik::Widgets::KitColors::darkText);
    auto* unassigned = shown.secondLineText("Unassigned #Desk");
    ASSERT_TRUE(unassigned);
    EXPECT_EQ(unassigned->headLength(), 0);
    {
        // The head's ink is darker than the grey tail's.
        const QFontMetrics fm(named->look().font());
        // The width of the name in the line's own font is the x at which the dark part ends and
        // the grey part begins.
        const int split = fm.horizontalAdvance("Ann Lee");
        const QImage img = named->grab().toImage();
        // Returns the smallest grey value in the given columns, 0 being black and 255 white. The
        // upper bound is cut to the image, so a wide range does not read outside it.
        auto darkest = [&img](int from, int to) {
            int least = 255;
            for (int x = from; x < std::min(to, img.width()); ++x)
                for (int y = 0; y < img.height(); ++y) least = std::min(least, qGray(img.pixel(x, y)));
            return least;
        };
        // The two pixels after the split are skipped so that soft glyph edges do not count for the
        // tail. The head must be darker by more than 40 levels.
        EXPECT_LT(darkest(0, split), darkest(split + 2, img.width()) - 40);
    }
    ASSERT_NE(o.link.onUserChanged, nullptr);
    QPointer<QWidget> before = shown.body;
    // Reports a change of a user who is not on the page: the body must remain the same object.
    o.link.onUserChanged(o.link.refId, reinterpret_cast<tkd_zaz_user*>(&other));
    ShownPage::settle();
    EXPECT_EQ(shown.body, before) << "a user the page does not show changes nothing";
    o.name = "Ann Lee-Park";
    // The name was changed just before, and the page reads it again on this report. This window
    // does not let the page renew itself, so a new body is expected.
    o.link.onUserChanged(o.link.refId, reinterpret_cast<tkd_zaz_user*>(&o.handle));
    ShownPage::settle();
    EXPECT_NE(shown.body, before);
    EXPECT_TRUE(shown.secondLine("Ann Lee-Park #Sales"));
}

// In a page area that lets the page bring itself up to date, a change of a shown user leaves every
// part that shows the same: the other numbers' blocks, the owner control and the name field.
TEST_F(NumbersTest, AShownUsersChangeRemakesOnlyThePartsThatShowIt)
{
    CallFlowSupport::FlowPeople people;
    OwnerUser o;
    signInWithOwner(people, o);
    rows = {{2, "+1 646 555 0102", "Sales", 0, 2, 1, 0}, {4, "+1 646 555 0104", "Desk", 77, 2, 1, 0}};
    // The second argument lets the page renew itself, unlike the test before.
    ShownPage shown(ctx(), true);
    // The selected number has no owner; user 77 owns the other one. A change of that user
    // therefore concerns one block in the column and nothing in the details.
    QLineEdit* field = shown.nameFieldOf(number(2, "+1 646 555 0102", 0, 1, "Sales"));
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    // The pointers are QPointers so that a deleted widget shows as null instead of comparing equal
    // by a reused address.
    const QPointer<QWidget> body = shown.body, sales = shown.find("pnmNumber.+1 646 555 0102"),
                            owners = shown.find("pnmOwner"), name1 = field;
    ASSERT_TRUE(sales && owners);
    ASSERT_NE(o.link.onUserChanged, nullptr);
    o.link.onUserChanged(o.link.refId, reinterpret_cast<tkd_zaz_user*>(&o.handle)); // its presence, say
    ShownPage::settle();
    EXPECT_EQ(shown.body, body.data());
    EXPECT_EQ(shown.find("pnmNumber.+1 646 555 0102"), sales.data());
    EXPECT_EQ(shown.find("pnmOwner"), owners.data());
    EXPECT_EQ(shown.find("pnmName"), name1.data());

    o.name = "Ann Lee-Park";
    // This time the name differs, so the second line of number 4 has to change while the body, the
    // owner control and the focused field stay.
    o.link.onUserChanged(o.link.refId, reinterpret_cast<tkd_zaz_user*>(&o.handle));
    ShownPage::settle();
    EXPECT_EQ(shown.body, body.data()) << "the page itself stays";
    EXPECT_TRUE(shown.secondLine("Ann Lee-Park #Desk"));
    EXPECT_EQ(shown.find("pnmOwner"), owners.data()) << "the details show no owner: they stay";
    EXPECT_EQ(shown.find("pnmName"), name1.data());
    EXPECT_TRUE(name1 && name1->hasFocus());
}

TEST_F(NumbersTest, ANumberRowShowsItsFlagAndNamesALoadedSubscriptionOwnerByItsOwnName)
{
    // The session's list holds subscription 500 ("Sales Flow"), loaded or not yet.
    bool loaded = true;
    // Position 0 stands for subscription 500 and -1 for an id that is not in the list.
    TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) { return id == 500 ? int32_t(0) : int32_t(-1); });
    TKD_FAKE_ON(tkd_sl_at, [&loaded](void*, int32_t) {
        // Static, because the returned record holds a view of this string and is used after the
        // handler has returned.
        static const std::string first = "Sales Flow";
        tkd_SubscriptionInfo info{};
        info.id = 500;
        info.firstName = tkd_EString{first.data(), int32_t(first.size()), 0};
        // Read through the reference, so each case below decides whether the subscription counts
        // as loaded without registering the handler again.
        info.isReady = loaded ? 1 : 0;
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    struct Case {
        const char* what;
        uint64_t owner;
        bool loaded;
        QString shown;
    } cases[] = {
        {"a loaded subscription", 500, true, "Sales Flow"},
        {"a subscription not yet loaded goes by its user", 500, false, "#500"},
        {"nobody", 0, true, "Not assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the row is built, since the row takes the owner's text from the list then.
        // Not yet loaded, subscription 500 is shown as "#500" instead of its name.
        loaded = c.loaded;
        ZazPNMNumber n = number(7, "+1 415 555 0107", c.owner, 1, "Front");
        n.country = "US";
        // The last argument asks for the owner line; further down the same builder is called with
        // false.
        std::unique_ptr<QWidget> row(PhoneNumberWidget::build(ctx(), n, nullptr, true));
        EXPECT_TRUE(row->findChild<QWidget*>("phoneNumberFlag")) << "the country flag";
        EXPECT_TRUE(has(*row, c.shown));
        // The name follows the owner 5 px on, in a smaller font.
        auto* owner = row->findChild<QLabel*>("phoneNumberOwner");
        auto* name = row->findChild<QLabel*>("phoneNumberName");
        ASSERT_TRUE(owner && name);
        EXPECT_EQ(owner->text(), c.shown);
        EXPECT_EQ(name->text(), "#Front");
        EXPECT_LT(name->font().pixelSize(), owner->font().pixelSize());
    }
    // Without the owner line the name alone is the second line; without a name there is none.
    ZazPNMNumber n = number(8, "+1 415 555 0108", 0, 1, "Desk");
    std::unique_ptr<QWidget> named(PhoneNumberWidget::build(ctx(), n, nullptr, false));
    EXPECT_FALSE(named->findChild<QLabel*>("phoneNumberOwner"));
    ASSERT_TRUE(named->findChild<QLabel*>("phoneNumberName"));
    // With the owner line off, the name was the only thing in the second line; once cleared, no
    // name label is made.
    n.name.clear();
    std::unique_ptr<QWidget> bare(PhoneNumberWidget::build(ctx(), n, nullptr, false));
    EXPECT_FALSE(bare->findChild<QLabel*>("phoneNumberName"));
    // The number is scaled down, never cut, when its row is too narrow.
    auto* text = bare->findChild<QLabel*>("phoneNumberText");
    ASSERT_TRUE(text);
    bare->resize(400, 40);
    bare->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(text->font().pixelSize(), PhoneNumberWidget::kNumberPx);
    bare->resize(110, 40);
    // The smaller font is chosen when the resize is handled, so events run before it is measured.
    QCoreApplication::processEvents();
    EXPECT_LT(text->font().pixelSize(), PhoneNumberWidget::kNumberPx);
    // The text must fit the label at the reduced size, which shows that the whole number is still
    // readable.
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
}

TEST_F(NumbersTest, TheOwnerChoicesAreTheManagedSubscriptionsWithTheirPersonasGroupsThenNotAssigned)
{
    CallFlowSupport::FlowPeople people;
    // The first group belongs to the signed-in persona and the second to user 77, so the latter
    // must not be offered.
    people.groups = {{501, "Sales", CallFlowSupport::FlowPeople::kMe}, {502, "Others", 77}};
    people.install(ctx());
    // Signing in has made a manager of its own, so the fixture's is made again to be the one the
    // page reads.
    pnm = std::make_unique<ZazPhoneNumberManager>(ctx(), TKDFake::Handle{&native});
    TKD_FAKE_ON(tkd_zaz_user_uid, [](void*) -> uint64_t { return CallFlowSupport::FlowPeople::kMe; });
    // A contact is recognised by the address of its entry in people.groups. That vector must not
    // be changed afterwards, since growing it would move the entries.
    TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [&people](void* contact, void*) {
        static const std::string last = "Team";
        tkd_zaz_ContactInfo info{};
        for (auto& g : people.groups)
            if (&g == contact) {
                info.userId = g.id;
                info.firstName = tkd_EString{g.name.data(), int32_t(g.name.size()), 0};
                info.lastName = tkd_EString{last.data(), int32_t(last.size()), 0};
            }
        return info;
    });
    // The persona (1), a flow (43) and a subscription of someone else's (user id 9).
    struct Sub {
        uint64_t id, user;
        std::string name;
    };
    // The third entry has user id 9 and so belongs to somebody else; it is expected to be left
    // out. The list is static because the records returned below hold views of its names.
    static const std::vector<Sub> subs = {{1, 0, "Me"}, {43, 0, "Sales Flow"}, {44, 9, "Their line"}};
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(subs.size()); });
    TKD_FAKE_ON(tkd_sl_at, [](void*, int32_t i) {
        tkd_SubscriptionInfo info{};
        info.id = subs[size_t(i)].id;
        info.userId = subs[size_t(i)].user;
        info.firstName = tkd_EString{subs[size_t(i)].name.data(), int32_t(subs[size_t(i)].name.size()), 0};
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 1);
    auto page = std::make_shared<PNMPage>(ctx());
    page->selection().select(number(2, "+1 646 555 0102", 43));
    std::vector<std::string> shown;
    for (const auto& item : page->_assignList())
        shown.push_back(item.text.toStdString() + "=" + item.key.toStdString() + (item.selected ? "*" : ""));
    // The persona comes first, then her group as first and last name, then the flow that owns the
    // number, and finally key 0 for nobody.
    EXPECT_EQ(shown, (std::vector<std::string>{"Me=1", "Sales Team=501", "Sales Flow=43*", "Not assigned=0"}));
    // Every row shows a picture before its name; "Not assigned" the nobody icon.
    for (const auto& item : page->_assignList()) {
        ASSERT_TRUE(item.leading) << item.text.toStdString();
        // leading is a function that makes a new picture widget per call; without a parent the
        // caller owns it.
        std::unique_ptr<QWidget> pic(item.leading());
        ASSERT_TRUE(pic) << item.text.toStdString();
        auto* icon = dynamic_cast<Tallik::Widgets::AssetIcon*>(pic.get());
        // Compares two booleans, so it fails both when "Not assigned" lacks the nobody icon and
        // when another row has it.
        EXPECT_EQ(icon && icon->asset() == "assets/img/nobody.svg", item.key == "0") << item.text.toStdString();
    }
    Tallik::Widgets::ComboBoxList choices(page->_assignList(),
                                          {15, QFont::Normal, Tallik::Widgets::KitColors::darkText},
                                          [](const QString&) {});
    choices.resize(360, choices.sizeHint().height());
    choices.show();
    UiSupport::UiFixture::grab(choices, "numbers-owner-list");
    // The page's owner drop-down: rows 10 apart, the chosen one checked on grey, the others white.
    Tallik::Widgets::ComboBoxList owners(
        page->_assignList(), {15, QFont::Normal, Tallik::Widgets::KitColors::darkText}, [](const QString&) {}, nullptr,
        PNMPage::kOwnerListLook);
    owners.resize(360, owners.sizeHint().height());
    owners.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(owners.rowCount(), 4);
    // Wherever the pointer stands, it is over no row now; then it passes over the first.
    auto point = [&owners](int row, bool enter) {
        QEvent e(enter ? QEvent::Enter : QEvent::Leave);
        QCoreApplication::sendEvent(owners.row(row), &e);
    };
    // The real pointer may happen to rest over the list when it is shown, which would colour a
    // row. Sending Leave to each row gives a known start.
    for (int i = 0; i < owners.rowCount(); ++i) point(i, false);
    // Samples the background 4 pixels inside the left edge at half height, clear of the picture
    // and text. Widget coordinates are multiplied by the device pixel ratio, because the grabbed
    // image is in device pixels.
    auto groundOf = [&owners](int row) {
        const QImage image = owners.grab().toImage();
        const QRect r = owners.row(row)->geometry();
        return image
            .pixelColor(int((r.left() + 4) * image.devicePixelRatio()), int(r.center().y() * image.devicePixelRatio()))
            .rgb();
    };
    point(0, true);
    EXPECT_EQ(groundOf(0), QColor::fromRgba(Tallik::Widgets::KitColors::lightGreyFill).rgb()) << "hovered";
    point(0, false);
    UiSupport::UiFixture::grab(owners, "numbers-owner-dropdown");
    const QImage shot = owners.grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    for (int i = 0; i < owners.rowCount(); ++i) {
        const QRect row = owners.row(i)->geometry();
        // QRect::bottom() is top + height - 1, so one more has to be taken off to get the bare gap
        // of 10 between two rows.
        if (i > 0) EXPECT_EQ(row.top() - owners.row(i - 1)->geometry().bottom() - 1, 10) << i;
        const bool chosen = i == 2; // "Sales Flow", the number's owner
        const QColor ground = shot.pixelColor(int((row.left() + 4) * dpr), int(row.center().y() * dpr));
        EXPECT_EQ(ground.rgb(), QColor::fromRgba(chosen ? Tallik::Widgets::KitColors::lightGreyFill : 0xFFFFFFFF).rgb())
            << i;
        // Counts blue pixels where the check mark would be: strong blue and little red, which grey
        // and white grounds do not match. The chosen row must have some and the others none.
        int checkInk = 0;
        // The mark ends kCheckInset before the row's right edge and is kCheck wide, so the scan
        // covers that strip, 8 pixels above and below the middle.
        const int right = row.right() - Tallik::Widgets::ComboBoxList::kCheckInset;
        for (int x = right - Tallik::Widgets::ComboBoxList::kCheck; x <= right; ++x)
            for (int y = row.center().y() - 8; y <= row.center().y() + 8; ++y) {
                const QColor c = shot.pixelColor(int(x * dpr), int(y * dpr));
                if (c.blue() > 200 && c.red() < 120) ++checkInk;
            }
        EXPECT_EQ(checkInk > 0, chosen) << i;
    }
    bool logged = false;
    // A subscription without a persona is logged when its groups are asked for. Finding the entry
    // for 43 shows that the flow took that path and still stays in the choices.
    for (const auto& l : TKDFake::Core::instance().logs()) logged = logged || l.text == "Persona 43 not found";
    EXPECT_TRUE(logged) << "a flow has no persona: its groups are not looked for";
}

TEST_F(NumbersTest, RecentlyDeletedNumbersScrollInTheirOwnListUnderTheAlertBelowTheOthers)
{
    rows = {{2, "+1 646 555 0102", "", 0, 2, 1, 0}};
    // Five released numbers, ...0110 to ...0114, beside one active number. The last of them is
    // looked for below to show that the list holds them all.
    for (int i = 0; i < 5; ++i)
        rows.push_back({uint64_t(10 + i), "+44 20 7946 01" + std::to_string(10 + i), "", 0, 2, 0, 600});
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    w->resize(1000, 700);
    UiFixture::onWhite(*w);
    w->show();
    QCoreApplication::processEvents();
    auto* list = w->findChild<QWidget*>("pnmDeletedList");
    ASSERT_TRUE(list);
    // The limit is a maximum height, so a short list may be lower than it.
    EXPECT_EQ(list->maximumHeight(), PNMPage::kDeletedListHeight);
    EXPECT_LE(list->height(), PNMPage::kDeletedListHeight);
    EXPECT_TRUE(list->findChild<QWidget*>("pnmRestore.+44 20 7946 0114")) << "all five in the list";
    // The active number belongs to the column above and must not appear in the list of deleted
    // ones.
    EXPECT_FALSE(list->findChild<QWidget*>("pnmNumber.+1 646 555 0102"));
    EXPECT_TRUE(hasIcon(*w, "assets/img/alert-circle.svg"));
    UiSupport::UiFixture::grab(*w, "numbers-page-deleted");
    // Leaves the active number alone. Without released numbers the list is not made at all, while
    // the link to the subscription remains.
    rows.resize(1);
    w.reset(stack.createWidget(nullptr));
    EXPECT_FALSE(w->findChild<QWidget*>("pnmDeletedList"));
    EXPECT_TRUE(w->findChild<QWidget*>("pnmChangeSubscriptionLink"));
    stack.dispose();
}

// Follows one opening and one closing on the manual clock. turns() jumps to its target at the
// click, while assignedOpen() moves with time.
TEST_F(NumbersTest, TheAssignedCardFoldsOpenAndShutOver450msAsItsChevronTurnsHalfATurn)
{
    rows = {{2, "+1 646 555 0102", "", 9, 2, 1, 0}, {3, "+1 646 555 0103", "Desk", 9, 2, 1, 0}};
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    auto& clock = *static_cast<TKD::ManualScheduler*>(&ctx().scheduler());
    auto* clip = dialog.findChild<QWidget*>("pnmAssignedClip");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(page->assignedCollapsed());
    EXPECT_EQ(page->turns(), 0);
    // Folded, the clip around the rows asks for no height, which is what lets the card shrink to
    // its header.
    EXPECT_EQ(clip->sizeHint().height(), 0);
    QTest::mouseClick(dialog.findChild<QWidget*>("pnmAssignedHeader"), Qt::LeftButton);
    EXPECT_FALSE(page->assignedCollapsed());
    EXPECT_EQ(page->turns(), 0.5);
    clock.advance(PNMAssignNumberPage::kExpandMs / 2);
    // After half the time more than half of the way is done, because the movement starts fast and
    // slows down. It must not be finished yet either.
    EXPECT_GT(page->assignedOpen(), 0.5) << "fast out";
    EXPECT_LT(page->assignedOpen(), 1.0);
    clock.advance(PNMAssignNumberPage::kExpandMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->assignedOpen(), 1.0);
    auto* row = dialog.findChild<QWidget*>("pnmAction.+1 646 555 0103");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisibleTo(&dialog));
    EXPECT_GT(clip->sizeHint().height(), 0);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents(); // the layouts above follow, level by level
    // The size hint gives the height the rows need; the actual height has to catch up with it, or
    // rows would be cut off.
    EXPECT_EQ(clip->height(), clip->sizeHint().height()) << "the card grew to its rows";
    UiSupport::UiFixture::grab(dialog, "numbers-assign-open");
    QTest::mouseClick(dialog.findChild<QWidget*>("pnmAssignedHeader"), Qt::LeftButton);
    EXPECT_TRUE(page->assignedCollapsed());
    EXPECT_EQ(page->turns(), 0.0);
    clock.advance(PNMAssignNumberPage::kExpandMs); // its frames run on the window's ticker
    clock.advance(PNMAssignNumberPage::kExpandMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->assignedOpen(), 0.0);
    // Back at 0 the clip takes no room again, and the row still exists but is not visible.
    EXPECT_EQ(clip->sizeHint().height(), 0);
    EXPECT_FALSE(row->isVisibleTo(&dialog));
}

TEST_F(NumbersTest, EveryRowOfACardAndAFoldedCardsHeaderAreFollowedBy16)
{
    rows = {{1, "+1 415 555 0101", "", 0, 2, 1, 0}, {2, "+1 646 555 0102", "", 9, 2, 1, 0}};
    auto page = std::make_shared<PNMAssignNumberPage>(ctx(), 44);
    PNMDialog dialog(ctx(), page);
    UiFixture::onWhite(dialog);
    dialog.show();
    // Each pass lets one more level of nested layouts settle; measuring earlier could read heights
    // from before the final size.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    // The space from a widget's bottom to the bottom of the card's content that holds it.
    auto below = [&dialog](const char* name, const char* card) {
        // Looks up the widget and the card's direct child that holds its content, maps the
        // widget's bottom edge into that child and returns what remains below it.
        QWidget* w = dialog.findChild<QWidget*>(name);
        QWidget* inner = dialog.findChild<QWidget*>(card)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(w && inner) << name;
        // EXPECT_TRUE does not end the lambda, so a widget that is not found has to return here.
        // -1 is no possible gap, so the comparison at the caller fails too.
        if (!w || !inner) return -1;
        return inner->height() - (w->mapTo(inner, QPoint(0, w->height())).y());
    };
    EXPECT_EQ(below("phoneNumber.+1 415 555 0101", "pnmUnassigned"), PNMAssignNumberPage::kRowGap);
    EXPECT_EQ(below("pnmAssignedHeader", "pnmAssigned"), PNMAssignNumberPage::kRowGap) << "folded";
    QTest::mouseClick(dialog.findChild<QWidget*>("pnmAssignedHeader"), Qt::LeftButton);
    auto& clock = *static_cast<TKD::ManualScheduler*>(&ctx().scheduler());
    clock.advance(PNMAssignNumberPage::kExpandMs);
    // Two full durations bring the fold to its end before the gap under the last row is measured.
    clock.advance(PNMAssignNumberPage::kExpandMs);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(below("phoneNumber.+1 646 555 0102", "pnmAssigned"), PNMAssignNumberPage::kRowGap) << "open";
    UiSupport::UiFixture::grab(dialog, "numbers-assign-gaps");
}

// The owner control's avatar follows its user: a new picture of the chosen owner is drawn in the
// control as it stands, which a change report that shows the same name leaves in place.
TEST_F(NumbersTest, TheOwnerControlsAvatarTakesANewPictureOfTheOwnerInPlace)
{
    CallFlowSupport::FlowPeople people;
    OwnerUser o;
    signInWithOwner(people, o);
    rows = {{4, "+1 646 555 0104", "Desk", 77, 2, 1, 0}};
    ShownPage shown(ctx(), true);
    ASSERT_TRUE(shown.nameFieldOf(number(4, "+1 646 555 0104", 77, 1, "Desk")));
    const QPointer<QWidget> owners = shown.find("pnmOwner");
    auto* field = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(shown.body, "pnmOwner");
    ASSERT_TRUE(owners && field);
    // Fails if the control shows a fixed picture or the nobody icon instead of an avatar tied to
    // the user.
    auto* avatar = dynamic_cast<Tallik::Widgets::UserAvatar*>(field->leading());
    ASSERT_TRUE(avatar) << "the owner's avatar follows its user";
    // builds() is compared before and after, because the avatar object stays the same and only a
    // higher count tells that it was drawn again.
    const int builds = avatar->builds();
    ASSERT_NE(o.link.onUserChanged, nullptr);
    o.avatar = "https://example.invalid/ann.png";
    // The name is unchanged and only the picture's address is new, so the control has no reason to
    // be replaced.
    o.link.onUserChanged(o.link.refId, reinterpret_cast<tkd_zaz_user*>(&o.handle));
    ShownPage::settle();
    EXPECT_EQ(shown.find("pnmOwner"), owners.data()) << "the owner control stays";
    EXPECT_EQ(field->leading(), avatar);
    EXPECT_GT(avatar->builds(), builds) << "the new picture is drawn";
    UiSupport::UiFixture::grab(*shown.body, "numbers-page-owner-new-picture");
}

// The same number page is shown for an owned number and for one with owner 0. In the first case
// the picture may be anything but the nobody icon, in the second it must be that icon.
TEST_F(NumbersTest, TheOwnerFieldShowsTheOwnersAvatarOrTheNobodyIcon)
{
    rows = {{2, "+1 646 555 0102", "", 44, 2, 1, 0}, {3, "+1 212 555 0103", "", 0, 2, 1, 0}};
    auto page = std::make_shared<PNMPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    for (const auto& [id, text, owner, nobody] :
         std::vector<std::tuple<uint64_t, const char*, uint64_t, bool>>{{2, "+1 646 555 0102", 44, false},
                                                                        {3, "+1 212 555 0103", 0, true}}) {
        // The selection is set directly and the view built after it, so each pass shows the
        // details of its own number.
        page->selection().select(number(id, text, owner));
        std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
        auto* field = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(w, "pnmOwner");
        ASSERT_TRUE(field) << text;
        ASSERT_TRUE(field->leading()) << text;
        auto* icon = dynamic_cast<Tallik::Widgets::AssetIcon*>(field->leading());
        EXPECT_EQ(icon && icon->asset() == "assets/img/nobody.svg", nobody) << text;
        if (nobody) EXPECT_EQ(field->text(), "Not assigned");
        w->resize(1000, 600);
        w->show();
        UiSupport::UiFixture::grab(*w, nobody ? "numbers-page-owner-nobody" : "numbers-page-owner");
    }
}

TEST_F(NumbersTest, TheNumberColumnAndTheDeletedListKeepTheirPlaceWhenThePageRebuilds)
{
    rows.clear();
    // Ids 100 to 113 with texts ...0110 to ...0123. Together with six released numbers, ...0110 to
    // ...0115, both lists are long enough to scroll.
    for (int i = 0; i < 14; ++i)
        rows.push_back({uint64_t(100 + i), "+1 415 555 01" + std::to_string(10 + i), "", 0, 2, 1, 0});
    for (int i = 0; i < 6; ++i)
        rows.push_back({uint64_t(200 + i), "+44 20 7946 01" + std::to_string(10 + i), "", 0, 2, 0, 600});
    ShownPage shown(ctx());
    ShownPage::settle();
    // The scroll area a block stands in.
    auto areaOf = [&shown](const QString& block) -> QScrollArea* {
        // Starts from a block and climbs to the nearest scroll area, so the column and the deleted
        // list, which scroll separately, are told apart by the block that is asked for.
        for (QWidget* w = shown.find(block); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
        return nullptr;
    };
    const QString last = "pnmNumber.+1 415 555 0123", lastDeleted = "pnmRestore.+44 20 7946 0115";
    ASSERT_TRUE(areaOf(last));
    ASSERT_TRUE(areaOf(lastDeleted));
    QScrollBar* numbers = areaOf(last)->verticalScrollBar();
    QScrollBar* deleted = areaOf(lastDeleted)->verticalScrollBar();
    ASSERT_GT(numbers->maximum(), 0) << "more numbers than the column holds";
    ASSERT_GT(deleted->maximum(), 0) << "more deleted numbers than their list holds";
    numbers->setValue(numbers->maximum());
    deleted->setValue(deleted->maximum());
    // The positions are kept as plain numbers, because both scroll bars belong to the page that
    // the next click replaces.
    const int numbersAt = numbers->value(), deletedAt = deleted->value();
    // Selecting the last number rebuilds the page; both lists stay where the user scrolled them.
    QTest::mouseClick(shown.find(last), Qt::LeftButton);
    ShownPage::settle();
    ShownPage::settle();
    ASSERT_TRUE(shown.page->selection().selected());
    // The last of the fourteen has id 100 + 13 = 113.
    EXPECT_EQ(shown.page->selection().selected()->id, 113u);
    ASSERT_TRUE(areaOf(last));
    // The old bar is compared as an address and not used any more. Without this check, unchanged
    // positions could simply mean that nothing was rebuilt.
    EXPECT_NE(areaOf(last)->verticalScrollBar(), numbers) << "the page was built anew";
    EXPECT_EQ(areaOf(last)->verticalScrollBar()->value(), numbersAt);
    EXPECT_EQ(areaOf(lastDeleted)->verticalScrollBar()->value(), deletedAt);
    UiSupport::UiFixture::grab(shown.window, "numbers-page-scrolled-rebuilt");
}

TEST_F(NumbersTest, APurchasedNumberIsLookedForInTheManagersOrder)
{
    // The manager lists a released copy of the number before the active one: the first match ends
    // the wait, and a released number is not selected.
    rows = {{5, "+1 555 010 0005", "", 0, 2, 0, 600}, {6, "+1 555 010 0005", "", 0, 2, 1, 0}};
    ShownPage shown(ctx());
    // The text is reduced to 15550100005, which both rows match. The released one comes first and
    // decides the outcome.
    shown.page->_onNumberAdded("+1 (555) 010-0005");
    ShownPage::settle();
    EXPECT_TRUE(shown.page->selection().pendingDigits().isEmpty());
    EXPECT_FALSE(shown.page->selection().selected());
    // Listed the other way round, the active one is selected.
    rows = {rows[1], rows[0]};
    // The first wait is over, so the purchase is announced again; the page then looks through the
    // rows in their new order and finds number 6 first.
    shown.page->_onNumberAdded("+1 (555) 010-0005");
    ShownPage::settle();
    ASSERT_TRUE(shown.page->selection().selected());
    EXPECT_EQ(shown.page->selection().selected()->id, 6u);
}
