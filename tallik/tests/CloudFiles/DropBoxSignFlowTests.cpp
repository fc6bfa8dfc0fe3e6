/*
 * Drives the Dropbox Sign screens from choosing a payment to picking signers, while the test
 * itself plays the sign service, the wallet loader and the clock. A test opens a screen through
 * its static entry point, fetches the live instance with current(), answers the requests by hand
 * and checks what reached the callback. Timers run when the fake clock is advanced, and replaced
 * widgets go when posted deletions are sent. That is why lookups flush deletions first, and why a
 * screen pointer is fetched again after a step that closes and reopens the screen.
 */
#include "TKD/TkdWallet.h"
#include "TKDFake/Core.h"
#include "UiSupport/ApiUiFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/TklEnvironment.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"
#include "Tallik/ESign/DBSSelectSignersScreen.h"
#include "Tallik/ESign/DBSSelectTemplateSignersScreen.h"
#include "Tallik/ESign/DropBoxSignPaymentScreen.h"
#include "Tallik/ESign/DropBoxSignSourcePicker.h"
#include "Tallik/ESign/DropboxSignTemplatesScreen.h"
#include "Tallik/ESign/SelectChatMemberScreen.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TestSupport/TestPaths.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QtTest/QTest>

#include <cstdlib>

using namespace Tallik::ESign;
using Payment = TKL::DropboxSign::DropBoxSignPayment;
using Tallik::Widgets::OverlayLayer;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Keeps the wallet's pending callback and offers shortcuts for the answers that several tests
// need. Tests choose the balance through balanceIs() and the account state through
// answerLinkedAccount() or signLinked(); a test that calls none of them works with an unknown
// balance and no account.
class DropBoxSignFlowTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_SIGN_API_HOST") return "sign.test";
            return std::nullopt;
        });
        // The loader stores the callback instead of calling it, so the wallet has no balance until
        // balanceIs() supplies one. It captures this, which ties it to the lifetime of the
        // fixture.
        TKD::TkdWallet::instance(ctx()).setLoader([this](TKD::UiContext&, TKD::TkdWallet::Done done, auto) {
            walletDone = std::move(done);
        });
        // Saving an image does not create missing folders, so without this directory each grab()
        // would fail its expectation.
        QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    }
    void TearDown() override
    {
        // Removing an item may bring up another one, as hiding the sign-in reopens the payment
        // screen. The bound of eight keeps such a chain from looping forever.
        for (int i = 0; i < 8 && OverlayLayer::hasItem(ctx()); ++i) OverlayLayer::removeTopItem(ctx());
        // The removed widgets must be deleted while the context still exists, so this runs before
        // the base class takes it down.
        settle();
        ApiUiFixture::TearDown();
    }
    // Advances the clock by one step for work that was put off, then deletes the widgets waiting
    // for deleteLater(). Tests call it between closing a screen and checking that it is gone, or
    // before opening the next one.
    void settle()
    {
        clock().advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void balanceIs(int64_t units)
    {
        // The change event makes the wallet ask its loader for fresh values, and that fills
        // walletDone. The assertion below catches a wallet that never asked.
        TKD::TkdWallet::instance(ctx()).onWalletChangeEvent();
        ASSERT_TRUE(walletDone);
        TKD::TkdWalletValues v;
        v.balance = units;
        // Works on a copy, because a reload started from inside the call would assign walletDone
        // while it is still running.
        auto done = walletDone;
        done(v);
    }
    // Answers the payment screen's account and token requests: the account "me@x.test" is linked.
    void answerLinkedAccount()
    {
        // The ASSERT macros here leave only this helper, not the test that called it. Callers
        // therefore wrap it in ASSERT_NO_FATAL_FAILURE, so that a missing request stops them too.
        auto* account = to("tallik/dropbox_sign/account");
        ASSERT_TRUE(account);
        account->answer(
            200, R"({"retcode":0,"account":{"account_id":"a1","email_address":"me@x.test","quotas":)"
                 R"({"templates_left":5,"templates_total":5,"documents_left":3,"api_signature_requests_left":0}}})");
        // Looked up after the account has been answered, so the token request may also be one that
        // is sent in reply to that answer.
        auto* token = to("tallik/dropbox_sign/oauth2/token");
        ASSERT_TRUE(token);
        token->answer(200, R"({"retcode":0,"access_token":"dbst","expires_at":1900000000})");
    }
    void signLinked()
    {
        // Writes the account and its token straight into the shared DropBoxUtil, so a test can
        // start as linked without answering the two requests first.
        auto& util = TKL::Dropbox::DropBoxUtil::of(ctx());
        util.dbsAccount = TKL::DropboxSign::DBSAccount{"me@x.test"};
        util.dbsAccessToken = TKL::DropboxSign::DBSAccessToken{"dbst"};
    }
    static SignDialog::Members members()
    {
        // Fixed ids 1 to 3 in this order; expected strings such as "Client=3" and the indexes into
        // members() rely on both.
        return {{1, "Ann Lee", nullptr}, {2, "Bo Cruz", nullptr}, {3, "Cy Park", nullptr}};
    }
    // Besides saving a picture, this resizes and shows the real window and runs the event loop
    // once, so the layout is settled afterwards. Widgets looked up before the call may have moved.
    template <class W>
    void grab(W* screen, const char* file)
    {
        // The whole dialog, as the overlay sizes it.
        QWidget* dialog = screen->window();
        dialog->resize(632, 632);
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(QString(TK_BINARY_DIR) + "/grabs/" + file));
    }
    // A widget replaced through deleteLater() can still be found by its name until the deletion is
    // delivered. Flushing first makes a null result mean that the widget is really gone.
    static QWidget* child(QWidget* w, const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w->findChild<QWidget*>(name);
    }
    // After the rebuilt parts' predecessors are gone.
    static QLabel* labelText(QWidget* w, const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w->findChild<QLabel*>(name);
    }
    // Searches all widgets of the application, because a warning lives in its own overlay item and
    // not under the screen being tested. The wrapped lines are joined with spaces, so the match
    // does not depend on where the text happened to break.
    static bool anyLabel(const QString& text)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<Tallik::Widgets::LinesLabel*>(w); l && l->shownLines().join(" ") == text)
                return true;
        return false;
    }
    // Flattens the signers into one string in the order the container yields them, for example
    // "Client=3;Witness=1;", so that a single comparison covers roles, member ids and order.
    static std::string keys(const SignersSelection::Signers& s)
    {
        std::string out;
        for (const auto& [k, v] : s) out += k.toStdString() + "=" + std::to_string(v) + ";";
        return out;
    }

    // The callback of the wallet's latest load. It is empty until the wallet first calls the
    // loader, and each new load replaces it.
    TKD::TkdWallet::Done walletDone;
};

} // namespace

