// The wallet page over the fake core's service requests: a top-up without a card opens the
// checkout page through the opener (https only, logged by scheme and host), the card page the
// same way, the card is deleted at once without a question, and an answer after the page went
// only logs. The opener's rule as a table.
#include "Profile/ProfileFixture.h"
#include "TKD/TkdWallet.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "Tallik/Wallet/CreditCardWidget.h"
#include "Tallik/Wallet/ProfileMerchant.h"
#include "Tallik/Wallet/ProfileWallet.h"
#include "Tallik/Wallet/ServicePageOpener.h"
#include "Tallik/Wallet/TopUpButtons.h"
#include "Tallik/Wallet/WalletDialogs.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "UiSupport/NestedEffects.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <deque>
#include <map>

using Tallik::Wallet::ProfileWallet;
using Tallik::Wallet::ServicePageOpener;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// Plays the service behind the wallet page. Creating a request yields a handle, setLink stores the
// callbacks that belong to it, and complete() or fail() answers the newest one when the test
// chooses. The wallet's values arrive separately, through walletIs(). Nothing is answered by
// itself, so pending states stay as long as a test needs them.
class WalletTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The generic parameter list lets one handler serve create calls with different arguments.
        // Each call adds an element and returns its address as the request's handle.
        auto make = [this](auto...) -> void* { return &handles.emplace_back(0); };
        TKD_FAKE_ON(tkd_zaz_api_wtu_create, make);
        TKD_FAKE_ON(tkd_zaz_api_cca_create, make);
        TKD_FAKE_ON(tkd_zaz_api_ccd_create, make);
        TKD_FAKE_ON(tkd_zaz_api_wsat_create, make);
        // Keeps a copy of the link, with its callbacks and index, under the request's handle.
        // complete() and fail() find it there later.
        TKD_FAKE_ON(tkd_zaz_api_setLink, [this](void* h, const tkd_zaz_api_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_zaz_api_getRefId, [this](void* h) { return int32_t(links[h].index); });
        // The address is read when the wallet asks for it, so a test may change pageUrl at any
        // time before that and the answer carries the new one.
        TKD_FAKE_ON(tkd_zaz_api_wtu_url, [this](void*) { return view(pageUrl); });
        TKD_FAKE_ON(tkd_zaz_api_cca_url, [this](void*) { return view(pageUrl); });
        // Looks at allowHttp on each query, so flipping the member takes effect at once. Any other
        // setting counts as not set.
        ctx().setHostSetting([this](const std::string& name) -> std::optional<std::string> {
            if (name == ServicePageOpener::kAllowHttpSetting && allowHttp) return "1";
            return std::nullopt;
        });
        // Holds the load's callback back instead of calling it, so the page stays in its state
        // before the load until walletIs() delivers values.
        TKD::TkdWallet::instance(ctx()).setLoader([this](TKD::UiContext&, TKD::TkdWallet::Done done, auto) {
            walletDone = std::move(done);
        });
    }
    // The wallet as a load answers it.
    void walletIs(TKD::TkdWalletValues values)
    {
        // The change event makes the wallet load again, which puts a callback into walletDone. The
        // values go through the same way as a real load's answer, so the pages hear of them as
        // they would in use.
        TKD::TkdWallet::instance(ctx()).onWalletChangeEvent();
        ASSERT_TRUE(walletDone);
        // Calls a copy, because the call may start another load, and that would assign to
        // walletDone while the function stored in it is still running.
        auto done = walletDone;
        done(values);
        settle();
    }
    // The two amounts have different units: a balance of 500000 shows as "$5.00", so 100000 make a
    // dollar, while an automatic amount of 1500 is $15, in cents. An automatic amount of 0 means
    // it is off.
    static TKD::TkdWalletValues withCard(int64_t balance, int32_t autoAmount = 0)
    {
        TKD::TkdWalletValues v;
        v.balance = balance;
        v.autoTopUpAmount = autoAmount;
        v.autoTopUpLimit = 500;
        v.card = {"Visa Card", "Visa", "4242"};
        return v;
    }
    TKD::TkdWallet::Done walletDone;
    // The result points into the string and copies nothing, so the string must outlive the use and
    // stay unchanged meanwhile. Do not pass a temporary.
    tkd_EString view(const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; }
    // Answers the newest request and passes its own index back, as the callback expects. At least
    // one request must have been made, and its link must be set: at() throws for a handle without
    // one. An older request cannot be answered this way.
    void complete() { links.at(&handles.back()).onCompleted(int32_t(links.at(&handles.back()).index)); }
    // The same for a refusal; there are no error details, so the receiver has to cope with a null
    // second argument.
    void fail() { links.at(&handles.back()).onFailed(int32_t(links.at(&handles.back()).index), nullptr); }
    // The addresses handed to the opener's system call, in order. A call without arguments still
    // adds an empty entry, so the size is always the number of calls.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> out;
        for (const auto& c : TKDFake::Core::instance().calls())
            if (c.name == "tkd_openUrl") out.push_back(c.args.empty() ? std::string() : c.args[0]);
        return out;
    }

    // Both dialogs: how each is shown and how it starts its request.
    struct DialogCase {
        const char* title;
        const char* button;
        std::function<QWidget*()> show;
        // Casts without a check to the dialog class of its own entry, so pass it only the widget
        // that the same entry's show returned.
        std::function<void(QWidget*)> start;
    };
    // The amount goes to the top-up dialog only; the automatic one takes its amount from the
    // wallet's values. The lambdas copy it and use the fixture, so the list may be kept for the
    // length of a test.
    std::vector<DialogCase> dialogCases(int payDollars)
    {
        return {
            {"Top up balance", "wallet.payNow",
             [this, payDollars] { return Tallik::Wallet::WalletTopUpDialog::show(ctx(), payDollars); },
             [](QWidget* d) { static_cast<Tallik::Wallet::WalletTopUpDialog*>(d)->_payNow(); }},
            {"Auto top-up balance", "wallet.auto.enable",
             [this] { return Tallik::Wallet::WalletAutoTopUpDialog::show(ctx()); },
             [](QWidget* d) { static_cast<Tallik::Wallet::WalletAutoTopUpDialog*>(d)->_setNewAutoTopup(); }},
        };
    }

    // A deque keeps the addresses of its elements when it grows at the end. They are the handles
    // and the keys of the links, so a vector, which moves its elements, would break both.
    std::deque<int> handles;
    std::map<void*, tkd_zaz_api_Link> links;
    // The query part is there to be searched for: it must reach the opened address and must not
    // turn up in the logs.
    std::string pageUrl = "https://pay.test/checkout/session?token=one-time-secret";
    bool allowHttp = false;
};

} // namespace

