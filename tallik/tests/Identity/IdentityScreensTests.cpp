// The identity screens over a scripted subscription list and transport: the status item by
// status, the cancel question, the identities with their dividers, Apply and the two deletes,
// one verification popup at a time whose onProceed runs only after Continue, and the "Apply to"
// page that marks the subscription of the same name and opens its editor with the name.
#include "Profile/ProfileFixture.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Identity/ApplyVerificationToEntity.h"
#include "Tallik/Identity/IdentityController.h"
#include "Tallik/Identity/IdentityVerificationPanel.h"
#include "Tallik/Identity/StartIdentityVerificationPopup.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include "Tallik/Profile/ProfileEdit.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QVBoxLayout>

#include <memory>
#include <string>
#include <utility>

using Tallik::Identity::ApplyVerificationToEntity;
using Tallik::Identity::IdentityController;
using Tallik::Identity::IdentityVerificationPanel;
using Tallik::Identity::StartIdentityVerificationPopup;
using Tallik::Widgets::TallikConfirmDialog;
using PanelDisplay = IdentityVerificationPanel::Display;

namespace {

// The counts and indexes in the tests below rest on this reply. Ids 1 and 2 are verified and id 3
// still requires input, so three rows show and two of them offer Apply. Entry 0 is automatic and
// entry 1 is manual, which is what splits the two delete paths, so keep the order when adding
// entries.
const char* kList = R"({"retcode":0,"verifications":[
    {"id":1,"source":"auto","document":{"status":"verified","first_name":"Ann","last_name":"Lee"}},
    {"id":2,"source":"manual","document":{"status":"verified","first_name":"Bo","last_name":"Ng"}},
    {"id":3,"source":"auto","document":{"status":"requires_input","first_name":"Cy","last_name":"Ode"}}]})";

// A page that shows the panel.
class PanelPage : public Tallik::Utils::ViewPage {
public:
    // The context is kept by reference, so it has to outlive the page.
    explicit PanelPage(TKD::UiContext& ctx) : m_ctx(ctx) {}
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
    {
        auto* w = new QWidget(parent);
        auto* v = new QVBoxLayout(w);
        // The panel opens further pages through the pusher it gets from this page, which ties
        // Apply to the page's own stack.
        v->addWidget(new IdentityVerificationPanel(m_ctx, pusher()));
        v->addStretch(1);
        return w;
    }
    TKD::UiContext& m_ctx;
};

// Scripts a list of two subscriptions: index 0 is the main one, id 42, named by first0, and index
// 1 is id 5, named by first1. Both report the same status string.
class IdentityScreensTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(2); });
        // The fake reads the fixture's members anew at each call, so a test changes svs or a name
        // and the next read sees it. The returned strings point into those members without owning
        // them, which is why n is a reference: a local copy would be gone once the lambda returns.
        TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t i) {
            tkd_SubscriptionInfo info{};
            info.id = i == 0 ? 42 : 5;
            info.svs = tkd_EString{svs.data(), int32_t(svs.size()), 0};
            const std::string& n = i == 0 ? first0 : first1;
            info.firstName = tkd_EString{n.data(), int32_t(n.size()), 0};
            return info;
        });
        // Created after both fakes are set, so that reads of the list get the scripted answers.
        // The address of m_list merely serves as a handle, since the fakes ignore their pointer
        // argument.
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&m_list}, 42);
    }
    // The string is set before the notice goes out, because the notice carries the id alone and
    // the new status has to be read back from the list.
    void status(const std::string& s)
    {
        svs = s;
        TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
        settle();
    }
    // Gives an empty string when no status item is shown, so a comparison with a state name fails
    // instead of dereferencing null.
    QString statusState() const
    {
        auto* w = find("identity.status");
        return w ? w->property("state").toString() : QString();
    }
    // Clicks the middle of the widget in window coordinates, so the widget must lie inside the
    // window. On null the assertion leaves this helper but not the calling test, so a test that
    // must stop there has to check the widget itself.
    void tap(QWidget* w)
    {
        ASSERT_TRUE(w);
        clickAt(w->mapTo(window.get(), QPoint(w->width() / 2, w->height() / 2)));
        settle();
    }

    std::string svs = "not_verified", first0 = "Ann Lee", first1 = "Shop";
    int m_list = 0;
};

} // namespace

