#include "CallsFixture.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/NLWaitDialog.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Payment/PaymentNotPossibleDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>

using Tallik::Widgets::NLWaitDialog;
using Tallik::Widgets::OverlayLayer;
using Tallik::Widgets::PaymentNotPossibleDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace CallsTest {

namespace {

class LookupDialogs : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [this](void*, void*) {
            tkd_zaz_NLCEntry e{};
            e.number = view(cached.number);
            e.result = cached.user;
            e.answered = cached.answered;
            return e;
        });
    }
    // A lookup answer for number reaches the client's listeners.
    void answer(const std::string& number, uint64_t user)
    {
        tkd_zaz_NLCEntry e{};
        e.number = view(number);
        e.result = user;
        e.answered = 1;
        account.clientLink.callbacks.onNLEntryUpdate(0, &e);
    }
    // Draws what is shown and runs what waits for the next turn.
    void frame()
    {
        scheduler->advance(0); // the overlay lays out what it shows
        root->grab();
        scheduler->advance(0);
    }
    NLWaitDialog* open(bool ignoreError = false)
    {
        return NLWaitDialog::show(*ctx, ignoreError, "15550077", [this](const TKD::Zaz::ZazNLCEntry& e) {
            results.push_back(e.number.toStdString() + " " + std::to_string(e.userId));
        });
    }
    // The root as drawn once the overlay has laid out, at dpr 1 and 2.
    void shot(const QString& name)
    {
        scheduler->advance(0);
        grab(*root, name);
        grab2x(*root, name);
    }
    void escape()
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : root;
        QTest::keyPress(target, Qt::Key_Escape);
        QTest::keyRelease(target, Qt::Key_Escape);
    }
    bool warningShown()
    {
        return Tallik::Widgets::childOf<TallikWarningDialog>(root, "warningDialog") != nullptr &&
               OverlayLayer::hasItem(*ctx);
    }

    struct {
        std::string number = "15550077";
        uint64_t user = 0;
        uint32_t answered = 0;
    } cached;
    std::vector<std::string> results;
};

TEST_F(LookupDialogs, AnEntryAlreadyResolvedClosesTheWaitDialogAfterItsFirstFrame)
{
    cached.user = 41;
    cached.answered = 1;
    NLWaitDialog* d = open();
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, d));
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(fake().count("tkd_zaz_cli_getNLCEntry"), 1u);
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
    EXPECT_EQ(results, (std::vector<std::string>{"15550077 41"}));
}

TEST_F(LookupDialogs, OnlyAnAnswerForTheNumberCountsAndOnlyOnce)
{
    NLWaitDialog* d = open();
    frame();
    answer("15550099", 5);
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, d));
    answer("15550077", 41);
    cached.user = 41;
    cached.answered = 1;
    answer("15550077", 42);
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"15550077 41"}));
    EXPECT_FALSE(OverlayLayer::hasItem(*ctx));
}

TEST_F(LookupDialogs, ANumberOfNoServiceUserEndsInTheWarningUnlessIgnored)
{
    open();
    answer("15550077", 0);
    EXPECT_TRUE(results.empty());
    frame();
    ASSERT_TRUE(warningShown());
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(root, "warningMessage")->shownLines().join("\n"),
              "This contact is not available for chat");
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(root, "warningTitle")->shownLines().join("\n"),
              "Not available");
    shot("nl-not-available");
    OverlayLayer::closeDialog(*ctx);

    open(true);
    answer("15550077", 0);
    EXPECT_EQ(results, (std::vector<std::string>{"15550077 0"}));
}

TEST_F(LookupDialogs, CancelCloseAndEscapeCloseTheWaitDialogWithNoCallAndNoWarning)
{
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        NLWaitDialog* d = open();
        if (how == 0) QTest::mouseClick(d->cancelButton(), Qt::LeftButton, {}, d->cancelButton()->rect().center());
        if (how == 1) QTest::mouseClick(d->closeButton(), Qt::LeftButton, {}, d->closeButton()->rect().center());
        if (how == 2) {
            escape();
        }
        EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
        // An answer before the widget is gone counts no more.
        answer("15550077", 0);
        answer("15550077", 41);
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(OverlayLayer::hasItem(*ctx));
        frame();
    }
}

TEST_F(LookupDialogs, TheWaitDialogReplacesAnOpenDialogAndClosesOnlyItself)
{
    auto* before = new QWidget;
    OverlayLayer::pushDialog(*ctx, before);
    NLWaitDialog* d = open();
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, before));
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, d));
    scheduler->advance(400); // the spinner a little way round
    shot("nl-wait");

    // A dialog pushed above it stays when the lookup answers.
    auto* other = new QWidget;
    OverlayLayer::pushDialog(*ctx, other);
    answer("15550077", 41);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, other));
}

TEST_F(LookupDialogs, AWaitDialogReplacedByAnotherDialogNeitherClosesItNorCallsBack)
{
    NLWaitDialog* d = open();
    auto* other = new QWidget;
    OverlayLayer::showDialog(*ctx, other);
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
    answer("15550077", 41);
    frame();
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, other));
    EXPECT_TRUE(results.empty());
}