// Walks the rule as a table. The setting lets plain http through and nothing else: file and
// javascript addresses stay refused with it on, and https without a host is refused too.
TEST_F(WalletTests, TheOpenerTakesHttpsWithAHostOnlyAndLogsNoToken)
{
    const struct {
        const char* url;
        bool allowHttp, accepted;
    } cases[] = {{"https://pay.test/x?token=1", false, true},
                 {"http://pay.test/x", false, false},
                 {"http://127.0.0.1:9/x", true, true},
                 {"https:///nohost", false, false},
                 {"file:///etc/passwd", true, false},
                 {"javascript:alert(1)", true, false},
                 {"", false, false}};
    for (const auto& c : cases) {
        // Must come before the check, which asks for the host setting and gets its answer from
        // this member.
        allowHttp = c.allowHttp;
        EXPECT_EQ(ServicePageOpener::acceptable(ctx(), c.url), c.accepted) << c.url;
    }
    // The form meant for logs keeps scheme and host and drops the path and the query, and with the
    // query the token.
    EXPECT_EQ(ServicePageOpener::shown("https://pay.test/checkout?token=abc").toStdString(), "https://pay.test");
}

TEST_F(WalletTests, ATopUpWithoutACardOpensTheCheckoutAndTheCardIsDeletedOnlyAfterAsking)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    ASSERT_TRUE(find<QLabel>("wallet.balance"));
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$0.00");
    EXPECT_TRUE(find("wallet.topUp.20"));
    // Without a card: the box with the plus icon and "Add payment method".
    ASSERT_TRUE(find("wallet.card"));
    EXPECT_TRUE(find("wallet.card")->findChild<QWidget*>("wallet.card.add"));
    // Only the intro, "Your balance:" and the balance are centred.
    EXPECT_EQ(find<QLabel>("wallet.balance")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (const char* name : {"wallet.topUpCaption", "wallet.paymentHeading"}) {
        ASSERT_TRUE(find<QLabel>(name)) << name;
        // The alignment also holds vertical flags; the mask leaves the horizontal part, so the
        // comparison does not depend on them.
        EXPECT_EQ(find<QLabel>(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << name;
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet");

    // Calls the page directly instead of pressing a button. Without a card the request goes out
    // with no dialog in between.
    page->_startTopUpRequest(20);
    settle();
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_zaz_api_wtu_create"));
    const auto args = TKDFake::Core::instance().last("tkd_zaz_api_wtu_create")->args;
    ASSERT_GE(args.size(), 4u);
    // The amount goes out as 20 * 100 = 2000.
    EXPECT_EQ(args[2], "2000"); // cents
    EXPECT_EQ(args[3], "0");    // not the stored card
    EXPECT_TRUE(page->topUpPending());
    page->_startTopUpRequest(5); // one at a time
    // Each create call adds one handle, so the size still being 1 shows that the second top-up was
    // dropped, not queued.
    EXPECT_EQ(handles.size(), 1u);
    complete();
    settle();
    EXPECT_FALSE(page->topUpPending());
    ASSERT_EQ(opened().size(), 1u);
    // The opened address has to be complete, token included, or the checkout could not go on; the
    // logs below must not contain that part.
    EXPECT_NE(opened()[0].find("one-time-secret"), std::string::npos);
    EXPECT_EQ(allLogs().find("one-time-secret"), std::string::npos) << allLogs();

    // A page that is not https is refused.
    pageUrl = "http://pay.test/card";
    page->_startCCAddRequest();
    complete();
    settle();
    // The count stays at the one page opened by the top-up: the request itself was completed, but
    // its http address was not opened.
    EXPECT_EQ(opened().size(), 1u);

    page->_removeCreditCard();
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx())) << "the card goes without a question";
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_ccd_create"), 1u);
    page->_removeCreditCard(); // one card request at a time
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_ccd_create"), 1u);
    // Answers the deletion, the newest request. Until then the page counts as busy with the card,
    // which is why the second removal above sent nothing.
    complete();
    settle();
    EXPECT_FALSE(page->cardPending());
}

TEST_F(WalletTests, AnAnswerAfterThePageWentOnlyLogs)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    page->_startTopUpRequest(10);
    // The request is still open when the page leaves. The test must also drop its own reference
    // below, or the page would live on and the late answer would find it.
    area->popPage();
    settle();
    page.reset();
    // The stored callbacks are called after the page's end, so they must find out for themselves
    // that it is gone before using it.
    complete();
    settle();
    EXPECT_TRUE(opened().empty());
    EXPECT_NE(allLogs().find("Topup balance response received, but wallet page was closed"), std::string::npos);
}