// Eight known statuses fold into four displays. Those that share a display, such as "created" and
// "processing", are the ones the panel can move between without rebuilding its status row.
TEST(IdentityDisplay, StatusTable)
{
    EXPECT_EQ(IdentityVerificationPanel::displayFor("not_verified"), PanelDisplay::notVerified);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("verified"), PanelDisplay::verified);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("redacted"), PanelDisplay::verified);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("name_mismatch"), PanelDisplay::verified);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("requires_input"), PanelDisplay::needsInput);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("canceled"), PanelDisplay::needsInput);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("created"), PanelDisplay::processing);
    EXPECT_EQ(IdentityVerificationPanel::displayFor("processing"), PanelDisplay::processing);
    // An unknown status falls back to the not verified display.
    EXPECT_EQ(IdentityVerificationPanel::displayFor("odd"), PanelDisplay::notVerified);
}

TEST_F(IdentityScreensTests, TheStatusItemStartsRetriesOrAsksToCancel)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    EXPECT_TRUE(IdentityController::shared(ctx()).loopRunning());
    EXPECT_EQ(statusState(), "notVerified");
    tap(find("identity.status"));
    EXPECT_TRUE(StartIdentityVerificationPopup::isShown(ctx()));
    // One paragraph with the verified mark inline after "A verified badge".
    QWidget* badge = find("identity.popup.badge");
    ASSERT_TRUE(badge);
    // U+FFFC is the character Qt text uses in place of an inline object, so finding it here shows
    // that the mark sits inside the sentence and is not a separate widget beside it.
    EXPECT_TRUE(badge->property("text").toString().startsWith(
        QString("A verified badge ") + QChar(QChar::ObjectReplacementCharacter) + " increases trust"))
        << badge->property("text").toString().toStdString();
    EXPECT_GT(badge->height(), 0);
    grab(window.get(), "identity-popup");
    StartIdentityVerificationPopup::close(ctx());
    settle();
    EXPECT_FALSE(StartIdentityVerificationPopup::isShown(ctx()));

    status("canceled");
    // The state property has its own wording: "canceled" maps to needsInput, and the item reports
    // that as "failed".
    EXPECT_EQ(statusState(), "failed");
    status("created");
    EXPECT_EQ(statusState(), "processing");
    grab(window.get(), "identity-processing");
    tap(find("identity.status"));
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Cancel verification");
    TallikConfirmDialog::answer(ctx(), false);
    settle();
    // The count covers the whole test: neither declining the question nor the earlier statuses
    // sent a request about verifications.
    EXPECT_EQ(sentCount("verifications"), 0u);
}

TEST_F(IdentityScreensTests, IdentitiesWithDividersApplyAndDeletes)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    status("verified");
    EXPECT_TRUE(find("identity.waiting")); // the first fetch runs
    ASSERT_TRUE(sentTo("verifications"));
    sentTo("verifications")->answer(200, kList);
    settle();
    EXPECT_EQ(findAll("identity.item").size(), 3);
    // Dividers stand between the rows, so three identities give two.
    EXPECT_EQ(findAll("identity.divider").size(), 2);
    // The entry with requires_input gets no Apply.
    EXPECT_EQ(findAll("identity.apply").size(), 2);
    grab(window.get(), "identity-list");
    EXPECT_FALSE(dialog());
    tap(findAll("identity.apply").front());
    ASSERT_TRUE(std::dynamic_pointer_cast<ApplyVerificationToEntity>(area->pages().back()));
    area->popPage();
    settle();

    auto* panel = Tallik::Widgets::childOf<IdentityVerificationPanel>(window);
    ASSERT_TRUE(panel);
    // A copy, so its entries stay usable whatever the store does to its own list during the
    // deletes.
    const auto list = IdentityController::shared(ctx()).verifications();
    // Taken before the manual delete, so that a request sent by it would show as a difference.
    const size_t before = http().sent.size();
    panel->deleteIdentity(list[1]); // not automatic: the support warning only
    settle();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(http().sent.size(), before);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    // An automatic identity asks first, with the name joined from its first and last name, and the
    // DELETE for id 1 is looked for after the question is answered with yes.
    panel->deleteIdentity(list[0]);
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Delete 'Ann Lee' identity ?");
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    ASSERT_TRUE(sentTo("verifications/1"));
    EXPECT_EQ(sentTo("verifications/1")->request.method, "DELETE");

}

