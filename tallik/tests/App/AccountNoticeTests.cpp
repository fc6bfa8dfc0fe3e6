// What the main window shows for a blocked or flagged account, the banner events it sends, the
// notices' texts, and the token-revoked logout.
#include "ShellFixture.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/Mw/AccountWarning.h"
#include "Tallik/Mw/UpgradeRequired.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TKD/TkdUpdateService.h"
#include "TKD/TkdWindowChannel.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace AppTest {

using Kind = Tallik::App::MainWindowContent::Kind;

// Puts the account into a state with block() or onFraudDetectedStatus, lets the window react
// through turn() or advance(), and then looks at the content by object name, label text and
// recorded native calls. Every test signs in first, directly or through blockedWithAnUpdate, as
// the notices replace the signed-in layout. The upgrade tests steer the update through the faked
// progress: below 0 the notice offers the button, from 0 on it shows the ring. Widgets held in
// QPointers tell a notice that was changed in place from one that was built anew.
class AccountNotices : public ShellFixture {
protected:
    // Each label's text ends with "|", so a phrase spread over two labels does not match. Rich
    // text comes back as its source, which is why tests can look for "<br>" or an href. The widget
    // w itself is not included, only its descendants.
    QString labels(QWidget* w)
    {
        QString all;
        for (QLabel* l : w->findChildren<QLabel*>()) all += l->text() + "|";
        return all;
    }
    // Searches the whole tree below host and gives null when nothing has the name, which the tests
    // use as proof that a part is not shown.
    QWidget* find(const char* name) { return host->findChild<QWidget*>(name); }
    // Signed in and blocked for the old version 9.0.0 while 9.1.0 is out; the update runs at progress.
    void blockedWithAnUpdate(int32_t& progress)
    {
        // The fakes come before startSignedIn() so that even the first reads see them. progress is
        // captured by reference: the caller moves the update by changing its own variable, which
        // has to outlive the ticks.
        TKD_FAKE_ON(tkd_getVersion, [this](tkd_string* str) { ctx->tkd.strcpy(str, QString("9.0.0")); });
        TKD_FAKE_ON(tkd_us_getNewVersion, [this](tkd_string* str) { ctx->tkd.strcpy(str, QString("9.1.0")); });
        TKD_FAKE_ON(tkd_us_progress, [&progress]() { return progress; });
        startSignedIn();
        block("upgrade_required");
    }
};

TEST_F(AccountNotices, BlockReasonAndFlagChooseTheContentAndItsBanner)
{
    struct Case {
        const char* reason; // block reason, "" for none
        const char* flag;   // account flag, "" for none
        Kind kind;
        const char* shown;                // object name of the content
        std::vector<std::string> banners; // sent from the signed-in layout on
    };
    // The first row sets both causes: the block reason wins over the flag, and only its banner is
    // sent. "other" leaves an empty window without a banner, and the last two flags do not disturb
    // the signed-in layout.
    const std::vector<Case> cases = {
        {"fraud", "warning", Kind::suspended, "accountSuspended", {"\"Account suspended\""}},
        {"upgrade_required", "", Kind::upgrade, "upgradeRequired", {"\"Upgrade required\""}},
        {"other", "", Kind::blockedOther, "emptyWindow", {}},
        {"", "warning", Kind::warning, "accountWarning", {"\"Account warning\""}},
        {"", "restricted", Kind::warning, "accountWarning", {"\"Account restricted\""}},
        {"", "limit", Kind::signedIn, "signedIn", {}},
        {"", "business_unregistered", Kind::signedIn, "signedIn", {}},
    };
    startSignedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + "/" + c.flag);
        // Both causes are cleared so that no row inherits the state of the one before. The mark is
        // taken only after that, which keeps the banner of the return to the signed-in layout out
        // of the row's list.
        block("");
        Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, "");
        ASSERT_EQ(content().kind(), Kind::signedIn);
        const size_t from = mark();
        const std::vector<std::string>& expected = c.banners;
        if (*c.reason) block(c.reason);
        if (*c.flag) Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, c.flag);
        turn();
        EXPECT_EQ(content().kind(), c.kind);
        EXPECT_EQ(content().shown()->objectName().toStdString(), c.shown);
        EXPECT_EQ(banners(from), expected);
        // The same state again sends nothing.
        content()._update();
        EXPECT_EQ(banners(from), expected);
    }
}