TEST_F(WalletTests, TheBalanceCountsToANewValueInThirtySteps)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(500000));
    // The first load moves from 0: let it finish.
    clock().advance(ProfileWallet::kSteps * ProfileWallet::kStepMs);
    settle();
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$5.00");
    walletIs(withCard(1500000));
    // A new value does not show at once: until the first step the label keeps the old amount.
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$5.00");
    // Half of the thirty steps, so half of the way: 500000 + (1500000 - 500000) * 15 / 30 =
    // 1000000, shown as "$10.00". The other fifteen steps end exactly on the new balance.
    clock().advance(15 * ProfileWallet::kStepMs);
    settle();
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$10.00");
    clock().advance(15 * ProfileWallet::kStepMs);
    settle();
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$15.00");
}

// A new balance changes only the amount, also while it counts: a top-up button pressed meanwhile
// is the same button when it is let go, and the tap opens the payment. A new card makes only the
// card's part anew.
TEST_F(WalletTests, ANewBalanceAndItsCountKeepThePagesButtons)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(500000));
    clock().advance(ProfileWallet::kSteps * ProfileWallet::kStepMs);
    settle();
    // Guarded pointers become null if the widgets are deleted, which is how the test notices a
    // rebuild. A lookup by name would find a replacement and see no difference.
    QPointer<QWidget> ten = find("wallet.topUp.10");
    QPointer<QLabel> amount = find<QLabel>("wallet.balance");
    ASSERT_TRUE(ten && amount);
    // Holds the button down over the new balance and half of its count. The tap counts at the
    // release only if both events reach the same widget.
    QTest::mousePress(ten, Qt::LeftButton, {}, ten->rect().center());
    walletIs(withCard(1500000));
    ASSERT_TRUE(ten) << "the pressed button was made anew by the new balance";
    EXPECT_EQ(amount->text(), "$5.00");
    clock().advance(15 * ProfileWallet::kStepMs);
    settle();
    ASSERT_TRUE(ten) << "the pressed button was made anew by a step of the count";
    ASSERT_TRUE(amount);
    EXPECT_EQ(find<QLabel>("wallet.balance"), amount.data());
    EXPECT_EQ(amount->text(), "$10.00");
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-counting");
    QTest::mouseRelease(ten, Qt::LeftButton, {}, ten->rect().center());
    settle();
    // With a stored card a tap on an amount leads to the dialog, while without one it goes
    // straight to the checkout.
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::WalletTopUpDialog*>(dialog())) << "the held tap counts";
    clock().advance(15 * ProfileWallet::kStepMs);
    settle();
    EXPECT_EQ(amount->text(), "$15.00");
    TKD::TkdWalletValues other = withCard(1500000);
    // Same balance, other digits: this isolates the change of the card, so the part with the
    // top-up buttons has no reason to change.
    other.card.lastDigits = "1881";
    walletIs(other);
    EXPECT_TRUE(ten) << "a new card leaves the top-up buttons";
    bool shown = false;
    for (QLabel* l : window->findChildren<QLabel*>())
        shown = shown || l->text() == "**** **** **** 1881";
    EXPECT_TRUE(shown);
}

// The automatic top-up switch stays while the dialog follows it: its knob slides to the new
// value and the amounts become choosable.
TEST_F(WalletTests, TheAutoTopUpSwitchStaysAndSlidesWhenSwitched)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    // An automatic amount of 0 opens the dialog with the switch off, the starting point this test
    // needs.
    walletIs(withCard(0, 0));
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    settle();
    QPointer<Tallik::Widgets::TallikSwitch> toggle =
        Tallik::Widgets::childOf<Tallik::Widgets::TallikSwitch>(autoDialog, "wallet.auto.switch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->value());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    ASSERT_TRUE(toggle) << "the switch was made anew";
    // The guarded pointer shows that the old switch lives; this shows that it is also the one
    // found in the dialog, and not a leftover beside a new one.
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::TallikSwitch>(autoDialog, "wallet.auto.switch"), toggle.data());
    EXPECT_TRUE(autoDialog->switchOn());
    EXPECT_TRUE(toggle->value());
    auto* twenty = dynamic_cast<Tallik::Wallet::TopUpButtons::Box*>(autoDialog->findChild<QWidget*>("wallet.auto.20"));
    ASSERT_TRUE(twenty);
    // Full opacity marks an amount that can be chosen; with the switch off the boxes stand at
    // half.
    EXPECT_EQ(twenty->opacity(), 1.0);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-auto-top-up-switched");
}