// The panel still shown after its page stack is gone (the window dropped the area first): Apply
// opens nothing.
TEST_F(IdentityScreensTests, ApplyOnAPanelThatOutlivedItsStackOpensNothing)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    status("verified");
    ASSERT_TRUE(sentTo("verifications"));
    sentTo("verifications")->answer(200, kList);
    settle();
    ASSERT_EQ(findAll("identity.apply").size(), 2);
    // A weak pointer, since a shared one would itself keep the page alive and spoil the check at
    // the end.
    std::weak_ptr<Tallik::Utils::ViewPage> shown = area->pages().back();
    area.reset();
    ASSERT_EQ(findAll("identity.apply").size(), 2) << "the panel still shows";
    tap(findAll("identity.apply").front());
    EXPECT_FALSE(dialog());
    // The page is really gone, so neither the surviving panel nor its pusher holds it.
    EXPECT_TRUE(shown.expired());
}

TEST_F(IdentityScreensTests, OnePopupAtATimeAndOnProceedOnlyAfterContinue)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    int first = 0, second = 0;
    StartIdentityVerificationPopup::show(ctx(), [&] { ++first; });
    // The second call takes over the popup, and the first callback is dropped without being run.
    StartIdentityVerificationPopup::show(ctx(), [&] { ++second; });
    settle();
    EXPECT_EQ(findAll("identity.popup").size(), 1);
    EXPECT_EQ(first, 0);
    auto* go = find("identity.popup.continue");
    ASSERT_TRUE(go);
    tap(go);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(StartIdentityVerificationPopup::isShown(ctx()));
}

// The popup is the window's dialog: a dialog that is up when it opens goes first.
TEST_F(IdentityScreensTests, ThePopupClosesTheDialogThatIsUp)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    int gone = 0;
    Tallik::Widgets::OverlayDialogOptions options;
    options.onDispose = [&gone] { ++gone; };
    auto* other = new QWidget;
    other->setObjectName("other.dialog");
    Tallik::Widgets::OverlayLayer::showDialog(ctx(), other, std::move(options));
    settle();
    StartIdentityVerificationPopup::show(ctx());
    settle();
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(find("other.dialog"));
    EXPECT_EQ(dialog(), find("identity.popup"));
    // One overlay item is left, so the replaced dialog leaves nothing behind it.
    EXPECT_EQ(overlayItems(), 1u);
    grab(window.get(), "identity-popup-over-dialog");
}

TEST_F(IdentityScreensTests, ApplyToMarksTheSameNameAndOpensItsEditorWithTheName)
{
    auto page = std::make_shared<ApplyVerificationToEntity>(ctx(), "Ann Lee");
    openAbove(page);
    auto cards = findAll("identity.apply.entity");
    ASSERT_EQ(cards.size(), 2);
    // Each subscription is a white card.
    for (QWidget* card : cards) EXPECT_TRUE(dynamic_cast<Tallik::Widgets::PanelCard*>(card));
    // The page was given "Ann Lee", which equals the name of subscription 0 and differs from
    // "Shop".
    EXPECT_TRUE(cards[0]->property("checked").toBool());
    EXPECT_FALSE(cards[1]->property("checked").toBool());
    // A service user's tile with the initials of the subscription's name.
    for (const auto& [card, name] : {std::pair{cards[0], "Ann Lee"}, std::pair{cards[1], "Shop"}}) {
        auto* tile = card->findChild<QWidget*>("avatarFill");
        ASSERT_TRUE(tile) << name;
        std::unique_ptr<QWidget> expected(
            Tallik::Widgets::Avatar::fill(ctx(), 40, Tallik::Widgets::AvatarType::Tallik, QString(), 40, 4, name));
        // Image comparison covers the size as well as the pixels, so the expected tile is brought
        // to the shown tile's size first.
        expected->resize(tile->size());
        EXPECT_TRUE(tile->grab().toImage() == expected->grab().toImage()) << name;
    }
    grab(window.get(), "identity-apply-to");
    // The unmarked card is tapped on purpose: the editor must then hold the identity's name, "Ann
    // Lee", and not the subscription's own name, "Shop".
    tap(cards[1]);
    auto edit = std::dynamic_pointer_cast<Tallik::Profile::ProfileEdit>(area->pages().back());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->editor.model.name, "Ann Lee");
    EXPECT_EQ(area->pages().size(), 2u);
}

