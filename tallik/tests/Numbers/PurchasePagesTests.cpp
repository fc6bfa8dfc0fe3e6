/*
 * Drives the dialogs for buying, converting and changing phone numbers as real Qt widgets, with
 * the native core replaced by a fake. The fixture builds the number manager on that fake and keeps
 * the callbacks registered with it, so a test can play the native side's reply itself; searches
 * are ended the same way, by a captured callback or by a direct call. A typical test puts a page
 * on a dialog's stack, changes some state, lets Qt deliver its posted events and then looks
 * widgets up by object name. The flush matters because a replaced widget lives on until its
 * deferred delete is delivered. Several tests hold a QPointer or a raw pointer across a redraw to
 * prove that the same widget survived it.
 */
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKDFake/Core.h"
#include "TKDFake/NicFake.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Numbers/PNMAddOttNumberPage.h"
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"
#include "Tallik/Numbers/PNMViewController.h"
#include "Tallik/Numbers/ViewNumbersPanel.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Utils/ViewController.h"
#include "UiSupport/UiFixture.h"
#include "TestSupport/TestPaths.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace Tallik::Numbers;
using TKD::Zaz::ZazPhoneNumberManager;

namespace {

class PurchasePagesTest : public UiSupport::UiFixture {
protected:
    // The handler goes in before the manager is built, so a link registered during construction is
    // already caught.
    void SetUp() override
    {
        UiFixture::SetUp();
        auto& f = TKDFake::Core::instance();
        // The struct is copied, not its address, so the callbacks stay usable after the
        // registering call has returned.
        f.on<decltype(&::tkd_zaz_pnm_setLink)>("tkd_zaz_pnm_setLink",
                                               [this](void*, const tkd_zaz_PNMLink* l) { link = *l; });
        // The address of native is just a distinct non-null handle for the fake; the int behind it
        // is not read here.
        pnm = std::make_unique<ZazPhoneNumberManager>(ctx(), TKDFake::Handle{&native});
    }
    // The dialog shown white and active, its first layout done.
    static void showActive(PNMDialog& dialog)
    {
        onWhite(dialog);
        dialog.show();
        // Qt gives keyboard focus within the active window. Without this, setFocus() in a test
        // would leave QApplication::focusWidget() null and keys sent to "whoever has the focus"
        // would have no receiver.
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
    }
    // The manager was built on ctx(), so it goes before the base fixture takes its own state down.
    void TearDown() override
    {
        pnm.reset();
        UiFixture::TearDown();
    }
    // Starts zeroed, so a test can assert that a callback was really registered before it calls
    // it.
    tkd_zaz_PNMLink link{};
    int native = 0;
    std::unique_ptr<ZazPhoneNumberManager> pnm;
};

} // namespace

TEST_F(PurchasePagesTest, ABoughtNumberClosesThePagesBeforeOnAddedGetsIt)
{
    // Both pages append to this one list, so a number reported by both would stand in it twice and
    // fail the comparison at the end. It is declared before the pages because their callbacks hold
    // a reference to it.
    std::vector<QString> added;
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true, [&](const QString& n) { added.push_back(n); });
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/numbers-buy.png"));
    EXPECT_TRUE(buy->search().running()); // the first search starts at once

    TKD::Zaz::Api::ZazPNMAvailableNumber offer{"US", "+1 415 555 0199", 250000, 2};
    auto confirm = std::make_shared<PNMByNumberConfirmPage>(
        ctx(), offer, [&](const QString& n) { added.push_back(n); }, true);
    dialog.pages().pushPage(confirm);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/numbers-confirm.png"));
    auto* fee = dialog.findChild<QLabel*>("pnmConfirmFee");
    ASSERT_TRUE(fee) << "the one time activation fee";
    // The price is counted in hundred-thousandths of a dollar: 250000 / 100000 = 2.5, written with
    // two decimals as "$2.50".
    EXPECT_EQ(fee->text(), "$2.50");
    EXPECT_EQ(fee->font().pixelSize(), PNMByNumberConfirmPage::kFeePx);
    EXPECT_EQ(fee->font().weight(), QFont::Bold);
    confirm->startAddNumberRequest();
    const auto* call = TKDFake::Core::instance().last("tkd_zaz_pnm_addNumber");
    ASSERT_TRUE(call);
    // Guards the index below: args[2] exists only with three or more recorded arguments.
    ASSERT_GE(call->args.size(), 3u);
    EXPECT_EQ(call->args[2], "1"); // assigned to the user
    // Sending the request must not report the number yet; that waits for the native side's answer.
    EXPECT_TRUE(added.empty());
    ASSERT_TRUE(link.onRequestCompleted);
    // The test plays the answer, naming the kind of request that completed. The page's own
    // callback must run from here, not from startAddNumberRequest().
    link.onRequestCompleted(ZazPhoneNumberManager::kAdd);
    EXPECT_EQ(added, (std::vector<QString>{"+1 415 555 0199"}));
    // The stack held two pages, the buy page and the confirmation on top of it. One is left, so
    // the confirmation was popped and the home page stayed.
    EXPECT_EQ(dialog.pages().pages().size(), 1u);
}