TEST_F(WalletTests, WithACardPayNowChargesItAndAutoTopUpSelectsTheOfferedAmounts)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1500));
    QWidget* ten = find("wallet.topUp.10");
    ASSERT_TRUE(ten);
    QTest::mouseClick(ten, Qt::LeftButton, {}, ten->rect().center());
    settle();
    auto* pay = dynamic_cast<Tallik::Wallet::WalletTopUpDialog*>(dialog());
    ASSERT_TRUE(pay);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-pay-now");
    EXPECT_TRUE(pay->findChild<QWidget*>("wallet.cardTile")) << "the card tile, without a menu";
    // The tile is the page's one without its "more" icon, so the card can be neither managed nor
    // deleted from the payment.
    EXPECT_FALSE(pay->findChild<QWidget*>("wallet.cardTile.more"));
    EXPECT_FALSE(pay->waiting());
    pay->_payNow();
    // Checked before anything is settled: the dialog has to be waiting as soon as the call
    // returns, or a quick second press could get through.
    EXPECT_TRUE(pay->waiting()) << "the wait layer covers the dialog while the payment runs";
    const auto args = TKDFake::Core::instance().last("tkd_zaz_api_wtu_create")->args;
    EXPECT_EQ(args[2], "1000");
    EXPECT_EQ(args[3], "1"); // the stored card
    pay->_payNow();          // one at a time
    // The second call made no handle, so the card is charged once however often the button is
    // pressed.
    EXPECT_EQ(handles.size(), 1u);
    complete();
    settle();
    // A completed payment closes the dialog by itself; a failed one leaves it open, as the wait
    // layer test shows.
    EXPECT_FALSE(dynamic_cast<Tallik::Wallet::WalletTopUpDialog*>(dialog()));

    // 1500 cents is no offered amount: $10 is selected and may be enabled.
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    settle();
    EXPECT_TRUE(autoDialog->switchOn());
    // The amount in use, $15, is not among 5, 10, 20 and 30, so the choice falls back to 10. As 10
    // differs from what is on, it can be enabled, and 10 * 100 = 1000 is sent.
    EXPECT_EQ(autoDialog->selected(), 10);
    EXPECT_TRUE(autoDialog->canEnable());
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-auto-top-up");
    autoDialog->_setNewAutoTopup();
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_api_wsat_create")->args.at(2), "1000");
}

// Both dialogs stand in the kit's dialog frame: 600 wide, the title centred, a close button that
// ends the dialog, and with it a request still running (no warning comes later).
TEST_F(WalletTests, BothDialogsStandInTheKitsFrameWhoseCloseButtonEndsThem)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1500));
    for (const auto& c : dialogCases(10)) {
        QWidget* shown = c.show();
        settle();
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        auto* frame = Tallik::Widgets::childOf<Tallik::Widgets::DialogWidget>(shown);
        ASSERT_TRUE(frame) << c.title;
        auto* title = frame->findChild<QLabel*>("dialogTitle");
        ASSERT_TRUE(title) << c.title;
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << c.title;
        EXPECT_EQ(frame->box()->width(), 600) << c.title;
        ASSERT_TRUE(frame->closeButton()) << c.title;
        // Tells the two pictures apart by the title's first letter: "Top up balance" gives "pay",
        // "Auto top-up balance" gives "auto".
        grab(window.get(), QString("wallet-dialog-frame-") + (c.title[0] == 'T' ? "pay" : "auto"));
        c.start(shown);
        // Counted after the start, so it includes the dialog's own request. If the size is
        // unchanged after closing, the newest handle is still that request, and fail() answers it
        // and not some other one.
        const size_t started = handles.size();
        QWidget* close = frame->closeButton();
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        settle();
        EXPECT_EQ(dialog(), nullptr) << c.title << ": the close button ends the dialog";
        ASSERT_EQ(handles.size(), started);
        // The refusal arrives for a dialog that has gone. A warning would itself be a dialog, so
        // an empty dialog slot is the proof that none was shown.
        fail();
        settle();
        EXPECT_EQ(dialog(), nullptr) << c.title << ": no warning after the dialog went";
    }
}

// The dialogs' action is the kit's big text button: a 44 px accent pill, at 20 % and inert while
// it may not act.
TEST_F(WalletTests, TheDialogsActOnTheKitsBigTextButton)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    // An automatic amount of 1000 is $10, one of the offered amounts, so the dialog selects what
    // is already on and its button has nothing to do. That gives the disabled case of the table.
    walletIs(withCard(0, 1000));
    const struct {
        const char* name;
        std::function<QWidget*()> show;
        bool enabled;
    } cases[] = {
        {"wallet.payNow", [this] { return Tallik::Wallet::WalletTopUpDialog::show(ctx(), 20); }, true},
        // $10 is on already: nothing to enable until another amount is chosen.
        {"wallet.auto.enable", [this] { return Tallik::Wallet::WalletAutoTopUpDialog::show(ctx()); }, false},
    };
    for (const auto& c : cases) {
        QWidget* shown = c.show();
        settle();
        auto* button = dynamic_cast<Tallik::Widgets::OvalLink*>(shown->findChild<QWidget*>(c.name));
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->height(), 44) << c.name;
        EXPECT_EQ(button->disabled(), !c.enabled) << c.name;
        // The colour is taken from the kit's own function for the same state, so the test follows
        // a change of the kit's colours and checks only that the dialogs use them.
        EXPECT_EQ(button->color(), Tallik::Widgets::Button2::bgColor(Tallik::Widgets::ButtonType::regular, c.enabled))
            << c.name;
    }
}

