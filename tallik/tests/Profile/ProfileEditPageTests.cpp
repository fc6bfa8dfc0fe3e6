// The "Edit profile" page over a scripted subscription list and transport: the name badge's
// states, the verified names that turn it blue at once, the 2-second name check that each key
// restarts and that goes with the page, the verified-name menu, and the save that closes the page
// or, refused, keeps it with its edits.
#include "ProfileFixture.h"
#include "TKD/Rest/TkdRESTRequest.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKL/Ivr/IvrPreset.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/Identity/IdentityController.h"
#include "Tallik/Profile/ProfileEdit.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Numbers/ViewNumbersPanel.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <string>

using Tallik::Identity::IdentityController;
using Tallik::Profile::ProfileEdit;
using Tallik::Widgets::TallikWarningDialog;
using Badge = ProfileEdit::Badge;

namespace {

// Two of the three entries are "verified", so the name menu has Ann Lee at row 0 and Cy Ode at row
// 1, with no row 2. Bo Ng, between them, must stay out. Tests address the rows by these numbers,
// so a change of order or status here changes what they click.
const char* kList = R"({"retcode":0,"verifications":[
    {"id":1,"source":"auto","document":{"status":"verified","first_name":"Ann","last_name":"Lee"}},
    {"id":2,"source":"manual","document":{"status":"requires_input","first_name":"Bo","last_name":"Ng"}},
    {"id":3,"source":"auto","document":{"status":"verified","first_name":"Cy","last_name":"Ode"}}]})";

// The fakes read the fields below at each call. A test changes the subscription by setting a field
// and then reporting the change with __onSubscriptionChanged; the report comes second, as it is
// what makes the page look again.
class ProfileEditPageTest : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        // The main subscription and the persona 5, "Ann Lee".
        TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(2); });
        // Builds the record afresh on each call. The strings are lent as pointer and length into
        // the fixture's members, so those must outlive the record's use. Index 0 is the main
        // subscription 42, and any other index gives the persona 5.
        TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t i) {
            tkd_SubscriptionInfo info{};
            info.id = i == 0 ? 42 : 5;
            info.isReady = 1;
            // Both records carry the same status, so one assignment to svs changes it for the main
            // subscription and the persona together.
            info.svs = tkd_EString{svs.data(), int32_t(svs.size()), 0};
            if (i == 1) {
                info.userId = userOf5;
                info.firstName = tkd_EString{first.data(), int32_t(first.size()), 0};
                info.lastName = tkd_EString{last.data(), int32_t(last.size()), 0};
            }
            return info;
        });
        // Position 0 for 42, 1 for 5, and -1 for an unknown id such as 7. Setting gone turns the
        // answer for 5 into -1, which is how a test takes the persona away, although
        // tkd_sl_listSize goes on answering 2.
        TKD_FAKE_ON(tkd_sl_findPos, [this](void*, uint64_t id) {
            return int32_t(id == 42 ? 0 : id == 5 && !gone ? 1 : -1);
        });
        // The address of a member stands as the update's handle: it is not null and stays valid
        // for the whole test.
        TKD_FAKE_ON(tkd_rest_spu_create, [this](auto...) -> void* { return &m_update; });
        // Keeps the reference id the request registers under. Tests pass it to __onFailed or
        // __onCompleted to answer that very request; it is -1 until a request has been linked.
        TKD_FAKE_ON(tkd_rest_setLink, [this](void*, const tkd_rest_Link* link) { refId = int32_t(link->refId); });
        // The list comes last, so that whatever it asks while it is being made already reaches the
        // fakes above.
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&m_list}, 42);
    }
    // Puts a new editor on top and answers the verifications fetch, so a test starts with the
    // verified names known and the badge no longer busy. A newName is shown in the field in place
    // of the subscription's own name.
    void open(std::optional<QString> newName = {})
    {
        // This record is made by hand and not read from the list, so its id and name have to agree
        // with what the fakes tell of subscription 5.
        TKD::TkdSubscription s;
        s.subscriptionId = 5;
        s.category = TKD::TkdSubscription::Persona;
        s.fullName = "Ann Lee";
        s.bio = "hello";
        page = std::make_shared<ProfileEdit>(ctx(), s, newName);
        openAbove(page);
        settle();
        // The fetch may be absent, as not every opening has to send one; then there is nothing to
        // answer.
        if (auto* fetch = sentTo("verifications")) {
            fetch->answer(200, kList);
            settle();
        }
    }
    // The persona 5, "Ann Lee".
    static TKD::TkdSubscription persona()
    {
        TKD::TkdSubscription s;
        s.subscriptionId = 5;
        s.category = TKD::TkdSubscription::Persona;
        s.fullName = "Ann Lee";
        return s;
    }
    QLineEdit* nameField() const { return find<QLineEdit>("nameField"); }
    // Reads the state from the widget's dynamic property. The result is empty when there is no
    // badge, so a comparison with a state name fails instead of crashing.
    QString badge() const
    {
        auto* b = find<QWidget>("profile.edit.badge");
        return b ? b->property("badge").toString() : QString();
    }
    // The fill of the badge's box.
    QColor badgeFill() const
    {
        auto* b = find<QWidget>("profile.edit.badge");
        auto* box = b ? Tallik::Widgets::childOf<Tallik::Widgets::RoundBox>(b) : nullptr;
        // Without a badge or a box the colour is invalid, which equals none of the valid theme
        // colours the tests compare with.
        return box ? box->fill() : QColor();
    }
    // Settles after the key, so the page has dealt with this edit before the next one comes.
    void typeKey(const QString& key)
    {
        QTest::keyClicks(nameField(), key);
        settle();
    }
    // Edits by key events, since QLineEdit::setText would not emit textEdited. The field passes
    // through every prefix: "Cy Ode" goes by way of "C", "Cy" and "Cy Od", and each of them is an
    // edit the page sees.
    void replaceName(const QString& text)
    {
        nameField()->selectAll();
        QTest::keyClick(nameField(), Qt::Key_Delete);
        settle();
        for (QChar c : text) typeKey(QString(c));
    }

    std::string svs = "verified";
    std::string first = "Ann", last = "Lee";
    // Set before the change report for 5, so that the list no longer finds it when the page asks.
    bool gone = false;
    uint64_t userOf5 = 0;
    // A second owner beside the page area: a popped page lives on until this is reset or given
    // another page.
    std::shared_ptr<ProfileEdit> page;
    int32_t refId = -1;
    int m_list = 0;
    int m_update = 0;
};

} // namespace