TEST_F(AccountNotices, TheFirstBannerOfTheRunIsTheSignedInLayoutsEmptyOne)
{
    startSignedIn();
    // Banners are recorded with their quotes: this list holds one banner with an empty text, which
    // is not the same as no banner.
    EXPECT_EQ(banners(), (std::vector<std::string>{"\"\""}));
}

TEST_F(AccountNotices, IUnderstandClearsTheFlagAndShowsTheSignedInLayout)
{
    startSignedIn();
    Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, "warning");
    turn();
    grab("notice_account_warning");
    EXPECT_TRUE(labels(content().shown()).contains("and will be suspended"));
    QWidget* understand = find("understandButton");
    ASSERT_NE(understand, nullptr);
    QTest::mouseClick(understand, Qt::LeftButton);
    turn();
    EXPECT_EQ(content().kind(), Kind::signedIn);
    EXPECT_EQ(Tallik::App::MainWindowContent::fraudStatus(*ctx), QString());
    // Only the window's notice is acknowledged: the session keeps the flag the service reported.
    ASSERT_NE(TKD::TkdUserSession::current(*ctx), nullptr);
    EXPECT_EQ(TKD::TkdUserSession::current(*ctx)->accountStatus(), "warning");
    // The whole run is compared: going back to the signed-in layout sends the empty banner again,
    // which takes the warning's place.
    EXPECT_EQ(banners(), (std::vector<std::string>{"\"\"", "\"Account warning\"", "\"\""}));
}

TEST_F(AccountNotices, TheSuspendedNoticeNamesTheAccountAndGrabs)
{
    startSignedIn();
    block("fraud");
    turn();
    grab("notice_account_suspended");
    const QString texts = labels(content().shown());
    EXPECT_TRUE(texts.contains("Your account (s77) has been suspended due to suspicious activity"))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains("If you believe this was done in error, please contact "));
    EXPECT_TRUE(texts.contains("href=\"mailto:support@site.test\"")) << texts.toStdString();
    EXPECT_NE(find("termsLink"), nullptr);
    QWidget* logout = find("logoutButton");
    ASSERT_NE(logout, nullptr);
    QTest::mouseClick(logout, Qt::LeftButton);
    // Both effects are checked without a turn() in between, so the click itself shows the progress
    // and asks for the disconnect. The test ends there and does not follow the logout further.
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(*ctx));
    EXPECT_EQ(fake().count("tkd_zaz_cli_disconnect"), 1u);
}

TEST_F(AccountNotices, TheSmsFlagsChooseTheContactLineOrTheRegistrationSentence)
{
    startSignedIn();
    // Built directly, because the main window keeps the signed-in layout for this flag and the
    // next. The notice has no parent, so the unique_ptr owns it; the empty callback stands where
    // the acknowledgement would go.
    std::unique_ptr<QWidget> limit(Tallik::Mw::AccountWarning::create(*ctx, "limit", [] {}));
    EXPECT_TRUE(labels(limit.get()).contains("If you believe this was done in error, please contact "));
    EXPECT_TRUE(labels(limit.get()).contains("Account limit"));
    std::unique_ptr<QWidget> business(Tallik::Mw::AccountWarning::create(*ctx, "business_unregistered", [] {}));
    EXPECT_FALSE(labels(business.get()).contains("If you believe this was done in error"));
    EXPECT_TRUE(labels(business.get()).contains("please reach out to our support team at<br>"));
    std::unique_ptr<QWidget> other(Tallik::Mw::AccountWarning::create(*ctx, "odd", [] {}));
    // A flag the notice does not know gets none of the account titles. The match is
    // case-sensitive, so a lower-case "account" would not count.
    EXPECT_FALSE(labels(other.get()).contains("Account"));
}