// Two different limits are checked around a price of 99'000 units. Continue accepts a balance
// equal to the price, while the wait after a top-up ends only above it: 99'000 keeps waiting and
// 99'001 finishes.
TEST_F(DropBoxSignFlowTest, PayAsYouGoReturnsAtOnceFromExactlyTheDollarAndOtherwiseWaitsForTheTopUp)
{
    std::vector<Payment> got;
    balanceIs(99'000);
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment p) { got.push_back(p); });
    // current() returns the open screen or null. The same call therefore serves to drive the
    // screen here and to prove further down that it has closed.
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment) { got.push_back(Payment::none); }); // one at a time
    EXPECT_EQ(DropBoxSignPaymentScreen::current(ctx()), s);
    EXPECT_FALSE(s->canContinue());
    s->choosePayAsYouGo();
    // The account option is the e-signature service's, not the cloud files'.
    QStringList names;
    // The choice may have rebuilt parts of the screen. Without the flush, service names from
    // replaced parts could be collected as well.
    settle();
    for (auto* l : s->findChildren<QLabel*>("serviceName"))
        if (l->isVisibleTo(s)) names << l->text();
    EXPECT_EQ(names, QStringList{"Dropbox Sign"});
    grab(s, "dbs-payment.png");
    s->continueAction();
    // Exactly one entry also proves that the second request above was dropped: had its callback
    // been kept, a Payment::none would show up here.
    ASSERT_EQ(got, std::vector<Payment>{Payment::asYouGo});
    settle();
    EXPECT_FALSE(DropBoxSignPaymentScreen::current(ctx()));

    // One thousand units short of the price, so Continue has to fetch a top-up link instead of
    // returning.
    balanceIs(98'000);
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment p) { got.push_back(p); });
    s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    s->choosePayAsYouGo();
    // Opening the screens has already sent requests of its own, so the count is taken relative to
    // this point. The single new request is then the one for the top-up link, which makes last()
    // the right one to answer.
    const size_t before = http().sent.size();
    s->continueAction();
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    last().answer(200, R"({"retcode":0,"url":"https://checkout.test/1"})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The answer closes the progress dialog but not the payment screen, which stays open to watch
    // the balance. Nothing is returned to the caller yet.
    EXPECT_TRUE(s->waiting());
    EXPECT_TRUE(child(s, "dbsBalanceWait"));
    EXPECT_FALSE(s->canContinue());
    grab(s, "dbs-payment-waiting.png");
    s->tapAccount(); // ignored while waiting
    EXPECT_EQ(s->payment(), Payment::asYouGo);

    balanceIs(99'000); // exactly the price does not end the wait
    // Moves the clock by a whole wait period after the balance changed, so that a check driven by
    // the timer gets its chance to see the new value.
    clock().advance(DropBoxSignPaymentScreen::kBalanceWaitMs);
    EXPECT_EQ(got.size(), 1u);
    balanceIs(99'001);
    clock().advance(DropBoxSignPaymentScreen::kBalanceWaitMs);
    // The callback is called once more, now with the choice made before the wait began; the screen
    // closes itself as after an immediate return.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], Payment::asYouGo);
    settle();
    EXPECT_FALSE(DropBoxSignPaymentScreen::current(ctx()));
}

// With a balance of 0, Continue must request a link, and that request fails. The screen has to
// fall back to the state before the press: no progress, no wait, and a Continue that can be
// pressed again with the choice still made.
TEST_F(DropBoxSignFlowTest, AFailedTopUpClosesTheProgressAndCanBeTriedAgain)
{
    balanceIs(0);
    DropBoxSignPaymentScreen::request(ctx(), [](Payment) {});
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    s->choosePayAsYouGo();
    s->continueAction();
    last().answer(500, "{}", {}, "Internal");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_FALSE(s->waiting());
    EXPECT_TRUE(s->canContinue());
    EXPECT_TRUE(anyLabel("Adding funds failed"));
    EXPECT_TRUE(anyLabel("Error generating refill link, please try again later."));
}

TEST_F(DropBoxSignFlowTest, TheLinkedAccountIsChosenAndAnUnlinkedOneOpensItsSignIn)
{
    std::vector<Payment> got;
    // No balance is supplied in this test. Paying through the linked account must work without
    // one.
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment p) { got.push_back(p); });
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    ASSERT_NO_FATAL_FAILURE(answerLinkedAccount());
    ASSERT_TRUE(TKL::Dropbox::DropBoxUtil::of(ctx()).signLoggedIn());
    // Found again after the answers, since they change what the account card shows.
    auto* state = labelText(s, "dbsAccountState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), "me@x.test");
    s->tapAccount();
    EXPECT_EQ(s->payment(), Payment::account);
    s->continueAction();
    EXPECT_EQ(got, std::vector<Payment>{Payment::account});
    settle();

    // A refused account load other than "not found" is shown; not linked offers the sign-in.
    TKL::Dropbox::DropBoxUtil::of(ctx()).setClock([] { return int64_t(9'000'000'000'000); });
    // The clock set above returns 9'000'000'000'000, far beyond the token's expires_at of
    // 1'900'000'000. The sign-in from the first half no longer counts, so this second screen asks
    // for the account again.
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment p) { got.push_back(p); });
    s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    auto* account = to("tallik/dropbox_sign/account");
    ASSERT_TRUE(account);
    account->answer(200, R"({"retcode":1,"error_description":"no account is linked","error":"not_linked"})");
    // "not_linked" is an ordinary state, not a failure: no warning appears, and the card offers to
    // connect instead.
    EXPECT_FALSE(TallikWarningDialog::last(ctx()).has_value());
    state = labelText(s, "dbsAccountState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), "Connect account");
    // Without an account the same tap starts the sign-in. The payment screen gives way to it and
    // comes back when the sign-in is hidden, even though nobody signed in.
    s->tapAccount();
    EXPECT_FALSE(DropBoxSignPaymentScreen::current(ctx()));
    ASSERT_TRUE(Tallik::CloudFiles::DropBoxLoginScreen::current(ctx()));
    Tallik::CloudFiles::DropBoxLoginScreen::hide(ctx());
    settle();
    EXPECT_TRUE(DropBoxSignPaymentScreen::current(ctx())); // asked again with the same callback
}