TEST(ProfileEditBadge, FirstMatchWins)
{
    // The rows hold the order of precedence. With a verified name, busy and waiting both set, busy
    // wins; without busy, waiting wins; only then does the status count. A "verified" status with
    // a name that is not accepted gives other, while "requires_input" gives needsInput.
    struct Case {
        const char* status;
        bool nameOk, busy, waiting;
        Badge badge;
    } cases[] = {
        {"verified", true, true, true, Badge::busy},
        {"verified", true, false, true, Badge::waiting},
        {"processing", true, false, false, Badge::pending},
        {"created", false, false, false, Badge::pending},
        {"not_verified", true, false, false, Badge::notStarted},
        {"canceled", false, false, false, Badge::notStarted},
        {"verified", true, false, false, Badge::verified},
        {"redacted", true, false, false, Badge::verified},
        {"name_mismatch", true, false, false, Badge::verified},
        {"verified", false, false, false, Badge::other},
        {"requires_input", false, false, false, Badge::needsInput},
        {"unknown", true, false, false, Badge::other},
    };
    // Several rows share the status "verified", so a failure is told apart by the expected badge
    // as well as by the printed status.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileEdit::badgeFor(c.status, c.nameOk, c.busy, c.waiting), c.badge) << c.status;
}

TEST_F(ProfileEditPageTest, AVerifiedNameTurnsBlueAtOnceAnotherWaitsTwoSecondsAfterTheLastKey)
{
    open();
    EXPECT_EQ(page->title(), "Edit profile");
    ASSERT_NE(nameField(), nullptr);
    EXPECT_EQ(nameField()->text(), "Ann Lee");
    EXPECT_EQ(badge(), "verified");

    // The prefixes typed on the way are not verified names, so the last key must also drop the
    // wait that "Cy Od" began.
    replaceName("Cy Ode"); // another verified name: no timer, no check
    EXPECT_EQ(badge(), "verified");
    EXPECT_FALSE(page->nameCheckPending());
    EXPECT_EQ(sentCount("check_name"), 0u);

    replaceName("Cy Od");
    EXPECT_EQ(badge(), "waiting");
    // One millisecond short of the interval T. The key that follows starts it over, so after
    // another T - 1 nothing has been sent, although 2T - 2 have passed since the first wait began.
    // The single millisecond after that sends the check.
    clock().advance(ProfileEdit::kNameCheckMs - 1);
    typeKey("x"); // restarts the 2 s
    clock().advance(ProfileEdit::kNameCheckMs - 1);
    settle();
    EXPECT_EQ(sentCount("check_name"), 0u);
    clock().advance(1);
    settle();
    // Exactly one request: the waits cut short by earlier keys must not send theirs as well.
    ASSERT_EQ(sentCount("check_name"), 1u);
    // The check carries the name as it stands after the last key. A space in a query may be
    // written as %20 or as +, and either is accepted.
    EXPECT_TRUE(sentTo("check_name")->request.url.contains("Cy%20Odx") ||
                sentTo("check_name")->request.url.contains("Cy+Odx"))
        << sentTo("check_name")->request.url.toStdString();
    // "Cy Odx" is not among the fetched names, so here the badge turns to verified through the
    // service's answer alone.
    sentTo("check_name")->answer(200, R"({"retcode":0,"result":"verified"})");
    settle();
    EXPECT_TRUE(page->nameWillBeVerified());
    EXPECT_EQ(badge(), "verified");
    grab(window.get(), "profile-edit");
}

