/*
 * Runs the integrations page inside a ViewController against scripted HTTP answers and a
 * hand-moved clock, and checks the cards it draws for a linked, an unlinked and a still-checking
 * account. Building the page and its controller must already send both account requests, so the
 * tests take these with to() before or without making a widget. Each answer then moves one card
 * on, and the texts, child widgets and dialogs are read back from the widget tree. Mouse events on
 * a card lead on to the files screen, which lives in the same context and is hidden again before
 * the test goes on.
 */
#include "TKDFake/Core.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "UiSupport/ApiUiFixture.h"
#include "Tallik/CloudFiles/DropBoxFilesScreen.h"
#include "Tallik/CloudFiles/IntegrationsPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TestSupport/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

using Tallik::CloudFiles::IntegrationsPage;

namespace {

class IntegrationsPageTest : public UiSupport::ApiUiFixture {
protected:
    // Lets pending events run first, so that a text changed through a posted event is read in its
    // new state. The labels come in the order of the widget tree, and callers rely on it: Dropbox
    // first, then Dropbox Sign.
    static QStringList lines(QWidget& w)
    {
        QCoreApplication::processEvents();
        QStringList r;
        for (auto* l : w.findChildren<QLabel*>("integrationLine")) r << l->text();
        return r;
    }
};

} // namespace

// Answers one account as linked and the other as not, then walks through the drawn cards, the
// click on the linked one and an unlink that the server refuses.
TEST_F(IntegrationsPageTest, CardsFollowTheLinkStateAndAFailedUnlinkIsShown)
{
    auto page = std::make_shared<IntegrationsPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    auto* db = to("tallik/dropbox/account");
    auto* sign = to("tallik/dropbox_sign/account");
    ASSERT_TRUE(db && sign);
    // Not being linked arrives with HTTP status 200 and a nonzero retcode. It must end as an offer
    // to connect, not as a failure.
    sign->answer(200, R"({"retcode":1,"error_description":"no account is linked","error":"not_linked"})");
    db->answer(
        200, R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"a@x.test"}})");
    // Looked up only after the account is answered: the test takes the token as the second step of
    // the same check, and the card is expected to show the name once both have come.
    auto* token = to("tallik/dropbox/oauth2/token");
    ASSERT_TRUE(token);
    token->answer(200, R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})");
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    w->resize(700, 420);
    w->show();
    // "Ann Lee" is the display_name of the account answer. The other line is what a card without
    // an account shows.
    EXPECT_EQ(lines(*w), (QStringList{"Ann Lee", "Connect your account"}));
    // Each card names its service beside its mark.
    for (const auto& [card, name] : {std::pair{"integrationDropBox", "Dropbox"}, {"integrationSign", "Dropbox Sign"}}) {
        auto* c = w->findChild<QWidget*>(card);
        ASSERT_TRUE(c) << card;
        auto* shown = c->findChild<QLabel*>("serviceName");
        ASSERT_TRUE(shown) << card;
        EXPECT_EQ(shown->text(), name);
        // The named widget is the content, and the panel is its direct parent. A parent of another
        // type, or none, makes the cast null and fails the check.
        EXPECT_TRUE(dynamic_cast<Tallik::Widgets::PanelCard*>(c->parentWidget()))
            << card << ": a white rounded card with a shadow";
    }
    // Saving an image doesn't create missing folders, so the folder is made first.
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(w->grab().save(QString(TK_BINARY_DIR) + "/grabs/integrations.png"));
    auto* linkedCard = w->findChild<QWidget*>("integrationDropBox");
    ASSERT_TRUE(linkedCard);
    QTest::mouseClick(linkedCard, Qt::LeftButton);
    ASSERT_TRUE(Tallik::CloudFiles::DropBoxFilesScreen::current(ctx())); // the linked account's files
    EXPECT_EQ(Tallik::CloudFiles::DropBoxFilesScreen::current(ctx())->title(), "Dropbox files");
    Tallik::CloudFiles::DropBoxFilesScreen::hide(ctx());
    // The clock moves before the deferred deletes are sent, so that work scheduled by hiding the
    // screen has run. The deletes are sent by hand because the test runs no event loop.
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    page->unlink(false);
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    // The unlink request is the newest one sent. The progress dialog has to be up while it is open
    // and gone as soon as its answer arrives, even though that answer is an error.
    http().sent.back()->answer(500, "{}", {}, "Internal");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Unlinking failed");
}