TEST_F(PurchasePagesTest, AnOfferShowsItsFeeAndPremiumInPillsAndTheDigitsAreSpacedApart)
{
    using TKD::Zaz::Api::ZazPNMAvailableNumber;
    // The two flags are the pills expected for the offer. The third case is the telling one: its
    // last field is 2, as in the first case, but with a price of 0 neither pill appears, so the
    // premium pill depends on there being a fee too.
    struct Case {
        const char* what;
        ZazPNMAvailableNumber offer;
        bool premium, price;
    } cases[] = {
        {"a premium number with a fee", {"US", "+1 415 555 0199", 250000, 2}, true, true},
        {"a number with a fee", {"US", "+1 415 555 0198", 100000, 0}, false, true},
        {"a free premium number", {"US", "+1 415 555 0197", 0, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unique_ptr deletes the row, and its pills with it, at the end of the turn, so the
        // lookups of one case cannot find widgets of another.
        std::unique_ptr<QWidget> row(PNMBuyNumberPage::numberRow(ctx(), c.offer, nullptr));
        auto* premium = row->findChild<QWidget*>("pnmOfferPremium");
        auto* price = row->findChild<QWidget*>("pnmOfferPrice");
        EXPECT_EQ(premium != nullptr, c.premium);
        if (premium) UiSupport::UiFixture::grab(*row, "numbers-offer-premium");
        EXPECT_EQ(price != nullptr, c.price);
        if (price) {
            auto* label = qobject_cast<QLabel*>(price);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), TKD::Zaz::ZazNLCEntry::strPriceNew(c.offer.price));
            // A radius of half the height gives fully round ends. The division is on integers: a
            // label 18 or 19 pixels high must carry "border-radius: 9px". The height is the size
            // hint's, as the row has not been laid out in a window.
            EXPECT_TRUE(label->styleSheet().contains(QString("border-radius: %1px").arg(label->sizeHint().height() / 2)))
                << "the fee stands in a pill";
        }
    }
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    dialog.show();
    QCoreApplication::processEvents();
    auto* digits = dialog.findChild<QLineEdit*>("pnmBuyDigits");
    ASSERT_TRUE(digits);
    // The type is checked along with the number because QFont reads the same value as pixels under
    // AbsoluteSpacing and as a percentage under PercentageSpacing.
    EXPECT_EQ(digits->font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(digits->font().letterSpacing(), PNMBuyNumberPage::kDigitsSpacing);
}

TEST_F(PurchasePagesTest, TheSubscriptionStepsMarkTheirWordsInSemibold)
{
    auto page = std::make_shared<PNMChangeSubscriptionPage>(ctx());
    // A bare stack with no dialog around it is enough here, since the test reads label texts and
    // needs nothing shown.
    Tallik::Utils::ViewController stack(ctx(), page);
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    int steps = 0;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Only rich text can carry a weight on part of a label; plain labels such as headings are
        // passed over.
        if (l->textFormat() != Qt::RichText) continue;
        QTextDocument doc;
        doc.setHtml(l->text());
        const QString plain = doc.toPlainText();
        // The step is recognised by its plain text, free of markup, so the lookup does not depend
        // on how the words are marked. A label with neither phrase gives a null string and is
        // skipped.
        const QString marked = plain.contains("scan the QR code") ? "scan the QR code"
                               : plain.contains("Tallik app")     ? "Tallik app"
                                                                  : QString();
        if (marked.isEmpty()) continue;
        ++steps;
        // A fragment is a run of characters with one format. In a step reading "Open the Tallik
        // app", the fragments should be "Open the " in Normal and "Tallik app" in DemiBold. Were
        // the whole line semibold, it would be a single fragment whose text differs from the
        // marked words, and the check would fail.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int weight = f.charFormat().fontWeight();
                EXPECT_EQ(weight, f.text() == marked ? int(QFont::DemiBold) : int(QFont::Normal)) << f.text().toStdString();
            }
    }
    // Without this count the test would pass when no label matched, as the loop would then have
    // checked nothing.
    EXPECT_EQ(steps, 2);
    // The widget made by the stack goes first, then the stack is disposed of, so dispose() does
    // not run with that widget still alive.
    w.reset();
    stack.dispose();
}

TEST_F(PurchasePagesTest, TwoNumbersDialogsGetTheirOwnItemsAndClosingTheSecondLeavesTheFirst)
{
    using Tallik::Widgets::OverlayLayer;
    // QPointers, because closing a dialog can delete it: they turn null then, where a raw pointer
    // would dangle.
    QPointer<PNMDialog> first = PNMChangeSubscriptionPage::showDialog(ctx());
    QPointer<PNMDialog> second = PNMAddOttNumberPage::showDialog(ctx());
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->itemId(), 0);
    EXPECT_GT(second->itemId(), first->itemId());
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), first)) << "the second dialog opens over the first";
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), second));
    // A page popped from the second dialog's stack closes nothing any more; the home page, alone
    // on it, closes the dialog.
    auto pushed = std::make_shared<PNMBuyNumberPage>(ctx(), false);
    second->pages().pushPage(pushed);
    second->pages().popPage();
    // The shared_ptr keeps the page alive after the pop, so this is a call on a page that no stack
    // holds any more. It must leave the dialog alone although the stack it came from is down to
    // one page.
    pushed->popPageOrCloseDialog();
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), second));
    ASSERT_EQ(second->pages().pages().size(), 1u);
    // The cast is unchecked and rests on the size check above: the one page left is the home page
    // that showDialog() put there.
    std::static_pointer_cast<PNMAddOttNumberPage>(second->pages().currentPage())->popPageOrCloseDialog();
    // processEvents() does not deliver deferred deletes, so they are sent by name. Without this
    // the closed dialog could still be found alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Holds whether the dialog has been deleted or merely taken off the overlay; the null test
    // comes first, so isShown() is not asked about a deleted dialog.
    EXPECT_FALSE(second && OverlayLayer::isShown(ctx(), second));
    ASSERT_TRUE(first);
    EXPECT_TRUE(OverlayLayer::isShown(ctx(), first));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
}