TEST_F(LookupDialogs, BothButtonsOfThePaymentDialogCloseItAndOnlyContactUserCallsBack)
{
    int contacted = 0;
    PaymentNotPossibleDialog* d = PaymentNotPossibleDialog::show(*ctx, [&] { ++contacted; });
    root->resize(800, 700);
    shot("payment-not-possible");
    QTest::mouseClick(d->closeButton(), Qt::LeftButton, {}, d->closeButton()->rect().center());
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
    EXPECT_EQ(PaymentNotPossibleDialog::shown(*ctx), nullptr);
    EXPECT_EQ(contacted, 0);

    d = PaymentNotPossibleDialog::show(*ctx, [&] { ++contacted; });
    QTest::mouseClick(d->contactButton(), Qt::LeftButton, {}, d->contactButton()->rect().center());
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, d));
    EXPECT_EQ(contacted, 1);
}

TEST_F(LookupDialogs, ASecondPaymentDialogReplacesTheFirstAndHideLeavesOtherDialogs)
{
    PaymentNotPossibleDialog* first = PaymentNotPossibleDialog::show(*ctx, [] {});
    PaymentNotPossibleDialog* second = PaymentNotPossibleDialog::show(*ctx, [] {});
    EXPECT_FALSE(OverlayLayer::isShown(*ctx, first));
    EXPECT_EQ(PaymentNotPossibleDialog::shown(*ctx), second);
    // Gone by Escape: a later hide closes nothing else.
    escape();
    auto* other = new QWidget;
    OverlayLayer::pushDialog(*ctx, other);
    PaymentNotPossibleDialog::hide(*ctx);
    EXPECT_TRUE(OverlayLayer::isShown(*ctx, other));
}

// The main window's own hooks (not recording ones) for codes 11, 14 and 15, from window 2.
TEST_F(LookupDialogs, TheProgramsHooksDialAndOpenOrWriteToTheChatOfANumber)
{
    Tallik::App::MainWindow::setRequestHooks(*ctx);
    enum class Lookup { known, waits, noUser };
    struct Row {
        int32_t code;
        const char* payload;
        Lookup lookup;
        std::vector<std::string> seen;
        std::string log = "";
    };
    const Row rows[] = {
        {14,
         "+1 555 0077::100",
         Lookup::known,
         {"privateChat 100:41"},
         "debug Try open chat for number [*******0077] my uid = 100"},
        {14, "+15550077::", Lookup::waits, {"privateChat 100:41"}},
        {14, "+15550077::100", Lookup::noUser, {}},
        {15,
         "+15550077::100:on my way",
         Lookup::known,
         {"privateChat 100:41", "sendMessage on my way"},
         "debug Try to send message for number [*****0077] myUid = 100"},
        {15, "+15550077:::later", Lookup::waits, {"privateChat 100:41", "sendMessage later"}},
        {15, "+15550077::100:hello", Lookup::noUser, {}},
        {15,
         "+15550077::me:hello",
         Lookup::known,
         {},
         "panic [ZONE GUARD] Unhandled Ux exception: main window IPC call 15: persona uid is not a decimal number StackTrace="},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.code) + " [" + r.payload + "]");
        seen.clear();
        results.clear();
        cached.user = r.lookup == Lookup::noUser ? 0 : 41;
        cached.answered = r.lookup == Lookup::waits ? 0 : 1;
        const size_t logsBefore = fake().logs().size();
        ask(r.code, r.payload);
        if (r.lookup == Lookup::waits) {
            frame();
            const auto waits = Tallik::Widgets::childrenOf<NLWaitDialog>(root);
            EXPECT_TRUE(std::any_of(waits.begin(), waits.end(), [this](NLWaitDialog* d) {
                return OverlayLayer::isShown(*ctx, d);
            })) << "the wait dialog is up";
            EXPECT_TRUE(seen.empty());
            answer("15550077", 41);
        }
        frame();
        EXPECT_EQ(seen, r.seen);
        EXPECT_EQ(warningShown(), r.lookup == Lookup::noUser);
        if (r.lookup == Lookup::noUser) shot("chat-for-number-not-available");
        if (!r.log.empty()) {
            std::vector<std::string> lines;
            for (size_t i = logsBefore; i < fake().logs().size(); ++i)
                lines.push_back(fake().logs()[i].level + " " + fake().logs()[i].text);
            EXPECT_NE(std::find(lines.begin(), lines.end(), r.log), lines.end()) << r.log;
        }
        if (!r.seen.empty() && r.code == 14) {
            ASSERT_NE(TKD::Zaz::ZazState::of(*ctx).selectedChat(), nullptr);
            EXPECT_EQ(TKD::Zaz::ZazState::of(*ctx).selectedChat()->handle(), static_cast<void*>(&chat));
        }
        OverlayLayer::closeDialog(*ctx);
        frame();
    }

    // 11: the phone tab, at its home page.
    Tallik::App::MWState::setPage(*ctx, Tallik::App::MWPage::chat);
    ask(11, "+15550099");
    EXPECT_EQ(Tallik::App::MWState::page(*ctx), Tallik::App::MWPage::phone);
}

} // namespace

} // namespace CallsTest