// The stored card's tile offers Manage and Delete from its "more" icon; while the card request
// runs the page is covered by the wait layer, and a failed payment takes the layer off the dialog.
TEST_F(WalletTests, TheCardTilesMenuAndTheWaitLayers)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0));
    QWidget* more = find("wallet.cardTile.more");
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    QStringList entries;
    // Looks through the whole window, because the menu is not a child of the tile. Hidden labels
    // are left out, so just the entries on screen are counted.
    for (auto* l : window->findChildren<QLabel*>())
        if (l->isVisible() && (l->text() == "Manage" || l->text() == "Delete")) entries << l->text();
    EXPECT_EQ(entries.size(), 2) << entries.join(",").toStdString();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-card-menu");
    // Takes the menu away first, so that it does not lie over the page during the card request.
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    settle();

    page->_startCCAddRequest();
    settle();
    EXPECT_TRUE(page->cardPending());
    ASSERT_TRUE(find("wallet.veil")) << "covered while the card request runs";
    // The tile is a child of the layer: the card stays in view under the cover instead of being
    // replaced by it.
    EXPECT_TRUE(find("wallet.veil")->findChild<QWidget*>("wallet.cardTile"));
    complete();
    settle();
    EXPECT_FALSE(page->cardPending());
    EXPECT_FALSE(find("wallet.veil"));
    page->_startTopUpRequest(5);
    settle();
    // The top-up has a layer of its own over the amount buttons, apart from the one over the
    // card's request.
    EXPECT_TRUE(find("wallet.topUp.veil"));
    auto* five = dynamic_cast<Tallik::Wallet::TopUpButtons::Box*>(find("wallet.topUp.5"));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->style(), Tallik::Wallet::TopUpButtons::Box::normal) << "the layer covers them as they are";
    complete();
    settle();
    EXPECT_FALSE(find("wallet.topUp.veil"));

    auto* pay = Tallik::Wallet::WalletTopUpDialog::show(ctx(), 5);
    settle();
    pay->_payNow();
    // From here the refused payment is played: the layer must go, but the dialog must stay the one
    // shown, so that the user can try again.
    EXPECT_TRUE(pay->waiting());
    fail();
    settle();
    EXPECT_FALSE(pay->waiting()) << "a refusal takes the layer off and keeps the dialog";
    EXPECT_EQ(dialog(), pay);
}

TEST_F(WalletTests, TheCardTileShowsTheCardsDisplayNameAndItsLastDigits)
{
    const struct {
        const char* name;
        // The first field is "Visa Card" in both cases, so a tile that fell back to it when the
        // name is missing would fail the second one.
        const char* shown;
    } cases[] = {{"Visa", "Visa"}, {"", ""}};
    for (const auto& c : cases) {
        const TKD::TkdCreditCardInfo card{"Visa Card", c.name, "4242"};
        // The tile is built without a parent, so the test owns it and frees it at the end of each
        // round.
        std::unique_ptr<QWidget> tile(Tallik::Wallet::CreditCardWidget::build(ctx(), card));
        auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(tile, "wallet.cardTile.name");
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(name->text(), c.shown) << "the display name, never the brand in its place";
        QStringList lines;
        for (auto* l : tile->findChildren<QLabel*>()) lines << l->text();
        EXPECT_TRUE(lines.contains("**** **** **** 4242")) << lines.join(",").toStdString();
        // No layout gives the tile a size here, so it gets one by hand before the picture is
        // taken.
        tile->resize(400, tile->sizeHint().height());
        grab(tile.get(), QString("wallet-card-tile-") + (*c.name ? "named" : "unnamed"));
    }
}

TEST_F(WalletTests, TheHeaderMenuOpensUnderTheMoreButtonsRightEdgeAndLeadsToTheMerchantPage)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0));
    QWidget* more = find("wallet.menu");
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    // The menu is placed after queued work, so several rounds of settling and event handling pass
    // before its position is read.
    for (int i = 0; i < 3; ++i) {
        settle();
        QCoreApplication::processEvents();
    }
    const QRect menu = menuRect("Merchant account");
    ASSERT_FALSE(menu.isEmpty());
    const QRect button = windowRect(more);
    // QRect's bottom() is the last row inside the button, top + height - 1. Adding 1 gives the
    // first row below it, so the menu touches the button without a gap or an overlap.
    EXPECT_EQ(menu.top(), button.bottom() + 1);
    EXPECT_EQ(menu.right(), button.right());
    grab(window.get(), "wallet-header-menu");
    QWidget* entry = nullptr;
    for (auto* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == "Merchant account") entry = l;
    ASSERT_TRUE(entry);
    // The click is sent to the label. A label that does not handle it lets Qt pass it up to the
    // parent, so the entry around it gets the tap.
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    settle();
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::ProfileMerchant*>(area->currentPage().get()));
}

TEST_F(WalletTests, SwitchingAutoTopUpOffSendsZeroAtOnceOnlyWhenItWasOn)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1000));
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    EXPECT_EQ(autoDialog->selected(), 10);
    EXPECT_FALSE(autoDialog->canEnable()); // the same amount is already on
    // Choosing another amount sends nothing; it only makes the button usable. Switching off is
    // different and needs no confirmation by the button.
    autoDialog->select(20);
    EXPECT_TRUE(autoDialog->canEnable());
    autoDialog->setSwitch(false);
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_zaz_api_wsat_create"));
    // Off is sent as the amount 0 through the same request that sets an amount.
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_api_wsat_create")->args.at(2), "0");

    walletIs(withCard(0, 0));
    auto* off = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    // Counted after the first switch-off. Turning the switch on and off again without enabling an
    // amount changes nothing at the service, so the number must stay the same.
    const size_t before = TKDFake::Core::instance().count("tkd_zaz_api_wsat_create");
    EXPECT_FALSE(off->switchOn());
    off->setSwitch(true);
    off->setSwitch(false);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_wsat_create"), before);
}