// The dialog makes its home page through the builder, once, on a stack that knows the dialog's
// overlay item; a page alone on such a stack closes that item, whatever widget shows it.
TEST_F(PurchasePagesTest, TheHomePageBuilderRunsOnceAndTheLastPageClosesTheStacksDialogItem)
{
    using Tallik::Widgets::OverlayLayer;
    int built = 0;
    // Filled by the builder, so the test can compare the very page it made with the one the
    // dialog's stack holds.
    std::shared_ptr<PNMChangeSubscriptionPage> home;
    QPointer<PNMDialog> dialog =
        PNMDialog::showWithHomePageBuilder(ctx(), [&]() -> std::shared_ptr<Tallik::Utils::ViewPage> {
            ++built;
            home = std::make_shared<PNMChangeSubscriptionPage>(ctx());
            return home;
        });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(dialog->pages().homePage(), home);
    EXPECT_GT(dialog->pages().dialogId(), 0);
    EXPECT_EQ(dialog->pages().dialogId(), dialog->itemId());
    EXPECT_EQ(home->controller(), &dialog->pages());
    UiSupport::UiFixture::grab(*dialog, "numbers-dialog-built-home");
    home->popPageOrCloseDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog && OverlayLayer::isShown(ctx(), dialog)) << "the home page alone closed its dialog";
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));

    // A numbers stack of its own under another item: the page closes that item.
    auto* shown = new QLabel("numbers");
    OverlayLayer::DialogOptions o;
    o.itemId = OverlayLayer::nextId(ctx());
    // The id is copied out first because the options are moved into pushDialog() on the next line,
    // and their contents are not to be relied on afterwards.
    const int64_t id = o.itemId;
    OverlayLayer::pushDialog(ctx(), shown, std::move(o));
    auto page = std::make_shared<PNMChangeSubscriptionPage>(ctx());
    // This stack knows the overlay item by its id alone; the label shown in that item has no
    // connection to the page. Closing therefore has to go through the id.
    PNMViewController stack(ctx(), id, page);
    EXPECT_TRUE(OverlayLayer::hasItem(ctx()));
    page->popPageOrCloseDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    stack.dispose();
}

// The frame stays while its page redraws: a press on back or close that a redraw meets between
// press and release still counts; the title follows the top page.
TEST_F(PurchasePagesTest, APressOnTheDialogsButtonsOutlivesARedrawOfItsPage)
{
    using Tallik::Widgets::OverlayLayer;
    std::shared_ptr<PNMChangeSubscriptionPage> home;
    QPointer<PNMDialog> dialog =
        PNMDialog::showWithHomePageBuilder(ctx(), [&]() -> std::shared_ptr<Tallik::Utils::ViewPage> {
            home = std::make_shared<PNMChangeSubscriptionPage>(ctx());
            return home;
        });
    ASSERT_TRUE(dialog);
    dialog->show();
    // A name can belong to several widgets at once, such as a hidden button or one awaiting
    // deletion, so the visible one is picked. isVisibleTo() asks whether the widget would show if
    // the dialog did, and does not depend on the dialog being on screen.
    auto shown = [&](const QString& name) -> QWidget* {
        for (QWidget* w : dialog->findChildren<QWidget*>(name))
            if (w->isVisibleTo(dialog)) return w;
        return nullptr;
    };
    auto title = [&] {
        auto* l = qobject_cast<QLabel*>(shown("dialogTitle"));
        return l ? l->text() : QString();
    };
    // A held button, a redraw of the page, the release where the pointer still is.
    auto pressAcrossRedraw = [&](const QString& name, Tallik::Utils::ViewPage& page) {
        QPointer<QWidget> button = shown(name);
        ASSERT_TRUE(button) << name.toStdString();
        // Taken before the redraw, so that the release lands on the same spot of the button as the
        // press did.
        const QPoint at = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        page.update();
        // A button replaced by the redraw would be deleted here and the QPointer would turn null,
        // which the comparison below would catch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* under = shown(name);
        ASSERT_TRUE(under) << name.toStdString();
        // The same object is required, not just one of the same name: a Qt button clicks only when
        // it receives both the press and the release, and a new button would see a release without
        // a press.
        EXPECT_EQ(under, button.data()) << name.toStdString();
        QTest::mouseRelease(under, Qt::LeftButton, {}, at);
    };
    // Kept to show later that going back restores it, after the pushed page has replaced it.
    const QString homeTitle = title();
    // With the home page alone there is nothing to go back to, so no visible back button may be
    // found.
    EXPECT_EQ(shown("roundBack"), nullptr);
    auto pushed = std::make_shared<PNMBuyNumberPage>(ctx(), false);
    dialog->pages().pushPage(pushed);
    QCoreApplication::processEvents();
    EXPECT_EQ(title(), pushed->title());
    UiSupport::UiFixture::grab(*dialog, "numbers-dialog-pushed-page");
    pressAcrossRedraw("roundBack", *pushed);
    ASSERT_EQ(dialog->pages().pages().size(), 1u) << "back took the pushed page off";
    EXPECT_EQ(title(), homeTitle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown("roundBack"), nullptr);
    // The same press on the other button, now with the home page alone on the stack, where it must
    // close the whole dialog.
    pressAcrossRedraw("roundClose", *home);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog && OverlayLayer::isShown(ctx(), dialog)) << "close closed the dialog";
}