// The badge drawn anew for a state change stands at once beside the name field.
TEST_F(ProfileEditPageTest, TheRedrawnBadgeStandsBesideTheNameAtOnce)
{
    open();
    replaceName("Cy Od");
    ASSERT_EQ(badge(), "waiting");
    auto* b = find<QWidget>("profile.edit.badge");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    // Both positions are mapped to the window, because the field and the badge need not share a
    // parent. The badge's left edge has to be at or beyond the field's right edge, x plus width.
    EXPECT_GE(b->mapTo(window.get(), QPoint()).x(), nameField()->mapTo(window.get(), QPoint()).x() + nameField()->width())
        << "after the field";
}

// The badge is brought up to date in place: its box stays through every key and identity update
// (a hover or press on it goes on), and a running wait indicator keeps turning while the check runs.
TEST_F(ProfileEditPageTest, TheBadgeAndItsWaitIndicatorStayWhileTheNameCheckRuns)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    open();
    // A QPointer becomes null when its widget is destroyed, so it shows whether the same box lives
    // on. Comparing it with a new lookup also shows that no second badge has taken its place.
    QPointer<QWidget> box = find<QWidget>("profile.edit.badge");
    ASSERT_TRUE(box);
    replaceName("Cy Od");
    ASSERT_EQ(badge(), "waiting");
    EXPECT_EQ(find<QWidget>("profile.edit.badge"), box.data());
    // The check goes out and is left unanswered, which holds the badge in busy for the steps that
    // follow.
    clock().advance(ProfileEdit::kNameCheckMs);
    settle();
    ASSERT_EQ(sentCount("check_name"), 1u);
    ASSERT_EQ(badge(), "busy");
    QPointer<Tallik::Widgets::Spinner> spinner = Tallik::Widgets::childOf<Tallik::Widgets::Spinner>(box.data());
    ASSERT_TRUE(spinner);

    // The field now holds "Cy Ode". Busy still outranks verified as the state, so the fill is what
    // shows that the name counts.
    typeKey("e"); // a verified name while the check still runs: the box turns blue, the indicator turns on
    ASSERT_EQ(badge(), "busy");
    EXPECT_EQ(badgeFill(), QColor::fromRgba(KitColors::lightAccent));
    EXPECT_TRUE(box) << "the badge was made anew";
    EXPECT_TRUE(spinner) << "the wait indicator was made anew";
    EXPECT_EQ(find<QWidget>("profile.edit.badge"), box.data());
    grab(window.get(), "profile-edit-checking");

    // This answer is for "Cy Od", the name that was checked, while the field has moved on to "Cy
    // Ode", which is verified by the list itself.
    sentTo("check_name")->answer(200, R"({"retcode":0,"result":"verified"})");
    settle();
    EXPECT_EQ(badge(), "verified");
    EXPECT_TRUE(box);
    EXPECT_EQ(find<QWidget>("profile.edit.badge"), box.data());
    EXPECT_TRUE(box->isVisible());
}

TEST_F(ProfileEditPageTest, AVerifiedNameKeepsTheBlueBoxWhileBusyAndTurnsGreyWhileWaiting)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    open();
    ASSERT_EQ(badge(), "verified");
    EXPECT_EQ(badgeFill(), QColor::fromRgba(KitColors::lightAccent));

    // The page follows the shared controller, so a fetch started from outside makes its badge busy
    // too, until the request is answered.
    IdentityController::shared(ctx()).fetchVerifications(); // the wait indicator, the name still counts
    settle();
    EXPECT_EQ(badge(), "busy");
    EXPECT_EQ(badgeFill(), QColor::fromRgba(KitColors::lightAccent));
    ASSERT_NE(sentTo("verifications"), nullptr);
    sentTo("verifications")->answer(200, kList);
    settle();
    EXPECT_EQ(badge(), "verified");

    // Unlike busy, waiting takes the blue away: "Cy Od" is not a verified name, and nothing has
    // confirmed it yet.
    replaceName("Cy Od");
    EXPECT_EQ(badge(), "waiting");
    EXPECT_EQ(badgeFill(), QColor::fromRgba(KitColors::lightGreyFill));
}