TEST_F(WalletTests, TheTopUpButtonsShowTheirStyles)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    using Tallik::Wallet::TopUpButtons::Box;
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(TKD::TkdWalletValues{}); // no card
    auto* automatic = dynamic_cast<Box*>(find("wallet.topUp.auto"));
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->style(), Box::disabled);
    EXPECT_DOUBLE_EQ(automatic->opacity(), 0.5) << "the normal look at half opacity";
    // The fill is the full grey of the normal look. The faded look comes from the opacity alone,
    // not from a paler colour.
    EXPECT_EQ(automatic->fill(), QColor::fromRgba(KitColors::lightGreyFill));
    // The kit's tooltip, shown when the pointer enters, at the end side.
    auto* owner = Tallik::Widgets::childOf<Tallik::Widgets::TooltipOwner>(automatic);
    ASSERT_TRUE(owner);
    {
        // There is no real pointer in the test, so the enter event is made by hand with its local,
        // window and global positions. It is sent directly to the button that owns the tooltip.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(automatic->mapToGlobal(QPoint(1, 1))));
        QApplication::sendEvent(automatic, &e);
    }
    settle();
    auto* item = Tallik::Widgets::OverlayLayer::tooltip(ctx());
    ASSERT_TRUE(item && item->widget());
    QWidget* tip = item->widget();
    QStringList tipTexts;
    for (auto* l : tip->findChildren<QLabel*>()) tipTexts << l->text();
    EXPECT_TRUE(tipTexts.contains("Please enter your payment details below to enable automatic top-up"));
    grab(window.get(), "wallet-auto-tooltip");
    {
        // Ends the hover again, so the tooltip does not stay over the page for the following
        // checks and pictures.
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(automatic, &e);
    }
    auto* ten = dynamic_cast<Box*>(find("wallet.topUp.10"));
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->style(), Box::normal);
    EXPECT_EQ(ten->width(), 82);
    EXPECT_EQ(ten->height(), 44);

    walletIs(withCard(0, 1500)); // automatic top-up of $15
    // Looked up again: the Auto button is replaced when a card arrives, so the earlier pointer
    // must not be used any more.
    automatic = dynamic_cast<Box*>(find("wallet.topUp.auto"));
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->style(), Box::highlighted);
    EXPECT_EQ(automatic->fill(), QColor::fromRgba(KitColors::accent));
    EXPECT_DOUBLE_EQ(automatic->opacity(), 1.0);
    QStringList lines;
    for (auto* l : automatic->findChildren<QLabel*>()) {
        lines << l->text();
        // On the accent fill the text has to be white on both lines; the loop checks the palette
        // of each label in the button.
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white)) << l->text().toStdString();
    }
    EXPECT_EQ(lines, (QStringList{"Auto", "$15"}));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-top-up-styles");

    QTest::mouseClick(automatic, Qt::LeftButton, {}, automatic->rect().center());
    settle();
    auto* dialogShown = dialog();
    ASSERT_TRUE(dialogShown);
    auto* chosen = dynamic_cast<Box*>(dialogShown->findChild<QWidget*>("wallet.auto.10"));
    auto* other = dynamic_cast<Box*>(dialogShown->findChild<QWidget*>("wallet.auto.20"));
    ASSERT_TRUE(chosen && other);
    // The dialog cannot mark $15, as it has no such button, so 10 is highlighted as the fallback
    // while the page's Auto button shows the true amount.
    EXPECT_EQ(chosen->style(), Box::highlighted);
    EXPECT_EQ(other->style(), Box::normal);
    // The same kind of box is wider here, 105 instead of the 82 on the page, because four and not
    // five of them share the row.
    EXPECT_EQ(chosen->width(), 105);
}

// A dialog on screen that redraws keeps its full size (its new parts are measured too), and the
// wait layer covers its big button as it is: a running request does not grey it.
TEST_F(WalletTests, ADialogWaitingForItsRequestKeepsItsSizeAndItsBigButton)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1500)); // $15 is no offered amount: $10 is selected and may be enabled
    for (const auto& c : dialogCases(20)) {
        QWidget* shown = c.show();
        settle();
        // Taken before the request starts. The redraw that follows must give the same size, which
        // it would not if new parts were left out of the measuring.
        const QSize before = shown->size();
        c.start(shown);
        settle();
        EXPECT_EQ(shown->size(), before) << c.title;
        auto* button = dynamic_cast<Tallik::Widgets::OvalLink*>(shown->findChild<QWidget*>(c.button));
        ASSERT_TRUE(button) << c.title;
        // Being busy and being unable to act are different states: a running request covers the
        // button, but only an amount that cannot be enabled disables it.
        EXPECT_FALSE(button->disabled()) << c.title;
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        grab(window.get(), QString("wallet-waiting-") + c.button);
        // The request is left unanswered, so the dialog would stay open; it is closed here to give
        // the next case a free screen.
        Tallik::Widgets::OverlayLayer::closeDialog(ctx());
        settle();
    }
}

// Both amount rows spread over their width: the first button at the start, the last at the end,
// equal gaps between.
TEST_F(WalletTests, TheAmountRowsSpreadOverTheWidth)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1000));
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-auto-amounts");
    // Each row is searched within its own scope, the window for the page's five buttons and the
    // dialog for its four.
    const struct {
        QWidget* scope;
        std::vector<std::string> names;
    } cases[] = {
        {window.get(),
         {"wallet.topUp.5", "wallet.topUp.10", "wallet.topUp.20", "wallet.topUp.30", "wallet.topUp.auto"}},
        {autoDialog, {"wallet.auto.5", "wallet.auto.10", "wallet.auto.20", "wallet.auto.30"}},
    };
    for (const auto& c : cases) {
        std::vector<QWidget*> buttons;
        for (const auto& n : c.names) {
            QWidget* b = c.scope->findChild<QWidget*>(QString::fromStdString(n));
            ASSERT_TRUE(b) << n;
            buttons.push_back(b);
        }
        QWidget* row = buttons.front()->parentWidget();
        EXPECT_EQ(buttons.front()->geometry().left(), 0) << c.names.front();
        // right() is the last column inside the button, left + width - 1, so a button that ends
        // flush with the row has row width - 1 there.
        EXPECT_EQ(buttons.back()->geometry().right(), row->width() - 1) << c.names.front();
        // Left minus right() is one more than the free pixels: a gap of 10 gives 11. All gaps are
        // measured alike, so this does not matter for the comparison. The tolerance of 1 below
        // allows for space that does not divide evenly.
        const int gap = buttons[1]->geometry().left() - buttons[0]->geometry().right();
        for (size_t i = 1; i < buttons.size(); ++i)
            EXPECT_NEAR(buttons[i]->geometry().left() - buttons[i - 1]->geometry().right(), gap, 1) << c.names.front();
    }
}