TEST_F(PurchasePagesTest, AnotherCountryFromTheListEmptiesTheDigitsAndSearchesAgain)
{
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true, [](const QString&) {});
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    // Before the first search has ended there is no choice of countries, so the selector must not
    // look clickable.
    EXPECT_FALSE(dialog.findChild<QWidget*>("pnmBuyCountry")->cursor().shape() == Qt::PointingHandCursor);
    // Plays the end of a search whose reply offers these countries. Two of them make a choice,
    // which the hand cursor below shows.
    buy->search().ended(QStringList{"US", "CA"});
    buy->update();
    QCoreApplication::processEvents();
    QWidget* selector = nullptr;
    // The redraw may leave an older selector of the same name waiting for deletion, so the lookup
    // goes by visibility and not by the first match.
    for (auto* w : dialog.findChildren<QWidget*>("pnmBuyCountry"))
        if (w->isVisibleTo(&dialog)) selector = w;
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->cursor().shape(), Qt::PointingHandCursor);
    buy->availableCountriesList(selector);
    EXPECT_GE(buy->openCountryList(), 0);
    // The list stands in the overlay's default pop-up box.
    QWidget* list = nullptr;
    // Searched among the application's widgets and not under the dialog, because the pop-up is
    // placed by the overlay.
    for (auto* w : QApplication::allWidgets())
        if (w->objectName() == "pnmCountryList") list = w;
    ASSERT_TRUE(list);
    EXPECT_TRUE(dynamic_cast<Tallik::Widgets::RoundBox*>(list->parentWidget()));
    // Gives the change of country something to clear: after "CA" is chosen the query must be
    // empty, not "42".
    buy->setDigits("42");
    buy->chooseCountry("US"); // the current one: nothing
    EXPECT_EQ(buy->search().country(), "US");
    buy->chooseCountry("CA");
    EXPECT_EQ(buy->search().country(), "CA");
    EXPECT_EQ(buy->search().query(), "");
    // The change of country starts its own search at once; no timer tick is needed, unlike for
    // typed digits.
    EXPECT_TRUE(buy->search().running());
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(dialog, "numbers-buy-country");
}

// "View more", once its count-down ran out, asks the service again with the search's country,
// digits and match type unchanged: the service offers the next numbers of that search.
TEST_F(PurchasePagesTest, ViewMoreAsksForTheSameSearchAgain)
{
    auto& f = TKDFake::Core::instance();
    int request = 0;
    // The fake hands out a non-null search object. Its address is what counts; the value of
    // request is not used.
    f.on<decltype(&::tkd_zaz_api_chn_create)>("tkd_zaz_api_chn_create", [&](auto...) {
        return static_cast<tkd_zaz_api*>(TKDFake::Handle{&request});
    });
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    buy->search().ended(QStringList{"US"}); // the first search, at once
    buy->setDigits("0132");
    // A search for typed digits takes two ticks. The first finds "0132" different from what it
    // last saw and notes it; the second finds it unchanged and makes it the query. Digits still
    // being typed therefore do not cause a request per key.
    buy->onTimer(); // the digits seen
    buy->onTimer(); // stable over a tick: the search
    ASSERT_EQ(buy->search().query(), "0132");
    buy->search().ended(QStringList{"US"});
    // A new match type is searched for without waiting for ticks, so the parameters recorded last
    // already carry the 3.
    buy->setMatchType(3);
    const auto* first = f.last("tkd_zaz_api_chn_setParams");
    ASSERT_TRUE(first && first->args.size() == 4u);
    // A copy, since the fake's record may change as further calls come in. The first argument, the
    // search object, is left out, which leaves country, digits and match type.
    const std::vector<std::string> params(first->args.begin() + 1, first->args.end());
    EXPECT_EQ(params, (std::vector<std::string>{"\"US\"", "\"0132\"", "3"}));
    buy->search().ended(QStringList{"US"});
    buy->update();
    QCoreApplication::processEvents();
    // Looked up afresh at each use, because a redraw in between may have put another widget in its
    // place.
    const auto viewMore = [&] {
        for (auto* w : dialog.findChildren<QWidget*>("pnmViewMore"))
            if (w->isVisibleTo(&dialog)) return w;
        return static_cast<QWidget*>(nullptr);
    };
    // The baseline: the click during the count-down must leave this number as it is, and the click
    // after it must raise it by exactly one.
    const size_t searches = f.count("tkd_zaz_api_chn_setParams");
    ASSERT_TRUE(viewMore());
    QTest::mouseClick(viewMore(), Qt::LeftButton);
    EXPECT_EQ(f.count("tkd_zaz_api_chn_setParams"), searches) << "counting down";
    // Twenty ticks are enough for the count-down to run out. The digits have not changed since the
    // last search, so these ticks start none of their own and the count stays at the baseline.
    for (int i = 0; i < 20; ++i) buy->onTimer();
    QCoreApplication::processEvents();
    ASSERT_TRUE(viewMore());
    buy->setDigits("77"); // typed, not yet searched: "View more" keeps the search's digits
    QTest::mouseClick(viewMore(), Qt::LeftButton);
    EXPECT_EQ(f.count("tkd_zaz_api_chn_setParams"), searches + 1);
    const auto* again = f.last("tkd_zaz_api_chn_setParams");
    ASSERT_TRUE(again && again->args.size() == 4u);
    EXPECT_EQ(std::vector<std::string>(again->args.begin() + 1, again->args.end()), params);
    EXPECT_TRUE(buy->search().running());
}