TEST_F(ProfileEditPageTest, NoCheckWithoutAVerificationAndAPendingCheckGoesWithThePage)
{
    // SetUp made the list while the status was "verified", so the new status is reported before
    // the page opens.
    svs = "not_verified";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    open();
    EXPECT_EQ(badge(), "notStarted");
    // "Zed" is not a verified name and would start the wait on a verified account. Here the status
    // is "not_verified", so no timer may run.
    replaceName("Zed");
    EXPECT_FALSE(page->nameCheckPending());
    EXPECT_EQ(badge(), "notStarted");

    svs = "requires_input";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    EXPECT_EQ(badge(), "needsInput");

    svs = "verified";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    // Becoming verified may send a fetch of the names; it is answered if so, to keep the badge
    // from staying busy.
    if (auto* fetch = sentTo("verifications")) fetch->answer(200, kList);
    settle();
    // The field becomes "Zedq", which no verified name matches, and now that the account is
    // verified the wait begins.
    typeKey("q");
    ASSERT_TRUE(page->nameCheckPending());
    // Popping takes the page from the area, and resetting the member drops the test's own hold.
    // Without the reset the page would still be alive when the clock moves on.
    area->popPage();
    settle();
    page.reset();
    settle();
    // Twice the interval, so a timer that outlived the page would certainly have fired by now.
    clock().advance(ProfileEdit::kNameCheckMs * 2);
    settle();
    EXPECT_EQ(sentCount("check_name"), 0u);
}