TEST_F(DropBoxSignFlowTest, TemplatesAreOfferedOnlyWithTheOwnAccount)
{
    struct Case {
        Payment payment;
        bool templates;
    } cases[] = {{Payment::asYouGo, false}, {Payment::account, true}};
    // Files and Dropbox are offered in both cases; the templates entry must be missing for pay as
    // you go. child() returns null for a missing entry, so one comparison covers both directions.
    for (const Case& c : cases) {
        std::optional<DBSSource> got;
        DropBoxSignSourcePicker::select(
            ctx(), [&](DBSSource s) { got = s; }, c.payment);
        auto* picker = DropBoxSignSourcePicker::current(ctx());
        ASSERT_TRUE(picker);
        EXPECT_TRUE(child(picker, "dbsSourceFiles"));
        EXPECT_TRUE(child(picker, "dbsSourceDropbox"));
        EXPECT_EQ(child(picker, "dbsSourceTemplates") != nullptr, c.templates);
        if (c.templates) grab(picker, "dbs-source.png");
        picker->returnSelected(DBSSource::dropbox);
        EXPECT_EQ(got, DBSSource::dropbox);
        // Lets the closed picker go before the next round, which must open one of its own for its
        // payment.
        settle();
    }
    // Escape removes it; the entry point opens it again.
    DropBoxSignSourcePicker::select(
        ctx(), [](DBSSource) {}, Payment::account);
    ASSERT_TRUE(DropBoxSignSourcePicker::current(ctx()));
    // Removes the item that Escape would close, through the overlay itself and not through the
    // picker's own code. The picker must notice this, or the next select() would take it for still
    // open.
    OverlayLayer::removeItem(ctx(), ctx().single<OverlayLayer>().lastEscapableId());
    EXPECT_FALSE(DropBoxSignSourcePicker::current(ctx()));
    settle();
    DropBoxSignSourcePicker::select(
        ctx(), [](DBSSource) {}, Payment::account);
    EXPECT_TRUE(DropBoxSignSourcePicker::current(ctx()));
}