TEST_F(AccountNotices, TheUpgradeNoticeWithoutANewVersionShowsNoButton)
{
    startSignedIn();
    block("upgrade_required");
    turn();
    grab("notice_upgrade_required");
    EXPECT_NE(find("termsLink"), nullptr);
    // No new version is faked in this test, so there is nothing to update to: the button and the
    // version line are both absent, while the terms link stays.
    EXPECT_EQ(find("updateButton"), nullptr);
    EXPECT_EQ(find("versions"), nullptr);
    EXPECT_TRUE(labels(content().shown()).contains("Your app version is out of date"));
}

TEST_F(AccountNotices, AKnownUpdateOffersTheButtonAndItsProgressReplacesIt)
{
    // -1 means that no update is running; the lambda in the fake reads this variable at each call.
    int32_t progress = -1;
    blockedWithAnUpdate(progress);
    advance(50); // the update check's answer
    auto* versions = static_cast<QLabel*>(find("versions"));
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->text(), "You are using version <b>9.0.0</b>, the new version is <b>9.1.0</b>.<br>Please "
                                "update the app.");
    EXPECT_TRUE(static_cast<QLabel*>(find("downloads"))->text().contains("https://site.test/downloads/"));
    QWidget* update = find("updateButton");
    ASSERT_NE(update, nullptr);
    grab("notice_upgrade_known");
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(fake().count("tkd_us_startUpdate"), 1u);
    // The click only records the start, as the fake runs no update, so the test raises the
    // progress itself. 0 already counts as running: it is the lowest value that swaps the button
    // for the ring. The notice notices it on its next tick.
    progress = 0;
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    EXPECT_EQ(find("updateButton"), nullptr);
    EXPECT_NE(find("updateProgress"), nullptr);
    progress = 40;
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    grab("notice_upgrade_progress");
}

TEST_F(AccountNotices, TheUpgradeNoticeKeepsItsPartsThroughTheServicesChangesAndTheTicks)
{
    int32_t progress = -1;
    // Captured by reference by the fake below, so that a later check can find another version
    // without setting the fake again.
    QString newVersion = "9.1.0";
    TKD_FAKE_ON(tkd_getVersion, [this](tkd_string* str) { ctx->tkd.strcpy(str, QString("9.0.0")); });
    TKD_FAKE_ON(tkd_us_getNewVersion, [&](tkd_string* str) { ctx->tkd.strcpy(str, newVersion); });
    TKD_FAKE_ON(tkd_us_progress, [&]() { return progress; });
    startSignedIn();
    block("upgrade_required");
    advance(TKD::TkdUpdateService::kPollMs);
    // A QPointer turns null when its widget is deleted. If these still hold after a change, the
    // notice kept its widgets; looking them up by name alone would also accept new ones.
    QPointer<QLabel> versions = static_cast<QLabel*>(find("versions"));
    QPointer<QLabel> downloads = static_cast<QLabel*>(find("downloads"));
    QPointer<QWidget> update = find("updateButton");
    QPointer<QWidget> terms = find("termsLink");
    ASSERT_TRUE(versions && downloads && update && terms);
    // A selection is state that a rebuilt label would not have, so it serves as a second sign that
    // the label was left alone.
    downloads->setSelection(0, 9);
    ASSERT_TRUE(downloads->hasSelectedText());

    // A newer version found by a later check: the text changes in the same notice.
    newVersion = "9.2.0";
    // The minimum gap between checks passes first, so that the check asked for next is not held
    // back by the earlier one. Its answer is then picked up after one poll.
    advance(int(TKD::TkdUpdateService::kMinCheckGapMs));
    TKD::TkdUpdateService::instance(*ctx).checkUpdates();
    advance(TKD::TkdUpdateService::kPollMs);
    ASSERT_TRUE(versions && downloads && update && terms);
    EXPECT_TRUE(versions->text().contains("<b>9.2.0</b>"));
    EXPECT_TRUE(downloads->hasSelectedText());
    // The name must still lead to the same button, which rules out a second one placed ahead of
    // it.
    EXPECT_EQ(find("updateButton"), update.data());

    // The ring takes the button's place and then only draws the progress it is given.
    QTest::mouseClick(update, Qt::LeftButton);
    progress = 0;
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    QPointer<QWidget> ring = find("updateProgress");
    ASSERT_TRUE(ring);
    EXPECT_EQ(find("updateButton"), nullptr);
    // The picture at progress 0 is kept for comparison: the ring has to look different at 40 while
    // remaining the same widget.
    const QImage empty = ring->grab().toImage();
    progress = 40;
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    // The second tick repeats 40, so both a changed and an unchanged progress are shown to keep
    // the parts.
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    ASSERT_TRUE(ring && downloads && terms);
    EXPECT_EQ(find("updateProgress"), ring.data());
    EXPECT_NE(ring->grab().toImage(), empty);
    EXPECT_TRUE(downloads->hasSelectedText());
    // The column keeps its order: versions, downloads, the ring, then the link.
    EXPECT_LT(versions->y(), downloads->y());
    EXPECT_LT(downloads->y(), ring->y());
    EXPECT_LT(ring->y(), terms->y());
}