TEST_F(ProfileEditPageTest, TheBadgeOffersTheVerifiedNamesAndAChoiceFillsTheField)
{
    open();
    QTest::mouseClick(find<QWidget>("profile.edit.badge"), Qt::LeftButton);
    settle();
    auto* menu = find<Tallik::Widgets::ContextMenu>("profile.edit.names");
    ASSERT_NE(menu, nullptr);
    grab(window.get(), "profile-edit-names");
    // textCell gives null past the last row. Row 1 present and row 2 absent means two names are
    // offered out of the three in kList.
    ASSERT_NE(menu->textCell(1), nullptr);
    EXPECT_EQ(menu->textCell(2), nullptr); // Bo Ng is not verified
    QTest::mouseClick(menu->textCell(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(nameField()->text(), "Cy Ode");
    EXPECT_EQ(badge(), "verified");
    // A choice from the menu is a verified name already, so it starts no wait.
    EXPECT_FALSE(page->nameCheckPending());
}

TEST_F(ProfileEditPageTest, AChosenVerifiedNameFillsTheSameFieldAndTheBadgeFollows)
{
    askTopFirst = true; // as the tabs' areas do: the page brings itself up to date
    open();
    // Held weakly to tell a field that was refilled from one that was replaced; both would read
    // "Cy Ode".
    QPointer<QLineEdit> field = nameField();
    ASSERT_TRUE(field);
    QTest::mouseClick(find<QWidget>("profile.edit.badge"), Qt::LeftButton);
    settle();
    auto* menu = find<Tallik::Widgets::ContextMenu>("profile.edit.names");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->textCell(1), nullptr);
    QTest::mouseClick(menu->textCell(1), Qt::LeftButton);
    settle();
    ASSERT_TRUE(field) << "the name field was made anew";
    EXPECT_EQ(field->text(), "Cy Ode");
    EXPECT_EQ(badge(), "verified");
    EXPECT_TRUE(page->editor.nameValid());
}

// The verified-name menu marks the name the field holds as the current choice, and only that one;
// every name is an ordinary enabled item.
TEST_F(ProfileEditPageTest, TheVerifiedNameMenuMarksTheNameInTheField)
{
    open();
    // Opens the menu from the badge and returns the rows that carry a check mark. The menu stays
    // open afterwards, and the code below goes on to use it. A missing menu gives an empty list,
    // which fails the comparison.
    auto markedRows = [this] {
        QTest::mouseClick(find<QWidget>("profile.edit.badge"), Qt::LeftButton);
        settle();
        auto* menu = find<Tallik::Widgets::ContextMenu>("profile.edit.names");
        std::vector<int> rows;
        if (!menu) return rows;
        for (QWidget* mark : menu->findChildren<QWidget*>("menuCheck")) {
            // A mark is matched to its row by position: its centre, in the menu's coordinates,
            // must fall within the height of a text cell. The bottom edge is excluded, so a centre
            // on the border of two touching rows counts once.
            const int y = mark->mapTo(menu, mark->rect().center()).y();
            for (int row = 0; menu->textCell(row); ++row) {
                QWidget* cell = menu->textCell(row);
                const int top = cell->mapTo(menu, QPoint(0, 0)).y();
                if (y >= top && y < top + cell->height()) rows.push_back(row);
            }
        }
        return rows;
    };
    // Comparing the whole list proves both that row 0 is marked and that no other row is.
    EXPECT_EQ(markedRows(), std::vector<int>{0}); // "Ann Lee"
    auto* menu = find<Tallik::Widgets::ContextMenu>("profile.edit.names");
    ASSERT_NE(menu, nullptr);
    grab(window.get(), "profile-edit-names-marked");
    auto* first = dynamic_cast<Tallik::Widgets::RoundLink*>(menu->iconCell(0));
    auto* second = dynamic_cast<Tallik::Widgets::RoundLink*>(menu->iconCell(1));
    ASSERT_TRUE(first && second);
    // Row 0 is the current name and row 1 is not, so equal backgrounds mean the check mark alone
    // sets the current one apart.
    EXPECT_EQ(first->background(), second->background()) << "the current name is not drawn as an active item";
    QTest::mouseClick(menu->textCell(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(nameField()->text(), "Cy Ode");
    // The choice closed the menu, so the helper opens it again, and the mark has moved from row 0
    // to row 1.
    EXPECT_EQ(markedRows(), std::vector<int>{1});
}

// A refused save shows "Profile update failed" and closes the page once that dialog is closed; a
// save the service takes closes it at once.
TEST_F(ProfileEditPageTest, ARefusedSaveClosesThePageAfterItsErrorASuccessAtOnce)
{
    open(QString("Ann B Lee"));
    EXPECT_EQ(nameField()->text(), "Ann B Lee");
    auto* save = find<QAbstractButton>("roundApply");
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    // The fake set this when the update was linked; while it is still -1 there is no request to
    // refuse.
    ASSERT_GE(refId, 0);
    // One update for one click, and no call that adds a social id.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_spu_start"), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_subr_addSocialId"), 0u);
    ASSERT_TRUE(page->cards());
    EXPECT_FALSE(page->cards()->updated()); // no card changes: no card push
    EXPECT_TRUE(find("profile.edit.cards"));
    // The length 7 passed below is that of "refused" and has to change with the text. The string
    // must live through the call, which is given a pointer to its characters.
    const std::string failure = "refused";
    TKD::Rest::TkdRESTRequest::__onFailed(ctx(), refId, 4, 6, tkd_EString{failure.data(), 7, 0},
                                          tkd_EString{failure.data(), 7, 0});
    settle();
    const auto& shown = TallikWarningDialog::last(ctx());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->first, "Profile update failed");
    // The error dialog lies over the page and does not replace it, so the page is still the last
    // in the area.
    EXPECT_EQ(area->pages().back(), page) << "open while its error shows";
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    EXPECT_NE(area->pages().back(), page);

    // Assigns a new editor to page, so the checks below are about this one and not the page that
    // closed above.
    open();
    QTest::mouseClick(find<QAbstractButton>("roundApply"), Qt::LeftButton);
    settle();
    // Linking the second update overwrote refId, so this completes the new request, and no dialog
    // has to be closed before the page goes.
    TKD::Rest::TkdRESTRequest::__onCompleted(ctx(), refId);
    settle();
    EXPECT_NE(area->pages().back(), page);
}

TEST_F(ProfileEditPageTest, TheSubscriptionPageOpensTheEditorOfItsSubscription)
{
    openAbove(std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), persona()));
    auto* entry = find<QWidget>("profile.entry.Edit_profile");
    ASSERT_NE(entry, nullptr);
    // The entry carries the subscription's avatar.
    EXPECT_TRUE(entry->findChild<QWidget*>("profile.manage.avatar"));
    grab(window.get(), "profile-manage-edit-entry");
    clickAt(entry->mapTo(window.get(), QPoint(entry->width() / 2, entry->height() / 2)));
    settle();
    // The cast gives null if the page on top is of another kind, so the assertion also proves that
    // the click opened the editor.
    auto edit = std::dynamic_pointer_cast<ProfileEdit>(area->pages().back());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->editor.model.name, "Ann Lee");
}