TEST_F(DropBoxSignFlowTest, TemplatesSearchOnceASecondAfterTheLastKeyAndPageOn)
{
    signLinked();
    std::optional<TKL::DropboxSign::DBSSignTemplate> got;
    DropboxSignTemplatesScreen::chooseTemplate(ctx(), [&](const auto& t) { got = t; });
    auto* s = DropboxSignTemplatesScreen::current(ctx());
    ASSERT_TRUE(s);
    // Being linked already, the screen sends the list request and nothing else, so the absolute
    // counts in this test start from one.
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=1&page_size=20&query=");
    EXPECT_TRUE(s->loading());
    last().answer(200, R"({"templates":[],"list_info":{"page":1,"num_pages":1}})");
    EXPECT_EQ(labelText(s, "dbsTemplatesEmpty")->text(), "No signature templates yet");

    auto* field = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(s)->field();
    // The keys come at 0, 400 and 800 on the clock, and the loop ends at 1200. A timer started by
    // the first key and never restarted would have fired at 1000, so an unchanged count shows that
    // each key starts the second anew.
    for (const char* key : {"n", "d", "a"}) {
        QTest::keyClicks(field, key);
        clock().advance(400);
    }
    EXPECT_EQ(http().sent.size(), 1u);
    // 1200 + 600 = 1800, exactly 1000 after the last key at 800. One search goes out, for the
    // whole text and not for its parts.
    clock().advance(600);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=1&page_size=20&query=nda");
    last().answer(200, R"({"templates":[{"template_id":"t1","title":"NDA / mutual","signer_roles":[{"name":"Client"},)"
                       R"({"name":"Witness"}]}],"list_info":{"page":1,"num_pages":2}})");
    ASSERT_EQ(s->list()->templates.size(), 1u);
    EXPECT_EQ(labelText(s, "dbsTemplateRoles")->text(), "Roles: Client, Witness");
    grab(s, "dbs-templates.png");
    // Asks for the page after the last one received, with the query that the shown list was
    // fetched with.
    s->listTemplatesContinue();
    ASSERT_EQ(http().sent.size(), 3u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=2&page_size=20&query=nda");
    s->listTemplatesContinue(); // page 2 still loading
    EXPECT_EQ(http().sent.size(), 3u);
    last().answer(200, R"({"templates":[{"template_id":"t2","title":"Lease","signer_roles":[{"name":"Tenant"}]}],)"
                       R"("list_info":{"page":2,"num_pages":3}})");
    // The new page is appended to the list. Its answer now speaks of three pages where the first
    // one said two, and the latest count is the one that allows page 3 below.
    ASSERT_EQ(s->list()->templates.size(), 2u);

    // A newer search still waits: the next page is the one of the shown list's query.
    QTest::keyClicks(field, "x");
    s->listTemplatesContinue();
    ASSERT_EQ(http().sent.size(), 4u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=3&page_size=20&query=nda");
    last().answer(200, R"({"templates":[],"list_info":{"page":3,"num_pages":3}})");
    // The second for "x" has now passed. A new query starts over at page 1 and does not carry on
    // from page 3.
    clock().advance(1000);
    ASSERT_EQ(http().sent.size(), 5u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=1&page_size=20&query=ndax");
    last().answer(200, R"({"templates":[],"list_info":{"page":1,"num_pages":1}})");

    // A reload that fails drops the old list altogether. The empty view then has to say that
    // access failed, since "No signature templates yet" would be wrong here.
    s->listTemplates();
    last().answer(500, "{}", {}, "Internal");
    EXPECT_FALSE(s->list().has_value());
    ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Failed to get templates");
    EXPECT_EQ(labelText(s, "dbsTemplatesEmpty")->text(), "Failed to access your Dropbox Sign");

    TKL::DropboxSign::DBSSignTemplate t{"t1", "NDA / mutual", {"Client"}};
    s->returnResult(t);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->templateId, "t1");
    settle();
    EXPECT_FALSE(DropboxSignTemplatesScreen::current(ctx()));
}

TEST_F(DropBoxSignFlowTest, APreviewIsWrittenUnderItsSafeNameInAPrivateFolderAndOpened)
{
    struct Case {
        const char* title;
        const char* file;
    } cases[] = {{"NDA / mutual", "NDA _ mutual.pdf"}, {"a:b*c?", "a_b_c_.pdf"}, {"..", "template.pdf"}};
    // Characters such as / : * ? each become an underscore, so "a:b*c?" gives "a_b_c_.pdf". A
    // title of dots alone would name a folder, so it falls back to "template.pdf".
    for (const Case& c : cases) EXPECT_EQ(DropboxSignTemplatesScreen::previewFileName(c.title), c.file);

    // Shared with the log function, which the environment holds on to. If an ASSERT leaves the
    // test before the function is reset at the end, the list it writes to is still alive.
    auto info = std::make_shared<QStringList>();
    ctx().single<TKL::TklEnvironment>().info = [info](const QString& line) { *info << line; };
    const QString disposed = "[TSR] TSRDropBoxSignTemplateDownload: DISPOSED";
    signLinked();
    DropboxSignTemplatesScreen::chooseTemplate(ctx(), [](const auto&) {});
    auto* s = DropboxSignTemplatesScreen::current(ctx());
    ASSERT_TRUE(s);
    // The title begins with "../" on purpose: the slash must be replaced so that the name stays a
    // single path component. The dots themselves may remain, as in ".._NDA _ mutual.pdf".
    s->preview({"t1", "../NDA / mutual", {"Client"}});
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/files/t1");
    last().answer(200, "%PDF-1.4");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The system's handler opens the written file.
    const auto* open = TKDFake::Core::instance().last("tkd_openFile");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_openUrl"), nullptr);
    // The fake core records its arguments with quotes around strings, which have to come off
    // before the path can be used.
    const QFileInfo file(QString::fromStdString(open->args.at(0)).remove('"'));
    EXPECT_EQ(file.fileName(), ".._NDA _ mutual.pdf");
    // absolutePath() gives the parent, so taking it twice climbs two levels. The file must lie in
    // a folder of its own directly below the temporary directory, not in that directory itself.
    EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(ctx().tkd.tmpDir()).absoluteFilePath());
    QFile f(file.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4");
    // The download is disposed of once its callback has returned, after a failure too.
    EXPECT_EQ(info->count(disposed), 0);
    // Disposal is put off until the callback has returned, because the download must not be
    // destroyed while its own callback is running. Hence the count is 0 before this call and 1
    // after it.
    settle();
    EXPECT_EQ(info->count(disposed), 1);

    s->preview({"t2", "Lease", {}});
    last().answer(404, "{}", {}, "Not Found");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Failed to download document.");
    settle();
    EXPECT_EQ(info->count(disposed), 2);
    // The environment belongs to the context, so the function is removed before the test ends and
    // later lines are not logged into the list.
    ctx().single<TKL::TklEnvironment>().info = nullptr;
}

// The result follows the order of picking, not of the member list, and each signer's key carries
// its position. Members hidden by a search stay picked.
TEST_F(DropBoxSignFlowTest, PlainSignersKeepThePickingOrderAcrossSearches)
{
    std::optional<SignersSelection::Signers> got;
    DBSSelectSignersScreen::select(ctx(), members(), [&](const auto& s) { got = s; });
    auto* s = DBSSelectSignersScreen::current(ctx());
    ASSERT_TRUE(s);
    // With nobody picked there is nothing to apply, so the button must not exist at all.
    EXPECT_FALSE(child(s, "dbsSignersApply"));
    s->toggle(1);
    s->toggle(3);
    s->setSearchText("zz");
    EXPECT_TRUE(s->shown().empty());
    EXPECT_TRUE(labelText(s, "dbsSignersNone"));
    // The search ignores case: "BO" finds "Bo Cruz" and no one else.
    s->setSearchText("BO");
    ASSERT_EQ(s->shown().size(), 1u);
    s->toggle(2);
    s->setSearchText("");
    EXPECT_EQ(s->shown().size(), 3u);
    EXPECT_TRUE(child(s, "dbsSignersApply"));
    grab(s, "dbs-signers.png");
    EXPECT_EQ(keys(s->selection().result()), "<ROLE:SIGNER>0=1;<ROLE:SIGNER>1=3;<ROLE:SIGNER>2=2;");
    // Picked as 1, 3, 2; taking 3 out closes the gap, so member 2 moves from position 2 to
    // position 1 in the result below.
    s->toggle(3);
    s->returnResult();
    ASSERT_TRUE(got);
    EXPECT_EQ(keys(*got), "<ROLE:SIGNER>0=1;<ROLE:SIGNER>1=2;");
}

// The apply button coming and going changes only the right of the signer pickers' title row: the
// close button stays, with the focus it holds.
TEST_F(DropBoxSignFlowTest, TheSignerPickersKeepTheirCloseButtonWhileApplyComesAndGoes)
{
    // Each case tells how to open its picker and how to make the apply button appear and vanish.
    // "on" is empty for the template picker, because it opens with its one role already filled and
    // thus shows the button from the start.
    struct Case {
        const char* what;
        const char* apply;
        const char* grab;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> on, off;
    } cases[] = {
        {"plain", "dbsSignersApply", "dbs-title-kept-plain.png",
         [&] {
             DBSSelectSignersScreen::select(ctx(), members(), [](const auto&) {});
             return DBSSelectSignersScreen::current(ctx());
         },
         [](QWidget* s) { static_cast<DBSSelectSignersScreen*>(s)->toggle(1); },
         [](QWidget* s) { static_cast<DBSSelectSignersScreen*>(s)->toggle(1); }},
        {"template", "dbsTemplateSignersApply", "dbs-title-kept-template.png",
         [&] {
             DBSSelectTemplateSignersScreen::select(
                 ctx(), members(), [](const auto&) {}, {"Client"},
                 DBSSelectTemplateSignersScreen::Roles{{"Client", members()[0]}});
             return DBSSelectTemplateSignersScreen::current(ctx());
         },
         nullptr, [](QWidget* s) { static_cast<DBSSelectTemplateSignersScreen*>(s)->clearRole("Client"); }},
    };
    for (const Case& c : cases) {
        QWidget* s = c.open();
        ASSERT_TRUE(s) << c.what;
        s->window()->resize(632, 632);
        s->window()->show();
        QCoreApplication::processEvents();
        // A QPointer turns null when its widget is deleted. This tells a button that was kept from
        // one that was rebuilt under the same name.
        QPointer<QWidget> close = child(s, "roundClose");
        ASSERT_TRUE(close) << c.what;
        // Focus is the part a user would lose if the title row were rebuilt, so it is set here and
        // compared again after the button has come and gone.
        close->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(s->window()->focusWidget(), close.data()) << c.what;
        if (c.on) c.on(s);
        EXPECT_TRUE(child(s, c.apply)) << c.what;
        c.off(s);
        EXPECT_FALSE(child(s, c.apply)) << c.what;
        ASSERT_TRUE(close) << c.what << ": the close button stays";
        EXPECT_EQ(child(s, "roundClose"), close.data()) << c.what;
        EXPECT_EQ(s->window()->focusWidget(), close.data()) << c.what << ": with its focus";
        EXPECT_TRUE(close->isVisibleTo(s)) << c.what;
        grab(s, c.grab);
        // Each round has only one of the two pickers open. Closing both saves the table another
        // field.
        DBSSelectSignersScreen::close(ctx());
        DBSSelectTemplateSignersScreen::close(ctx());
        settle();
    }
}

TEST_F(DropBoxSignFlowTest, TemplateRolesSurviveThePickerAndApplyNeedsEveryRole)
{
    std::optional<SignersSelection::Signers> got;
    auto done = [&](const auto& s) { got = s; };
    // Members are assigned role by role: pickFor() closes this screen, shows the member picker,
    // and its answer opens the screen again with the roles chosen so far. Any pointer taken before
    // pickFor() is stale afterwards.
    DBSSelectTemplateSignersScreen::select(ctx(), members(), done, {"Client", "Witness", "Client"});
    auto* s = DBSSelectTemplateSignersScreen::current(ctx());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->roles().size(), 2u); // a repeated role counts once
    s->pickFor("Client");
    EXPECT_FALSE(DBSSelectTemplateSignersScreen::current(ctx())); // the picker takes its place
    auto* picker = SelectChatMemberScreen::current(ctx());
    ASSERT_TRUE(picker);
    grab(picker, "dbs-member-picker.png");
    picker->returnSelected(members()[2]);
    s = DBSSelectTemplateSignersScreen::current(ctx());
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->complete());
    EXPECT_FALSE(child(s, "dbsTemplateSignersApply"));

    s->pickFor("Witness");
    // Going back answers with no member. The screen returns with Client still held by member 3 and
    // Witness still empty.
    SelectChatMemberScreen::current(ctx())->returnSelected(std::nullopt); // back
    s = DBSSelectTemplateSignersScreen::current(ctx());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->roles()[0].second->uid, 3u);
    EXPECT_FALSE(s->roles()[1].second.has_value());

    s->pickFor("Witness");
    SelectChatMemberScreen::current(ctx())->returnSelected(members()[0]);
    s = DBSSelectTemplateSignersScreen::current(ctx());
    ASSERT_TRUE(s);
    EXPECT_TRUE(child(s, "dbsTemplateSignersApply"));
    grab(s, "dbs-template-signers.png");
    s->returnResult();
    ASSERT_TRUE(got);
    EXPECT_EQ(keys(*got), "Client=3;Witness=1;");
    settle();

    // Escape on the picker ends the flow.
    got.reset();
    DBSSelectTemplateSignersScreen::select(ctx(), members(), done, {"Client"});
    DBSSelectTemplateSignersScreen::current(ctx())->pickFor("Client");
    ASSERT_TRUE(SelectChatMemberScreen::current(ctx()));
    // Unlike going back, this closes the picker without an answer. Neither the template screen nor
    // the caller's callback may follow.
    OverlayLayer::removeItem(ctx(), ctx().single<OverlayLayer>().lastEscapableId());
    settle();
    EXPECT_FALSE(SelectChatMemberScreen::current(ctx()));
    EXPECT_FALSE(DBSSelectTemplateSignersScreen::current(ctx()));
    EXPECT_FALSE(got);
}