TEST_F(PurchasePagesTest, ASearchThatFindsNothingSaysSoInFull)
{
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    buy->search().ended(QStringList{"US"});
    buy->update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QLabel* none = nullptr;
    // The text has the typographic apostrophe U+2019; one written with the plain ASCII apostrophe
    // would not match. The visibility test keeps out a label that an earlier drawing left behind.
    for (auto* l : dialog.findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("We couldn\u2019t find anything.") && l->isVisibleTo(&dialog)) none = l;
    ASSERT_NE(none, nullptr);
    // The whole text on one line, its full height shown.
    EXPECT_GE(none->width(), none->fontMetrics().horizontalAdvance(none->text()));
    EXPECT_GE(none->height(), none->heightForWidth(none->width()));
    EXPECT_GE(none->height(), none->fontMetrics().height());
    EXPECT_EQ(dialog.findChild<QWidget*>("pnmBuyResults")->width(), PNMBuyNumberPage::kResultsWidth);
    // The label's rectangle in the dialog's coordinates. A label can have its full size and still
    // be cut off by lying partly outside the dialog.
    const QRect inDialog(none->mapTo(&dialog, QPoint()), none->size());
    EXPECT_TRUE(dialog.rect().contains(inDialog));
    UiSupport::UiFixture::grab(dialog, "numbers-buy-none");
}

TEST_F(PurchasePagesTest, TheReadOnlyPanelListsTheSubscriptionsNumbersOrItsNotice)
{
    TKD::TkdSubscription persona;
    persona.category = TKD::TkdSubscription::Persona;
    TKD::TkdSubscription flow;
    flow.category = TKD::TkdSubscription::CallFlow;
    EXPECT_EQ(ViewNumbersPanel::caption(persona), "Persona numbers");
    EXPECT_EQ(ViewNumbersPanel::caption(flow), "Flow numbers");
    EXPECT_EQ(ViewNumbersPanel::caption(TKD::TkdSubscription{}), "Flow numbers") << "any other kind is a flow";

    // No numbers have been given to this subscription, so the notice takes the place of the list.
    ViewNumbersPanel empty(ctx(), flow, 16, QString("This flow is inactive"));
    ASSERT_TRUE(empty.findChild<QLabel*>("numbersNotice"));
    EXPECT_EQ(empty.findChild<QLabel*>("numbersNotice")->text(), "This flow is inactive");
    bool alert = false;
    // The icon is found by dynamic_cast and told apart by its asset path, as the panel may hold
    // other icons too.
    for (QWidget* c : empty.findChildren<QWidget*>())
        if (auto* i = dynamic_cast<Tallik::Widgets::AssetIcon*>(c))
            alert = alert || i->asset() == "assets/img/alert-circle.svg";
    EXPECT_TRUE(alert) << "the alert icon";
    EXPECT_FALSE(empty.findChild<QLabel*>("viewNumbersNumber"));
    EXPECT_FALSE(empty.findChild<QWidget*>("manageNumbersAssignButton")) << "read-only";

    TKD::PhoneNumberData n;
    n.country = "US";
    n.display = "+1 415 555 0199";
    persona.phoneNumbers = {n};
    // Both a number and a notice are given here; the number wins and the notice must not be made
    // at all.
    ViewNumbersPanel listed(ctx(), persona, 16, QString("never shown"));
    onWhite(listed);
    EXPECT_FALSE(listed.findChild<QLabel*>("numbersNotice"));
    auto* number = listed.findChild<QLabel*>("viewNumbersNumber");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), "+1 415 555 0199");
    bool onCard = false;
    // Climbs from the label through its parents to the top. The card may be at any depth, so
    // changes to the layout in between do not break the check.
    for (QWidget* up = number; up; up = up->parentWidget())
        onCard = onCard || dynamic_cast<Tallik::Widgets::PanelCard*>(up);
    EXPECT_TRUE(onCard) << "the numbers lie on the kit section's card";
    listed.resize(400, 80);
    UiSupport::UiFixture::grab(listed, "numbers-view-panel");
}