// A long subscription name on "Apply to" takes at most two lines and ends in an ellipsis.
TEST_F(IdentityScreensTests, ApplyToCutsALongNameAfterTwoLines)
{
    // Set before the page is made, so that the page reads the long name from the list.
    first1 = "Front desk and after-hours support line of the whole company, its branches, its partners and "
             "every one of their many, many departments, offices, desks, teams, shifts and lines, in every town and "
             "every country where any of them has ever answered a call";
    auto page = std::make_shared<ApplyVerificationToEntity>(ctx(), "Ann Lee");
    openAbove(page);
    // Layout requests are posted events, and handling one can post another, so several rounds let
    // the label reach its final width before its lines are counted.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    auto names = findAll("identity.apply.entity.name");
    ASSERT_EQ(names.size(), 2);
    auto* name = dynamic_cast<Tallik::Widgets::LinesLabel*>(names[1]);
    ASSERT_TRUE(name);
    const QStringList lines = name->shownLines();
    ASSERT_EQ(lines.size(), 2) << lines.join("|").toStdString() << " width " << name->width();
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    // Exactly two font heights: the second line is not clipped and no room is kept for a third.
    EXPECT_EQ(name->height(), 2 * QFontMetrics(name->font()).height()) << "both lines show";
    grab(window.get(), "identity-apply-to-long");
}

// Store notices that leave what the panel shows as it was keep its rows: a press on "Apply" that
// spans a status move inside the verified state and the fetch it starts (its start and its answer
// with the same identities) still opens "Apply to"; a status of the same display state keeps the
// status row.
TEST_F(IdentityScreensTests, NoticesThatChangeNothingShownKeepTheRowsAndAPressOnThem)
{
    openAbove(std::make_shared<PanelPage>(ctx()));
    status("created");
    // QPointer turns null when the row is destroyed, so a new row that happens to get the same
    // address can't pass for the old one.
    QPointer<QWidget> row = find("identity.status");
    ASSERT_TRUE(row);
    status("processing");
    EXPECT_EQ(find("identity.status"), row.data()) << "the status row was made again";
    EXPECT_EQ(statusState(), "processing");

    status("verified");
    ASSERT_TRUE(sentTo("verifications"));
    sentTo("verifications")->answer(200, kList);
    settle();
    QPointer<QWidget> apply = findAll("identity.apply").front();
    ASSERT_TRUE(apply);
    const size_t pages = area->pages().size();
    const QPoint at(apply->width() / 2, apply->height() / 2);
    // The press goes straight to the button and is held, so the notices below arrive in the middle
    // of a click.
    QTest::mousePress(apply, Qt::LeftButton, {}, at);
    const size_t sent = http().sent.size();
    status("redacted"); // still verified: the identities are fetched again
    // Exactly one more request: the move from "verified" to "redacted" starts a fetch though the
    // display stays the same.
    ASSERT_EQ(http().sent.size(), sent + 1);
    http().sent.back()->answer(200, kList);
    settle();
    // Had the rows been rebuilt, the pressed button would be gone and this would be null. The
    // assertion also stops the test before the release is sent to it.
    ASSERT_TRUE(apply) << "Apply was made again";
    EXPECT_EQ(findAll("identity.apply").front(), apply.data());
    grab(window.get(), "identity-list-kept");
    QTest::mouseRelease(apply, Qt::LeftButton, {}, at);
    settle();
    // The release completes the click begun before the fetch, which adds a single page.
    ASSERT_EQ(area->pages().size(), pages + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ApplyVerificationToEntity>(area->pages().back()));
}