// Leaves both account requests unanswered for the whole test, which holds both cards in their
// loading state.
TEST_F(IntegrationsPageTest, ACardWhoseCheckRunsShowsTheRingInItsLoadingArea)
{
    auto page = std::make_shared<IntegrationsPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    ASSERT_TRUE(to("tallik/dropbox/account") && to("tallik/dropbox_sign/account"));
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    w->resize(700, 420);
    w->show();
    QCoreApplication::processEvents();
    for (const char* name : {"integrationDropBox", "integrationSign"}) {
        auto* card = w->findChild<QWidget*>(name);
        ASSERT_TRUE(card) << name;
        auto* ring = card->findChild<QWidget*>("integrationLoading");
        ASSERT_TRUE(ring) << name;
        // Ring and card are compared with the page's own constants, so a changed size has to be
        // changed there and not here.
        EXPECT_EQ(ring->size(), QSize(IntegrationsPage::kLoadingRing, IntegrationsPage::kLoadingRing)) << name;
        EXPECT_EQ(card->height(), IntegrationsPage::kLoadingHeight) << name;
        EXPECT_TRUE(dynamic_cast<Tallik::Widgets::PanelCard*>(card->parentWidget())) << name;
    }
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(w->grab().save(QString(TK_BINARY_DIR) + "/grabs/integrations-loading.png"));
    stack.dispose();
}

// The host redraws the page on every page change, as the profile tab does. A check of one account
// that ends remakes only that account's card: a press on the other card goes through.
TEST_F(IntegrationsPageTest, ACheckThatEndsLeavesTheOtherCardAndAPressOnIt)
{
    auto page = std::make_shared<IntegrationsPage>(ctx());
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w;
    // Resetting the pointer destroys the former widget tree at once. A redraw of the whole page
    // would therefore also destroy the card that is being pressed further down.
    auto show = [&] {
        w.reset(stack.createWidgetWithTitle(nullptr));
        w->resize(700, 420);
        w->show();
    };
    const auto listener = stack.createListener(show);
    auto* db = to("tallik/dropbox/account");
    auto* sign = to("tallik/dropbox_sign/account");
    ASSERT_TRUE(db && sign);
    db->answer(
        200, R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"a@x.test"}})");
    auto* token = to("tallik/dropbox/oauth2/token");
    ASSERT_TRUE(token);
    token->answer(200, R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})");
    // Draws the page once by hand, so a widget exists whether or not the answers above made the
    // listener run.
    show();
    // A QPointer turns null when its widget is destroyed, which is how the test can tell a kept
    // card from one made anew.
    QPointer<QWidget> linked = w->findChild<QWidget*>("integrationDropBox");
    ASSERT_TRUE(linked);
    ASSERT_TRUE(w->findChild<QWidget*>("integrationSign")->findChild<QWidget*>("integrationLoading"));
    // Press and release are sent apart, with the other account's answer between them. They make a
    // click only if the same widget receives both.
    QTest::mousePress(linked, Qt::LeftButton);
    sign->answer(200, R"({"retcode":1,"error_description":"no account is linked","error":"not_linked"})");
    // A card replaced through deleteLater() would still exist here. Sending the deferred deletes
    // makes such a replacement visible in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(linked) << "the Dropbox card was made anew";
    EXPECT_EQ(lines(*w), (QStringList{"Ann Lee", "Connect your account"}));
    QTest::mouseRelease(linked, Qt::LeftButton);
    ASSERT_TRUE(Tallik::CloudFiles::DropBoxFilesScreen::current(ctx())) << "the press went through";
    EXPECT_TRUE(w->grab().save(QString(TK_BINARY_DIR) + "/grabs/integrations-after-check.png"));
    Tallik::CloudFiles::DropBoxFilesScreen::hide(ctx());
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The listener calls a lambda that holds local variables by reference, so it is taken off
    // before the stack is disposed.
    stack.delListener(listener);
    stack.dispose();
}