TEST_F(PurchasePagesTest, TheConvertPageHostsTheVerificationAndStaysUntilAConversionSucceeded)
{
    auto convert = std::make_shared<PNMAddOttNumberPage>(ctx());
    PNMDialog dialog(ctx(), convert);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(convert->title(), "Convert number");
    auto* host = dialog.findChild<QWidget*>("pnmConvert");
    ASSERT_TRUE(host);
    // Calls the handler directly, as if the number state had changed for some other reason. With
    // no successful conversion behind it, it must neither close the page nor ask the core for a
    // reload.
    convert->_onStateChanged(); // no conversion yet: the page stays
    EXPECT_EQ(dialog.pages().pages().size(), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_pnm_forceReload"), 0u);
    UiSupport::UiFixture::grab(dialog, "numbers-convert");
}

TEST_F(PurchasePagesTest, TheChangeSubscriptionPageSendsTheUserToTheMobileApp)
{
    auto page = std::make_shared<PNMChangeSubscriptionPage>(ctx());
    PNMDialog dialog(ctx(), page);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->title(), "Change subscription");
    // The code's widget must be there from the start, even though no image has been supplied for
    // it.
    ASSERT_TRUE(dialog.findChild<QWidget*>("pnmQrCode"));
    bool hint = false;
    for (auto* l : dialog.findChildren<QLabel*>()) hint = hint || l->text().startsWith("Install our mobile app");
    EXPECT_TRUE(hint);
    UiSupport::UiFixture::grab(dialog, "numbers-change-subscription");
}

TEST_F(PurchasePagesTest, AQrCodeThatFailsToLoadSaysSoInsteadOfSpinning)
{
    std::map<std::string, std::string> images;
    // Set up before the page, so that the page's image request already meets the fake. The map is
    // empty, which leaves the request open until the test fails it.
    TKDFake::Nic::ImageCache nic(images);
    auto page = std::make_shared<PNMChangeSubscriptionPage>(ctx());
    PNMDialog dialog(ctx(), page);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.findChild<QWidget*>("qrFailed"), nullptr) << "loading: the spinner";
    const QString url = ctx().tkd.apiURL() + PNMChangeSubscriptionPage::kQrPath;
    // The result of 1 ties the failure to a request for this very address, the API's base followed
    // by kQrPath. Had the page asked for another, the checks below would be waiting for a failure
    // that did not happen.
    ASSERT_EQ(nic.fail(url.toStdString()), 1);
    QCoreApplication::processEvents();
    // findChild() tells types apart by their meta-object, which the kit's widgets lack, so the
    // lookup by kit type goes through childOf().
    auto* failed = Tallik::Widgets::childOf<Tallik::Widgets::RunsText>(dialog, "qrFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->isVisible());
    EXPECT_EQ(failed->text(), "We are experiencing technical difficulties,\nplease try again later");
    UiSupport::UiFixture::grab(dialog, "numbers-change-subscription-failed");
}