// "Continue" without a payment is the button at half opacity over the dialog's white, as the
// dialog shows it; the members' and templates' names keep to one line and end in an ellipsis.
TEST_F(DropBoxSignFlowTest, ADisabledContinueIsHalfOpaqueAndLongNamesEndInAnEllipsis)
{
    DropBoxSignPaymentScreen::request(ctx(), [](Payment) {});
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    // The colour the dialog shows at the button's left edge, half way down (no text there).
    auto face = [&]() -> QColor {
        QWidget* go = child(s, "dbsContinue");
        // A missing button gives an invalid colour, which reads as black. The half-opacity check
        // then fails, as none of its channels can be below 127.
        if (!go) return {};
        QWidget* dialog = s->window();
        dialog->resize(632, 632);
        dialog->show();
        QCoreApplication::processEvents();
        const QImage shown = dialog->grab().toImage();
        return shown.pixelColor(go->mapTo(dialog, QPoint(6, go->height() / 2)));
    };
    // Three steps of tolerance per channel take up rounding in the painting and in the integer
    // division below.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    const QColor accent = QColor::fromRgba(Tallik::Widgets::KitColors::accent);
    // Half opacity over white is the mean of each channel and 255. A channel of 100 gives (100 +
    // 255) / 2 = 177.
    const QColor half((accent.red() + 255) / 2, (accent.green() + 255) / 2, (accent.blue() + 255) / 2);
    const QColor disabled = face();
    EXPECT_TRUE(near(disabled, half)) << "disabled at half opacity: " << disabled.name().toStdString();
    // The pale look alone would not stop a press, so the button must also refuse taps.
    auto* inert = dynamic_cast<Tallik::Widgets::TapBox*>(child(s, "dbsContinue"));
    ASSERT_TRUE(inert);
    EXPECT_FALSE(inert->isTappable());
    grab(s, "dbs-payment-disabled-continue.png");
    s->choosePayAsYouGo();
    const QColor enabled = face();
    EXPECT_TRUE(near(enabled, accent)) << "enabled in the accent: " << enabled.name().toStdString();
    DropBoxSignPaymentScreen::close(ctx());
    settle();

    // Twelve repeats make 143 characters after trimming, more than a row of the 632 pixel dialog
    // can hold.
    const QString longName = QString("Bartholomew ").repeated(12).trimmed();
    DBSSelectSignersScreen::select(ctx(), SignDialog::Members{{7, longName, nullptr}}, [](const auto&) {});
    auto* signers = DBSSelectSignersScreen::current(ctx());
    ASSERT_TRUE(signers);
    grab(signers, "dbs-signers-long-name.png");
    Tallik::Widgets::ElidedLabel* name = nullptr;
    // fullText() keeps the whole name while text() holds the shortened form. Searching by the
    // former finds the label however much was cut off.
    for (auto* l : Tallik::Widgets::childrenOf<Tallik::Widgets::ElidedLabel>(signers))
        if (l->fullText() == longName) name = l;
    ASSERT_TRUE(name) << "the member's name is a one-line label";
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
}