// With the switch off the dialog's amounts are the normal boxes at half opacity over the dialog's
// white, drawn so by the boxes: no graphics effect inside the dialog frame's shadow effect.
TEST_F(WalletTests, TheAutoDialogsOffAmountsAreHalfOpaqueWithoutAnEffectInTheFrame)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    using Tallik::Wallet::TopUpButtons::Box;
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 0));
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    auto* five = dynamic_cast<Box*>(autoDialog->findChild<QWidget*>("wallet.auto.5"));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->style(), Box::disabled);
    // Lists widgets whose effect sits inside another widget's effect. The dialog's frame already
    // has one for its shadow, so an amount box with an effect of its own would appear here by its
    // name.
    for (const QString& nested : UiSupport::nestedEffects(window.get()))
        EXPECT_FALSE(nested.startsWith("wallet.auto")) << nested.toStdString();
    const QImage shown = window->grab().toImage();
    const QColor grey = QColor::fromRgba(KitColors::lightGreyFill);
    // Half opacity over white is the mean of the colour and 255 in each channel; a channel of 240,
    // for example, would give (240 + 255) / 2 = 247.
    const QColor half((grey.red() + 255) / 2, (grey.green() + 255) / 2, (grey.blue() + 255) / 2);
    // Samples the box near its left edge at half height, away from the corners. The point is in
    // window coordinates, which match the picture's pixels at a device pixel ratio of 1.
    const QColor at = shown.pixelColor(five->mapTo(window.get(), QPoint(6, five->height() / 2)));
    // The differences of the three channels are added up and may reach 6 in total, which leaves
    // room for rounding in the drawing.
    EXPECT_LE(std::abs(at.red() - half.red()) + std::abs(at.green() - half.green()) + std::abs(at.blue() - half.blue()), 6)
        << at.name().toStdString();
    grab(window.get(), "wallet-auto-off");
}

// The automatic top-up dialog restyles its amounts in place: a press on one outlasts a choice made
// meanwhile and chooses its amount on release; the card line and the terms stay.
TEST_F(WalletTests, APressOnAnAutoAmountOutlastsAnotherChoice)
{
    using Tallik::Wallet::TopUpButtons::Box;
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 1500));
    auto* autoDialog = Tallik::Wallet::WalletAutoTopUpDialog::show(ctx());
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    const QPointer<Box> twenty = dynamic_cast<Box*>(autoDialog->findChild<QWidget*>("wallet.auto.20"));
    const QPointer<Box> thirty = dynamic_cast<Box*>(autoDialog->findChild<QWidget*>("wallet.auto.30"));
    const QPointer<QWidget> card = autoDialog->findChild<QWidget*>("wallet.cardTile");
    ASSERT_TRUE(twenty && thirty && card);
    QTest::mousePress(twenty, Qt::LeftButton, {}, twenty->rect().center());
    // Changes the choice from outside while the other box is held down. The restyling must reach
    // both boxes without replacing them.
    autoDialog->select(30);
    // Qt handles deferred deletions apart from other posted events, so they are asked for by type.
    // Without this, a replaced box could still be alive and the check below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(twenty && thirty && card) << "the amounts and the card line stay";
    EXPECT_EQ(thirty->style(), Box::highlighted);
    EXPECT_EQ(twenty->style(), Box::normal);
    QTest::mouseRelease(twenty, Qt::LeftButton, {}, twenty->rect().center());
    settle();
    // The release comes after the other choice, so the pressed amount wins: 30 goes back to normal
    // and the button's text names $20.
    EXPECT_EQ(autoDialog->selected(), 20) << "the press chose its amount";
    EXPECT_EQ(twenty->style(), Box::highlighted);
    EXPECT_EQ(thirty->style(), Box::normal);
    auto* enable = autoDialog->findChild<QWidget*>("wallet.auto.enable");
    ASSERT_TRUE(enable);
    bool named = false;
    for (QLabel* l : enable->findChildren<QLabel*>()) named = named || l->text() == "Enable auto top-up $20";
    EXPECT_TRUE(named);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-auto-amount-in-place");
    // Switched off, every amount is disabled in place.
    autoDialog->setSwitch(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(twenty);
    EXPECT_EQ(twenty->style(), Box::disabled);
}

// The pay-now dialog keeps what it shows across its request: a failure uncovers the same button.
TEST_F(WalletTests, APayNowFailureKeepsTheDialogsButton)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(withCard(0, 0));
    const QPointer<Tallik::Wallet::WalletTopUpDialog> pay = Tallik::Wallet::WalletTopUpDialog::show(ctx(), 20);
    settle();
    ASSERT_TRUE(pay);
    // Taken before the payment, so that after the failure these pointers show whether the covered
    // widgets are the same ones.
    const QPointer<QWidget> button = pay->findChild<QWidget*>("wallet.payNow");
    const QPointer<QWidget> card = pay->findChild<QWidget*>("wallet.cardTile");
    ASSERT_TRUE(button && card);
    pay->_payNow();
    EXPECT_TRUE(pay->waiting());
    fail();
    settle();
    // Carries out any deletions the failure has queued before the pointers are looked at;
    // otherwise a widget about to go would still count as kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(pay) << "the dialog stays open";
    EXPECT_FALSE(pay->waiting());
    EXPECT_TRUE(button && card) << "the button and the card line stay";
}