TEST_F(PurchasePagesTest, DigitsTypedKeyByKeyStayInTheFocusedFieldWhileTheResultsRefresh)
{
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    showActive(dialog);
    auto* field = dialog.findChild<QLineEdit*>("pnmBuyDigits");
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    // Keys go where the focus is; the search timer runs and the results are drawn again between them.
    for (QChar ch : QString("555")) {
        // If a redraw had taken the focus away, the key below would have no receiver; this stops
        // the test at the key where it happened.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QString(ch));
        // Two ticks per key let the search run: one notes the new digits, the next finds them
        // unchanged. The results are thus redrawn after "5", "55" and "555", and not just once at
        // the end.
        clock().advance(PurchaseSearch::kTickMs * 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Compares with the pointer taken before typing. A new field with the same text would look
    // right but would have lost the cursor and the focus.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("pnmBuyDigits"), field);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), "555");
    auto* match = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(dialog, "pnmBuyMatch");
    ASSERT_NE(match, nullptr); // the match type follows the first digit
    EXPECT_TRUE(match->listLook().checkMark) << "its menu checks the current type";
    UiSupport::UiFixture::grab(dialog, "numbers-buy-typed");
    // Turns null if the change of match type deletes the selector, which the flush of deferred
    // deletes below would bring to light.
    const QPointer<Tallik::Widgets::ComboBox> kept = match;
    buy->setMatchType(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept) << "another match type made the selector anew";
    EXPECT_EQ(kept->text(), "Begins with");
}

TEST_F(PurchasePagesTest, TheConfirmationShowsTheFlagAndTheTermsAndWaitsUnderTheVeilWhileARequestRuns)
{
    int32_t pending = 0;
    // The fake reads pending by reference at each call, so the test starts and ends the wait by
    // setting the variable.
    TKDFake::Core::instance().on<decltype(&::tkd_zaz_pnm_isHavePendingRequest)>("tkd_zaz_pnm_isHavePendingRequest",
                                                                                [&pending](void*) { return pending; });
    TKD::Zaz::Api::ZazPNMAvailableNumber offer{"US", "+1 415 555 0199", 0, 0};
    auto confirm = std::make_shared<PNMByNumberConfirmPage>(ctx(), offer, nullptr, true);
    Tallik::Utils::ViewController stack(ctx(), confirm);
    // The kit's widgets have no meta-object: a veil is found by its type.
    auto veiled = [](QWidget& w) {
        // findChildren() does not include the widget it is called on, so the root is tested
        // separately: the veil may itself be the page's outermost widget.
        if (dynamic_cast<Tallik::Widgets::Veil*>(&w)) return true;
        for (QWidget* c : w.findChildren<QWidget*>())
            if (dynamic_cast<Tallik::Widgets::Veil*>(c)) return true;
        return false;
    };
    std::unique_ptr<QWidget> w(stack.createWidget(nullptr));
    EXPECT_TRUE(w->findChild<QWidget*>("pnmConfirmFlag"));
    auto* terms = dynamic_cast<Tallik::Widgets::RunsText*>(w->findChild<QWidget*>("termsOfServiceLink"));
    ASSERT_TRUE(terms) << "the terms-of-service link under the button";
    EXPECT_EQ(terms->text(), "Terms of Service");
    EXPECT_FALSE(veiled(*w));
    pending = 1;
    // Setting pending redraws nothing by itself, so the page's widget is made again. The new one
    // is created before reset() deletes the old.
    w.reset(stack.createWidget(nullptr));
    auto* veil = dynamic_cast<Tallik::Widgets::Veil*>(w.get());
    for (QWidget* c : w->findChildren<QWidget*>())
        if (!veil) veil = dynamic_cast<Tallik::Widgets::Veil*>(c);
    ASSERT_TRUE(veil) << "the page waits under the veil";
    // The veil must hold the confirmation itself, so that the offer stays in view behind it while
    // the request runs.
    EXPECT_EQ(veil->child(), w->findChild<QWidget*>("pnmConfirm"));
    w->resize(600, 520);
    onWhite(*w);
    grab(*w, "numbers-confirm-pending");
    // The wait's end leaves the page that is shown.
    const QPointer<QWidget> shown = w->findChild<QWidget*>("pnmConfirm");
    pending = 0;
    // refreshTop() has to report success, yet the QPointer above must still be set after the
    // flush: the veil goes while the confirmation widget under it stays the same object.
    ASSERT_TRUE(stack.refreshTop()) << "the page is made anew when the wait ends";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(veiled(*w));
    EXPECT_TRUE(shown);
    w.reset();
    stack.dispose();
}

TEST_F(PurchasePagesTest, TheCountdownsTicksLeaveTheOffersScrolledAndAPressOnOneGoesThrough)
{
    int request = 0;
    tkd_zaz_api_Link api{};
    TKD_FAKE_ON(tkd_zaz_api_chn_create, [&](auto...) { return static_cast<tkd_zaz_api*>(TKDFake::Handle{&request}); });
    TKD_FAKE_ON(tkd_zaz_api_setLink, [&](void*, const tkd_zaz_api_Link* l) { api = *l; });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountryCount, [](void*) { return uint32_t(1); });
    // The strings handed to the core are a pointer and a length with no copy made here, so their
    // storage has to outlive the calls. The same holds for the numbers below, which are complete
    // before the page is created.
    const std::string us = "US";
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountry, [&](void*, uint32_t) {
        return tkd_EString{us.data(), int32_t(us.size()), 0};
    });
    std::vector<std::string> numbers;
    // Twelve offers, from "+1 415 555 0110" at i = 0 to "+1 415 555 0121" at i = 11. Starting at
    // 10 keeps the ending at two digits, and twelve rows are more than the list can show at once.
    for (int i = 0; i < 12; ++i) numbers.push_back("+1 415 555 01" + std::to_string(10 + i));
    TKD_FAKE_ON(tkd_zaz_api_chn_availableNumberCount, [&](void*) { return uint32_t(numbers.size()); });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableNumber, [&](void*, uint32_t i) {
        // Zeroed first, so the fields not set here, the price among them, are zero.
        tkd_zaz_PNMAvailableNumber r{};
        r.country = tkd_EString{us.data(), int32_t(us.size()), 0};
        r.international = tkd_EString{numbers[i].data(), int32_t(numbers[i].size()), 0};
        return r;
    });
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(api.onCompleted);
    // The completion is sent with the index that the search put into its own link, so that it is
    // taken as the answer to this search.
    api.onCompleted(int32_t(api.index)); // the first search's offers; "View more" counts down
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QPointer<QWidget> last =
        Tallik::Widgets::childOf<QWidget>(dialog, "pnmOffer." + QString::fromStdString(numbers.back()));
    ASSERT_TRUE(last);
    QPointer<QScrollArea> offers;
    // Climbs from the row to the nearest scroll area around it and stops there.
    for (QWidget* w = last; w && !offers; w = w->parentWidget()) offers = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(offers);
    QScrollBar* bar = offers->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the offers scroll";
    // Scrolls to the very end: a rebuilt list would start at the top again, which the comparison
    // of the bar's value would show.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QPoint at = last->rect().center();
    // The button is held down from here to the release after the ticks. A row made anew in between
    // would not recognise the release as a click.
    QTest::mousePress(last, Qt::LeftButton, {}, at);
    const QPointer<QWidget> more = Tallik::Widgets::childOf<QWidget>(dialog, "pnmViewMore");
    const QString before = more->findChild<QLabel*>()->text();
    for (int i = 0; i < 3; ++i) buy->onTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(last) << "a tick redraws only \"View more\"";
    EXPECT_TRUE(more) << "a tick made \"View more\" anew";
    ASSERT_TRUE(offers);
    // The raw pointer to the bar is still good here because its scroll area has just been found
    // alive.
    EXPECT_EQ(bar->value(), bar->maximum()) << "the offers stay where they were scrolled";
    // Proves that the ticks did change the display. Without it the test would also pass if the
    // timer did nothing, as then nothing could be disturbed.
    EXPECT_NE(Tallik::Widgets::childOf<QWidget>(dialog, "pnmViewMore")->findChild<QLabel*>()->text(), before);
    UiSupport::UiFixture::grab(dialog, "numbers-buy-offers-ticking");
    QTest::mouseRelease(last, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // The buy page and, on top of it, the confirmation that the click on the offer opened.
    ASSERT_EQ(dialog.pages().pages().size(), 2u) << "the press went through";
    EXPECT_EQ(dialog.pages().currentPage()->title(), "Confirmation");
}