// The voicemail, privacy and premium-rate entries end in a chevron, for a persona and a flow alike.
TEST_F(ProfileEditPageTest, TheSubscriptionPagesEntriesEndInAChevron)
{
    for (const uint32_t category : {uint32_t(TKD::TkdSubscription::Persona), uint32_t(TKD::TkdSubscription::CallFlow)}) {
        TKD::TkdSubscription s;
        s.subscriptionId = 5;
        s.category = category;
        openAbove(std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), s));
        for (const char* name : {"profile.entry.Voicemail", "profile.entry.Privacy_and_visibility",
                                 "profile.entry.Premium_rate_(beta)"}) {
            auto* entry = find<QWidget>(name);
            ASSERT_NE(entry, nullptr) << name;
            // Looked up by the name "trailing", so that another icon within the entry is not taken
            // for the chevron.
            auto* mark = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(entry, "trailing");
            ASSERT_NE(mark, nullptr) << name;
            EXPECT_EQ(mark->asset(), "assets/img/chevron-right.svg") << name << " " << category;
        }
        if (category == TKD::TkdSubscription::Persona) grab(window.get(), "profile-manage-entries");
        // Taken away before the next pass, so that its lookups cannot find the entries of this
        // page.
        area->popPage();
        settle();
    }
}

// Only a call flow is managed as a flow: the main subscription (neither persona nor flow) is managed as
// a persona. The read-only numbers are a persona's only for a persona, else a flow's.
TEST_F(ProfileEditPageTest, TheSubscriptionPageIsAFlowsOnlyForACallFlowAndItsNumbersAPersonasOnlyForAPersona)
{
    // Category 0 is what tells the two rules apart: the title asks whether it is a flow, the
    // caption whether it is a persona. Neither holds, so it reads "Manage persona" and yet "Flow
    // numbers".
    const struct Case {
        uint32_t category;
        const char* title;
        const char* numbers;
    } cases[] = {
        {0, "Manage persona", "Flow numbers"},
        {TKD::TkdSubscription::Persona, "Manage persona", "Persona numbers"},
        {TKD::TkdSubscription::CallFlow, "Manage flow", "Flow numbers"},
    };
    for (const Case& c : cases) {
        TKD::TkdSubscription s;
        s.subscriptionId = 5;
        s.category = c.category;
        // The page is never put in an area: its title follows from the subscription alone.
        EXPECT_EQ(std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), s)->title(), c.title)
            << c.category;
        EXPECT_EQ(Tallik::Numbers::ViewNumbersPanel::caption(s), c.numbers) << c.category;
    }
}

// A subscription with a user id shows its numbers read-only; others get the panel that assigns and
// unassigns them.
TEST_F(ProfileEditPageTest, TheSubscriptionPageShowsItsNumbersPanel)
{
    for (const uint64_t user : {uint64_t(0), uint64_t(9)}) {
        // Set in the list's record as well as in the one handed to the page, so the two agree on
        // the user id.
        userOf5 = user;
        TKD::TkdSubscription s;
        s.subscriptionId = 5;
        s.userId = user;
        s.category = TKD::TkdSubscription::CallFlow;
        s.fullName = "Front desk";
        openAbove(std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), s));
        bool manage = false, view = false;
        // Looks for both kinds of panel among the widgets visible in the window and passes over
        // hidden ones. User 0 must give the managing panel alone, and user 9 the read-only one
        // alone.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window.get())) continue;
            manage = manage || dynamic_cast<Tallik::Numbers::ManageNumbersPanel*>(w);
            view = view || dynamic_cast<Tallik::Numbers::ViewNumbersPanel*>(w);
        }
        EXPECT_EQ(manage, user == 0) << user;
        EXPECT_EQ(view, user != 0) << user;
        EXPECT_FALSE(find<QWidget>("profile.entry.Manage_numbers")) << "no stand-in entry";
        area->popPage();
        settle();
    }
}

TEST_F(ProfileEditPageTest, ThePageAndThoseAboveItCloseWhenItsSubscriptionLeaves)
{
    open();
    area->pushPage(std::make_shared<UiSupport::TitledPage>("Above"));
    settle();
    // The page at the bottom, the editor, and "Above".
    ASSERT_EQ(area->pages().size(), 3u);
    // The list does not find id 7 either, yet the editor must stay: the report is not about its
    // own subscription.
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 7); // another one
    settle();
    EXPECT_EQ(area->pages().size(), 3u);
    gone = true;
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    // Both the editor and the page above it are gone, leaving the bottom page.
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST_F(ProfileEditPageTest, TheEditorLetsItsCardsTakeThePointerAndItsSearchHintNamesTheKind)
{
    open();
    EXPECT_TRUE(page->editor.contentCards);
    EXPECT_EQ(page->appearInSearchResultHint(), "Allows other users to find this persona by name");
    TKD::TkdSubscription flow;
    flow.subscriptionId = 5;
    flow.category = TKD::TkdSubscription::CallFlow;
    flow.fullName = "Front desk";
    // Never opened: the wording depends on the category, persona or flow, and not on being shown.
    auto flowPage = std::make_shared<ProfileEdit>(ctx(), flow, std::nullopt);
    EXPECT_EQ(flowPage->appearInSearchResultHint(), "Allows other users to find this flow by name");
}