TEST_F(AccountNotices, AProgressTickKeepsTheNoticeAndTheSelectionInItsText)
{
    int32_t progress = -1;
    blockedWithAnUpdate(progress);
    advance(50);
    QWidget* update = find("updateButton");
    ASSERT_NE(update, nullptr);
    QTest::mouseClick(update, Qt::LeftButton);
    progress = 0;
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    // Taken after the ring has appeared, since the step from button to ring is not what this test
    // is about; from here on only the progress value changes.
    QPointer<QLabel> versions = static_cast<QLabel*>(find("versions"));
    QPointer<QWidget> ring = find("updateProgress");
    QPointer<QWidget> terms = find("termsLink");
    ASSERT_TRUE(versions && ring && terms);
    versions->setSelection(0, 8);
    ASSERT_TRUE(versions->hasSelectedText());
    progress = 40;
    // Three ticks with one new value: the first takes the progress from 0 to 40, the other two
    // find nothing new.
    advance(3 * Tallik::Mw::UpgradeRequired::kProgressTickMs);
    EXPECT_EQ(find("versions"), versions.data());
    EXPECT_EQ(find("updateProgress"), ring.data());
    EXPECT_EQ(find("termsLink"), terms.data());
    ASSERT_TRUE(versions);
    // Eight characters from position 0 of the shown text, the last of them the space after "are".
    EXPECT_EQ(versions->selectedText(), "You are ");
    grab("notice_upgrade_progress_kept");
    // The update's end brings the button back, in a notice made anew.
    progress = -1;
    // Below 0 again, the notice is rebuilt. The pointers taken earlier may be null by now, so the
    // parts are looked up by name.
    advance(Tallik::Mw::UpgradeRequired::kProgressTickMs);
    EXPECT_NE(find("updateButton"), nullptr);
    EXPECT_EQ(find("updateProgress"), nullptr);
}

TEST_F(AccountNotices, ARevokedTokenWarnsThenClearsTheIdentityAndRestarts)
{
    startSignedIn();
    clientState(5);
    const std::string empty;
    // The request has no body: a valid pointer with length 0.
    TKD::TkdWindowChannel::__onRequest(*ctx, 9, 1, 2, empty.data(), 0);
    turn();
    grab("notice_logged_out");
    Tallik::Widgets::TallikWarningDialog* dialog = nullptr;
    // The dialog is recognised by its type, not by a name. Should several be open, the last one
    // found is used.
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* d = dynamic_cast<Tallik::Widgets::TallikWarningDialog*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    // The cast relies on the object name alone, so a widget of another type under that name would
    // break it.
    auto* message = static_cast<Tallik::Widgets::LinesLabel*>(dialog->findChild<QWidget*>("warningMessage"));
    ASSERT_NE(message, nullptr);
    // The lines are joined again, so the check does not depend on where the text wraps.
    EXPECT_EQ(message->shownLines().join(" "), "You've been logged out from this device");
    QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
    turn();
    // The client's state changes only after the dialog was answered; both counts are read once the
    // window has taken that change too. Exactly one of each is expected, so neither the reset nor
    // the restart may run twice.
    clientState(0);
    turn();
    EXPECT_EQ(fake().count("tkd_restartApplication"), 1u);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 1u);
}

} // namespace AppTest