// The end of a search shows what its reply changed above the digits: the offered countries (the
// list's chevron with two or more) and, when the current country is not offered, the first one
// with its voice line. A press on the match type that the end meets still opens its menu.
TEST_F(PurchasePagesTest, ASearchsEndShowsTheOfferedCountriesAndKeepsAPressOnTheMatchType)
{
    int request = 0;
    tkd_zaz_api_Link api{};
    TKD_FAKE_ON(tkd_zaz_api_chn_create, [&](auto...) { return static_cast<tkd_zaz_api*>(TKDFake::Handle{&request}); });
    TKD_FAKE_ON(tkd_zaz_api_setLink, [&](void*, const tkd_zaz_api_Link* l) { api = *l; });
    // The starting country, US, is left out on purpose, so the search has to move to the first one
    // offered, CA.
    const std::vector<std::string> countries = {"CA", "MX"};
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountryCount, [&](void*) { return uint32_t(countries.size()); });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountry, [&](void*, uint32_t i) {
        return tkd_EString{countries[i].data(), int32_t(countries[i].size()), 0};
    });
    // No numbers are offered: what changes above the digits must follow from the countries in the
    // reply alone.
    TKD_FAKE_ON(tkd_zaz_api_chn_availableNumberCount, [](void*) { return uint32_t(0); });
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    showActive(dialog);
    auto visible = [&](const QString& name) -> QWidget* {
        for (auto* w : dialog.findChildren<QWidget*>(name))
            if (w->isVisibleTo(&dialog)) return w;
        return nullptr;
    };
    ASSERT_NE(visible("pnmBuyCountry"), nullptr);
    EXPECT_NE(visible("pnmBuyCountry")->cursor().shape(), Qt::PointingHandCursor) << "one country: no list";
    auto* field = dialog.findChild<QLineEdit*>("pnmBuyDigits");
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    // The digits bring up the match type, which is not there for an empty field, and give the end
    // of the search something it must not wipe.
    QTest::keyClicks(field, "42");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QPointer<QWidget> match = visible("pnmBuyMatch");
    ASSERT_TRUE(match);
    const QPoint at = match->rect().center();
    // Pressed and held while the search ends below; the release comes only after the redraw.
    QTest::mousePress(match, Qt::LeftButton, {}, at);

    ASSERT_TRUE(api.onCompleted);
    api.onCompleted(int32_t(api.index)); // the first search ends: Canada and Mexico are offered
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(buy->search().country(), "CA");
    QWidget* selector = visible("pnmBuyCountry");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->cursor().shape(), Qt::PointingHandCursor) << "two countries: the list opens";
    QStringList shown;
    for (auto* label : selector->findChildren<QLabel*>()) shown << label->text();
    EXPECT_TRUE(shown.contains(TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode("CA"))) << shown.join("|").toStdString();
    ASSERT_NE(visible("pnmBuySupport"), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(visible("pnmBuySupport"))->text(), "All numbers support Voice only");
    // A country changed by the reply keeps the field and its digits, unlike one chosen by the user
    // from the list, which empties them.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("pnmBuyDigits"), field);
    EXPECT_EQ(field->text(), "42");

    ASSERT_TRUE(match) << "the match type was made anew under the press";
    // Counted just before the release, so that the one item added can only be the menu opened by
    // it.
    const size_t before = ctx().single<Tallik::Widgets::OverlayLayer>().items().size();
    QTest::mouseRelease(match, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(ctx().single<Tallik::Widgets::OverlayLayer>().items().size(), before + 1) << "its menu opens";
    UiSupport::UiFixture::grab(dialog, "numbers-buy-offered-countries");
}

TEST_F(PurchasePagesTest, AnotherCountryEmptiesTheFocusedDigitsFieldWhichKeepsTheKeys)
{
    auto buy = std::make_shared<PNMBuyNumberPage>(ctx(), true);
    PNMDialog dialog(ctx(), buy);
    onWhite(dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    buy->search().ended(QStringList{"US", "CA"});
    QCoreApplication::processEvents();
    auto* field = dialog.findChild<QLineEdit*>("pnmBuyDigits");
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    // Typed through the focus and not set by setDigits(), so the text is in the field itself and
    // the change of country has to clear it there.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "55");
    buy->chooseCountry("CA");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Looked up again, as the test leaves open whether the field is kept or replaced. What it asks
    // is that the visible one is empty and has the focus.
    field = nullptr;
    for (auto* f : dialog.findChildren<QLineEdit*>("pnmBuyDigits"))
        if (f->isVisibleTo(&dialog)) field = f;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), field) << "the emptied field still has the keys";
    // Sent to whoever has the focus: the digit arriving in the field shows that the user can type
    // on without clicking it again.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "7");
    EXPECT_EQ(field->text(), "7");
    UiSupport::UiFixture::grab(dialog, "numbers-buy-country-typed");
}