// While the balance wait runs the account's taps are ignored, but its secondary tap still offers
// "Unlink account".
TEST_F(DropBoxSignFlowTest, UnlinkIsOfferedWhileTheBalanceWaitRuns)
{
    balanceIs(98'000);
    DropBoxSignPaymentScreen::request(ctx(), [](Payment) {});
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    // Answered before the top-up is requested, so that last() further down is the request for the
    // link.
    ASSERT_NO_FATAL_FAILURE(answerLinkedAccount());
    ASSERT_TRUE(TKL::Dropbox::DropBoxUtil::of(ctx()).signLoggedIn());
    s->choosePayAsYouGo();
    s->continueAction();
    last().answer(200, R"({"retcode":0,"url":"https://checkout.test/1"})");
    ASSERT_TRUE(s->waiting());
    grab(s, "dbs-payment-waiting-linked.png");
    QWidget* account = child(s, "dbsAccount");
    ASSERT_TRUE(account);
    // The payment screen is itself an overlay item, so the menu is recognised as one more item
    // than before, placed last.
    const size_t before = ctx().single<OverlayLayer>().items().size();
    QTest::mouseClick(account, Qt::RightButton, {}, account->rect().center());
    const auto& items = ctx().single<OverlayLayer>().items();
    ASSERT_EQ(items.size(), before + 1) << "the secondary tap opens the menu";
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(items.back()->widget());
    ASSERT_TRUE(menu);
    // The cell may contain a label or be the label itself; both are tried before giving up.
    QLabel* text = menu->textCell(0) ? menu->textCell(0)->findChild<QLabel*>() : nullptr;
    if (!text) text = qobject_cast<QLabel*>(menu->textCell(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Unlink account");
}

// What a model notice or a pick changes is updated in place: a press on Continue outlasts the
// account's answers, a press on one signer outlasts picking another, and clearing a role keeps the
// list where it was scrolled to.
TEST_F(DropBoxSignFlowTest, PressesAndTheScrollOutlastNoticesAndPicks)
{
    std::vector<Payment> got;
    // Above the price, so that Continue returns at once and the click shows up in got without a
    // top-up in between.
    balanceIs(100'000);
    DropBoxSignPaymentScreen::request(ctx(), [&](Payment p) { got.push_back(p); });
    auto* s = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(s);
    s->choosePayAsYouGo();
    QWidget* go = child(s, "dbsContinue");
    QPointer<QWidget> payCard = child(s, "dbsPayAsYouGo");
    ASSERT_TRUE(go && payCard);
    // Press and release are sent separately, with the account's answers in between. A click counts
    // only if the same widget gets both, so a button rebuilt meanwhile would get a release without
    // a press and got would stay empty.
    QTest::mousePress(go, Qt::LeftButton, {}, go->rect().center());
    ASSERT_NO_FATAL_FAILURE(answerLinkedAccount());
    auto* state = labelText(s, "dbsAccountState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), "me@x.test");
    EXPECT_TRUE(payCard) << "the option cards stay";
    grab(s, "dbs-payment-linked-pay-as-you-go.png");
    QWidget* now = child(s, "dbsContinue");
    ASSERT_TRUE(now);
    QTest::mouseRelease(now, Qt::LeftButton, {}, now->rect().center());
    EXPECT_EQ(got, std::vector<Payment>{Payment::asYouGo}) << "the pressed Continue is still there";
    settle();

    std::optional<SignersSelection::Signers> signers;
    DBSSelectSignersScreen::select(ctx(), members(), [&](const auto& r) { signers = r; });
    auto* plain = DBSSelectSignersScreen::current(ctx());
    ASSERT_TRUE(plain);
    // Finds the row by its uid property after flushing deletions, so that a rebuilt row would be
    // returned in place of the one that was pressed.
    auto card = [&](uint64_t uid) -> QWidget* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* w : plain->findChildren<QWidget*>("dbsSigner"))
            if (w->property("uid").toULongLong() == uid) return w;
        return nullptr;
    };
    QWidget* bo = card(2);
    ASSERT_TRUE(bo);
    QTest::mousePress(bo, Qt::LeftButton, {}, bo->rect().center());
    // Picks member 1 while the press on member 2 is still held. The release then completes the
    // second pick, which gives the order 1, 2.
    plain->toggle(1);
    QWidget* boNow = card(2);
    ASSERT_TRUE(boNow);
    QTest::mouseRelease(boNow, Qt::LeftButton, {}, boNow->rect().center());
    EXPECT_EQ(keys(plain->selection().result()), "<ROLE:SIGNER>0=1;<ROLE:SIGNER>1=2;");
    EXPECT_TRUE(child(plain, "dbsSignersApply"));
    DBSSelectSignersScreen::close(ctx());
    settle();

    QStringList roles;
    DBSSelectTemplateSignersScreen::Roles assigned;
    // Every role gets a member, in turns of three: roles 0, 3, 6 and 9 go to member 1. The list is
    // thus complete, and clearing one role must take the apply button away.
    for (int i = 0; i < 12; ++i) {
        roles << QString("Role %1").arg(i);
        assigned.emplace_back(roles.back(), members()[size_t(i % 3)]);
    }
    DBSSelectTemplateSignersScreen::select(
        ctx(), members(), [](const auto&) {}, roles, assigned);
    auto* t = DBSSelectTemplateSignersScreen::current(ctx());
    ASSERT_TRUE(t);
    QWidget* dialog = t->window();
    dialog->resize(632, 632);
    dialog->show();
    QCoreApplication::processEvents();
    auto* scroll = t->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "twelve roles overflow the dialog";
    // The middle is used because a list that jumped to its top or its end would both show up as a
    // changed offset. The value is read back, as the bar may adjust it.
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    ASSERT_GT(offset, 0);
    // The first role mark in view, below the middle of the list.
    QWidget* mark = nullptr;
    // The click must land on a mark that is really in view, so each centre is mapped into the
    // viewport, and the first one inside is taken.
    for (auto* w : t->findChildren<QWidget*>("dbsRoleClear")) {
        const QPoint at = w->mapTo(scroll->viewport(), w->rect().center());
        if (!mark && scroll->viewport()->rect().contains(at)) mark = w;
    }
    ASSERT_TRUE(mark);
    QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
    // Deletions and layout are both carried out before the offset is read, or a reset that comes
    // late would go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    int cleared = 0;
    for (const auto& [role, member] : t->roles()) cleared += member ? 0 : 1;
    EXPECT_EQ(cleared, 1);
    // Looked up again on purpose: a rebuilt scroll area would be found here with its bar back at
    // the start.
    auto* kept = t->findChild<QScrollArea*>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->verticalScrollBar()->value(), offset) << "the list keeps its scroll offset";
    EXPECT_FALSE(child(t, "dbsTemplateSignersApply"));
    grab(t, "dbs-template-signers-cleared.png");
}