// The wait layers come and go in place: a press on the card box while a top-up runs outlasts the
// top-up's answer and starts the card request on release.
TEST_F(WalletTests, APressOnThePageOutlastsTheTopUpsAnswer)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(TKD::TkdWalletValues{});
    const QPointer<QWidget> ten = find("wallet.topUp.10"), add = find("wallet.card");
    ASSERT_TRUE(ten && add);
    // Without a card the tap starts the request at once, so the page itself is pending and its
    // button row gets covered.
    QTest::mouseClick(ten, Qt::LeftButton, {}, ten->rect().center());
    settle();
    ASSERT_TRUE(page->topUpPending());
    ASSERT_TRUE(find("wallet.topUp.veil"));
    EXPECT_TRUE(ten && add) << "the row is covered as it is";
    const QPoint centre = add->mapTo(window.get(), add->rect().center());
    // Asks for the innermost widget at the centre of the card box, the one a real pointer would
    // press, and turns the point into that widget's own coordinates. This also shows that the
    // top-up's layer does not lie over the card box.
    const QPointer<QWidget> pressed = window->childAt(centre);
    ASSERT_TRUE(pressed);
    const QPoint at = pressed->mapFrom(window.get(), centre);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    // The top-up is the newest request so far, so it is the one answered. Later the same call
    // answers the card request, which by then is the newest.
    complete();
    settle();
    EXPECT_FALSE(page->topUpPending());
    EXPECT_FALSE(find("wallet.topUp.veil"));
    ASSERT_TRUE(ten && add && pressed) << "the page stays";
    EXPECT_EQ(find("wallet.topUp.10"), ten.data());
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(page->cardPending()) << "the press started the card request";
    ASSERT_TRUE(find("wallet.veil"));
    // The card box is still the same one although a layer now covers it, and it stays so after the
    // layer has gone.
    EXPECT_EQ(find("wallet.card"), add.data());
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-card-request-in-place");
    complete();
    settle();
    EXPECT_FALSE(find("wallet.veil"));
    EXPECT_EQ(find("wallet.card"), add.data());
}

// A card that arrives, and then an automatic top-up, while the page shows: the card's part and the
// Auto button follow in place, so a press on a top-up button outlasts them, and its tap goes by the
// card as it is now (the dialog, not the checkout). The header's menu button and the page's other
// parts stay as well.
TEST_F(WalletTests, ACardOrAnAutomaticTopUpThatArrivesKeepsThePagesOtherParts)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    walletIs(TKD::TkdWalletValues{});
    // Keeps hold of parts from all over the page, so that the test can tell which ones a change
    // replaces and which ones it leaves alone.
    const QPointer<QWidget> ten = find("wallet.topUp.10"), row = find("wallet.topUp"), add = find("wallet.card"),
                            menu = find("wallet.menu"), autoOff = find("wallet.topUp.auto");
    const QPointer<QLabel> amount = find<QLabel>("wallet.balance");
    ASSERT_TRUE(ten && row && add && menu && autoOff && amount);
    QTest::mousePress(ten, Qt::LeftButton, {}, ten->rect().center());

    walletIs(withCard(0));
    settle();
    ASSERT_TRUE(ten && row && menu && amount) << "a new card made the page anew";
    EXPECT_EQ(find("wallet.topUp.10"), ten.data());
    // The box for adding a card and the old Auto button are the two parts expected to go, so for
    // them a null pointer is the right result.
    EXPECT_FALSE(add) << "the add box gave way to the card tile";
    ASSERT_TRUE(find("wallet.cardTile"));
    EXPECT_FALSE(autoOff);
    auto* autoOn = dynamic_cast<Tallik::Wallet::TopUpButtons::Box*>(find("wallet.topUp.auto"));
    ASSERT_TRUE(autoOn);
    EXPECT_EQ(autoOn->style(), Tallik::Wallet::TopUpButtons::Box::normal) << "a card makes Auto choosable";
    // The new Auto button was put into the existing row, next to the amounts that stayed, and not
    // into a row of its own.
    EXPECT_EQ(autoOn->parentWidget(), row.data());

    const QPointer<QWidget> tile = find("wallet.cardTile");
    // The same card with an automatic amount of 1500 cents: the tile has nothing to change, and
    // the Auto button becomes highlighted and shows "$15".
    walletIs(withCard(0, 1500));
    settle();
    ASSERT_TRUE(ten && tile) << "an automatic top-up made the card tile or the buttons anew";
    auto* autoFifteen = dynamic_cast<Tallik::Wallet::TopUpButtons::Box*>(find("wallet.topUp.auto"));
    ASSERT_TRUE(autoFifteen);
    EXPECT_EQ(autoFifteen->style(), Tallik::Wallet::TopUpButtons::Box::highlighted);
    bool fifteen = false;
    for (QLabel* l : autoFifteen->findChildren<QLabel*>()) fifteen = fifteen || l->text() == "$15";
    EXPECT_TRUE(fifteen);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet-card-arrived-in-place");

    QTest::mouseRelease(ten, Qt::LeftButton, {}, ten->rect().center());
    settle();
    // The press began when there was no card. The page decides at the release, so the tap opens
    // the dialog, and the count of 0 below shows that no top-up request was sent.
    EXPECT_TRUE(dynamic_cast<Tallik::Wallet::WalletTopUpDialog*>(dialog())) << "the held tap goes by the new card";
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_wtu_create"), 0u) << "no checkout without the card";
}