// A call started from one of the persona's number cards in the editor closes the editor.
TEST_F(ProfileEditPageTest, ACallFromAProfileCardClosesTheEditor)
{
    // Set up here and not through open(), because the subscription has to carry the phone number
    // that the card refers to.
    TKD::TkdSubscription s;
    s.subscriptionId = 5;
    s.category = TKD::TkdSubscription::Persona;
    s.fullName = "Ann Lee";
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.e164 = "15550100";
    number.display = "+15550100";
    s.phoneNumbers = {number};
    page = std::make_shared<ProfileEdit>(ctx(), s, std::nullopt);
    openAbove(page);
    auto* pull = sentTo("external_configurations/user_generated_content");
    ASSERT_TRUE(pull) << "the editor pulls the persona's cards";
    // The card names its number by "15550100", the same e164 value as in the subscription's
    // phoneNumbers.
    pull->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                      R"({"type":"my_phone_numbers","alignment":"half_width","phone_numbers":["15550100"]}]}}})");
    settle();
    QWidget* call = nullptr;
    // Passes over call buttons that are not shown in the window, since a click has to land on one
    // the user could reach.
    for (auto* c : window->findChildren<QWidget*>("numberCall"))
        if (c->isVisibleTo(window.get())) call = c;
    ASSERT_TRUE(call) << "the number card offers its call";
    QTest::mouseClick(call, Qt::LeftButton, {}, call->rect().center());
    settle();
    EXPECT_NE(area->pages().back(), page) << "the call closes the editor";
}

// An expanded profile card stays expanded when the page is built again (here for a verified name
// chosen from the badge's menu): the page keeps its cards' layout state across its rebuilds.
TEST_F(ProfileEditPageTest, AnExpandedProfileCardStaysExpandedWhenThePageRebuilds)
{
    open();
    auto* pull = sentTo("external_configurations/user_generated_content");
    ASSERT_TRUE(pull) << "the editor pulls the persona's cards";
    // Twelve links, enough for the card to fold and offer "Show more". A comma goes before each
    // but the first, to keep the array valid JSON.
    std::string links;
    for (int i = 0; i < 12; ++i) links += (i ? "," : "") + std::string(R"({"link":"https://ann.test/)") +
                                         std::to_string(i) + R"("})";
    pull->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                      R"({"type":"links","alignment":"full_width","caption":"Web","links":[)" +
                          links + R"(]}]}}})");
    settle();
    // Looked up anew each time and not kept, because the rebuild replaces the widget.
    auto expand = [this]() -> QWidget* {
        for (auto* w : window->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(window.get())) return w;
        return nullptr;
    };
    // The text may belong to the found widget itself or to a label inside it; with no widget the
    // result is empty.
    auto expandText = [&] {
        QWidget* w = expand();
        auto* l = w ? qobject_cast<QLabel*>(w) : nullptr;
        if (w && !l) l = w->findChild<QLabel*>();
        return l ? l->text() : QString();
    };
    ASSERT_EQ(expandText(), "Show more");
    QTest::mouseClick(expand(), Qt::LeftButton, {}, expand()->rect().center());
    settle();
    ASSERT_EQ(expandText(), "Hide");
    QPointer<QWidget> before = window->findChild<QWidget*>("profile.edit.cards");
    ASSERT_TRUE(before);
    QTest::mouseClick(find<QWidget>("profile.edit.badge"), Qt::LeftButton);
    settle();
    auto* menu = find<Tallik::Widgets::ContextMenu>("profile.edit.names");
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->textCell(1), Qt::LeftButton);
    settle();
    // Widgets given to deleteLater go when their deferred-delete events are delivered. Sending
    // those now lets the weak pointer show whether the old cards were really replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(nameField()->text(), "Cy Ode");
    // Without this proof of a rebuild, "Hide" below could simply be the untouched old card.
    ASSERT_TRUE(before.isNull()) << "the cards were built again";
    EXPECT_EQ(expandText(), "Hide");
    grab(window.get(), "profile-edit-card-expanded");
}

// A persona's page drawn again (its subscription changed) keeps its presets panel: no second load,
// and a save that runs meanwhile ends in its reload and shows the saved preset.
TEST_F(ProfileEditPageTest, TheSubscriptionPageKeepsItsPresetsPanelWhenItRedraws)
{
    openAbove(std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), persona()));
    settle();
    ASSERT_EQ(sentCount("tallik/widgets/5/ivr"), 1u);
    sentTo("tallik/widgets/5/ivr")->answer(200, R"({"retcode":0,"ivr":{"id":"ring_tallik"}})");
    settle();
    QPointer<Tallik::CallFlow::IvrPresetsPanel> panel = find<Tallik::CallFlow::IvrPresetsPanel>("flow.presets.panel");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->caption(), "Ring in Tallik");
    TKL::Ivr::IvrPreset cell;
    cell.id = "ring_cell";
    // Choosing a preset saves it by a PATCH to the same address as the load, so the counts below
    // take in loads and saves together.
    panel->select(cell);
    settle();
    // Kept so that this very request can be answered after the redraw.
    auto* save = sentTo("tallik/widgets/5/ivr");
    ASSERT_TRUE(save);
    ASSERT_EQ(save->request.method, "PATCH");
    // The panel's parent belongs to the drawing that will be thrown away. Its end, with the panel
    // still alive, shows that the panel was moved into the new one.
    QPointer<QWidget> before = find<QWidget>("flow.presets.panel")->parentWidget();
    // The name has to differ, since a report that changes nothing on show would not redraw the
    // page.
    first = "Anna"; // a name the page shows anew
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(before.isNull()) << "the page was drawn again";
    ASSERT_TRUE(panel) << "the panel stayed";
    EXPECT_EQ(find<Tallik::CallFlow::IvrPresetsPanel>("flow.presets.panel"), panel.data());
    EXPECT_TRUE(panel->isVisibleTo(window.get()));
    // The first load and the PATCH make two; a panel built again would have added a third.
    EXPECT_EQ(sentCount("tallik/widgets/5/ivr"), 2u) << "no second load";
    // The answer comes after the redraw and must still reach the kept panel, which then loads
    // again, making the third request.
    save->answer(200, R"({"retcode":0,"ivr":{"id":"ring_cell"}})");
    settle();
    ASSERT_EQ(sentCount("tallik/widgets/5/ivr"), 3u) << "the save's reload";
    sentTo("tallik/widgets/5/ivr")->answer(200, R"({"retcode":0,"ivr":{"id":"ring_cell"}})");
    settle();
    EXPECT_EQ(panel->caption(), "Ring your cell phone");
    EXPECT_FALSE(panel->busy());
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "profile-manage-presets-kept");
}

// A change report of the subscription that shows as before leaves the page's widgets where they
// are (a press on an entry goes on); one that shows something new draws the page again; one whose
// subscription is gone closes it.
TEST_F(ProfileEditPageTest, TheSubscriptionPageRedrawsOnlyForAChangeItShows)
{
    // Hides the fixture's member of the same name. Holding the page here also keeps it alive for
    // the comparisons made after it has closed.
    auto page = std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), persona());
    openAbove(page);
    settle();
    QPointer<QWidget> body = find<QWidget>("profile.manage");
    QPointer<QWidget> entry = find<QWidget>("profile.entry.Voicemail");
    ASSERT_TRUE(body && entry);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "profile-manage-before-the-reports");
    const QPoint centre = entry->mapTo(window.get(), entry->rect().center());
    // The innermost widget under the entry's centre, which is the one a real press would reach;
    // the point is then mapped into its own coordinates.
    QPointer<QWidget> pressed = window->childAt(centre);
    ASSERT_TRUE(pressed);
    const QPoint at = pressed->mapFrom(window.get(), centre);
    // The button stays down across the report. Had the page been drawn again, the pressed widget
    // would be gone and the release could open nothing.
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    ASSERT_TRUE(body && pressed) << "drawn again for a record that shows the same";
    EXPECT_EQ(find<QWidget>("profile.manage"), body.data());
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_NE(area->pages().back(), page) << "the press went on and opened the voicemail page";
    area->popPage();
    Tallik::Widgets::TallikProgressDialog::hide(ctx()); // the voicemail page's load, left unanswered
    settle();
    ASSERT_EQ(area->pages().back(), page);

    // Fetched again after the trip to the voicemail page, so the pointer is to the body now on
    // show.
    body = find<QWidget>("profile.manage");
    ASSERT_TRUE(body);
    // With first still "Ann", the record's name becomes "Ann Ode", which differs from what the
    // page shows.
    last = "Ode";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    EXPECT_FALSE(body) << "a new name is drawn";
    EXPECT_EQ(page->subscription().fullName, "Ann Ode");
    ASSERT_TRUE(find<QWidget>("profile.manage"));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "profile-manage-redrawn-for-a-new-name");

    gone = true;
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 5);
    settle();
    EXPECT_NE(area->pages().back(), page) << "a subscription that went closes its page";
}
