/*
 * Checks how dialogs are sized, titled, stacked and closed, and which texts the ready-made
 * warning, confirmation and progress dialogs show. Most tests put a dialog on the overlay layer,
 * call turn(), find its parts by object name, send a click or key, and then look at what is left
 * in the layer. Cases run in loops share one layer, so each must leave it empty for the next. The
 * progress dialog is kept apart from the layer's items and counts its shows, so each show needs
 * its own hide.
 */
#include "KitFixture.h"
#include "TKD/Zaz/Api/ZazError.h"
#include "Tallik/Widgets/Dialogs/DialogFrameHeight.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QApplication>
#include <QLabel>

#include <optional>
#include <vector>

using namespace Tallik::Widgets;
using TKD::Zaz::Api::ZazError;

namespace {

class DialogTest : public Kit::KitFixture {
protected:
    // The lookup goes by name only and the cast then checks the real type, so null means either a
    // missing widget or one of another class.
    template <class T>
    T* find(const char* name)
    {
        return dynamic_cast<T*>(root()->findChild<QWidget*>(name));
    }
    QString shownText(const char* name)
    {
        auto* l = find<LinesLabel>(name);
        return l ? l->shownLines().join('\n') : QString("<none>");
    }
};

TEST_F(DialogTest, FlexibleHeightIsAShareOfTheWindowKeptAtLeastAtTheHeightWhereItFits)
{
    // A is the window height less 80, F is flex times A, and the frame is the larger of F and the
    // wanted height, but at most A. For 500 and 0.7: A = 420, F = 294, the wanted 520 beats F and
    // is cut to 420. Without a height F alone counts: 0.5 x 720 = 360.
    struct Case {
        double window, flex;
        std::optional<double> height;
        double frame;
    } cases[] = {
        {800, 0.7, 520, 520}, // A 720, F 504 < 520
        {500, 0.7, 520, 420}, // A 420, F 294: the room left
        {800, 0.7, 300, 504}, // F over the height
        {800, 0.5, std::nullopt, 360},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DialogFrameHeight::of(c.window, c.height, c.flex), c.frame) << c.window << " " << c.flex;
}

TEST_F(DialogTest, HeightModesSizeTheFrame)
{
    // Builds a fresh dialog for each height and asks for its size in an 800 by 700 space, without
    // showing it.
    auto frameFor = [&](std::optional<double> height) {
        DialogWidgetOptions o;
        o.width = 300;
        o.height = height;
        auto* content = Kit::box(200, 100, "content");
        DialogWidget d(ctx(), content, "Title", o);
        return d.sizeIn({800, 700});
    };
    // -1 lets the content decide. The width is the given 300 plus 32 of margin, and the same 32
    // turns a height of 600 into 632 below. The exact height depends on the title bar, so it is
    // only bounded.
    const QSize own = frameFor(-1);
    EXPECT_EQ(own.width(), 332);
    EXPECT_GT(own.height(), 100 + 32) << "title bar, content, margin";
    EXPECT_LT(own.height(), 300);
    EXPECT_EQ(frameFor(600), QSize(332, 632));
    EXPECT_EQ(frameFor(std::nullopt), QSize(332, 700)) << "the full height";
    EXPECT_EQ(frameFor(0), own) << "a short content keeps its height";
}

TEST_F(DialogTest, ACentredTitleSitsInTheMiddleWithOrWithoutALeftButton)
{
    for (bool withLeft : {false, true}) {
        SCOPED_TRACE(withLeft);
        DialogWidgetOptions o;
        o.width = 400;
        o.height = -1;
        o.titleCentered = true;
        // The left button is the only difference between the two rounds; the centre has to be the
        // same in both.
        if (withLeft) o.leftButton = Kit::box(36, 36, "left");
        auto* d = new DialogWidget(ctx(), Kit::box(100, 50), "Title", o);
        OverlayLayer::pushDialog(ctx(), d);
        turn();
        QWidget* title = d->findChild<QWidget*>("dialogTitle");
        // Both centres are compared in the box's coordinates. This places the title widget, not
        // its letters; the next test measures those.
        EXPECT_EQ(title->mapTo(d->box(), title->rect().center()).x(), d->box()->rect().center().x());
        // Without a left button a placeholder fills its place, so that the close button on the
        // other side does not push the title off centre. With one, no placeholder may be added.
        EXPECT_EQ(d->findChild<QWidget*>("roundPlaceholder") != nullptr, !withLeft);
        // Each round removes its dialog, so the next one starts with an empty layer. The dialog
        // pointer must not be used after this.
        OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

TEST_F(DialogTest, ALeftButtonPutsTheTitleInTheMiddleEvenWhenItIsNotCentred)
{
    // Where the title's ink runs, in the frame box's coordinates.
    auto inkOf = [](QWidget* title, QWidget* box) {
        const QImage image = title->grab().toImage();
        // Starting values for an empty range: if no dark pixel is found, left stays greater than
        // right and ASSERT_LT below stops the test.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
                    // Only pixels that are more than half opaque and darker than mid grey count,
                    // which leaves out the background and the faint edges of smoothed letters.
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Pixel columns are added to a widget position, which fits as long as the grab has one
        // image pixel per widget pixel.
        const int x0 = title->mapTo(box, QPoint(0, 0)).x();
        return std::make_pair(x0 + left, x0 + right);
    };
    for (bool withLeft : {false, true}) {
        SCOPED_TRACE(withLeft);
        DialogWidgetOptions o;
        o.width = 400;
        o.height = -1;
        if (withLeft) o.leftButton = Kit::box(36, 36, "left");
        auto* d = new DialogWidget(ctx(), Kit::box(100, 50), "Title", o);
        OverlayLayer::pushDialog(ctx(), d);
        turn();
        QWidget* title = d->findChild<QWidget*>("dialogTitle");
        const auto [left, right] = inkOf(title, d->box());
        ASSERT_LT(left, right);
        if (withLeft) {
            // Dividing by 2.0 keeps the half pixel. The tolerance of 2 allows for the empty space
            // that letters have at their sides.
            EXPECT_NEAR((left + right) / 2.0, d->box()->width() / 2.0, 2.0);
        } else {
            // 16 is the padding; the 4 leaves room for the gap before the first letter's ink.
            EXPECT_LT(left, 16 + 4) << "the title starts at the bar's padding";
            EXPECT_EQ(d->findChild<QWidget*>("roundPlaceholder"), nullptr);
        }
        if (withLeft) grab(*d, "kit-dialog-left-button-title");
        OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

TEST_F(DialogTest, TheCloseButtonClosesOnlyItsOwnDialog)
{
    // Lies underneath as a witness: if closing took one item too many, this one would be gone.
    QWidget* other = Kit::box(100, 100, "other");
    OverlayLayer::pushDialog(ctx(), other);
    auto* mine = new DialogWidget(ctx(), Kit::box(100, 50), "Mine");
    OverlayLayer::pushDialog(ctx(), mine);
    turn();
    clickOn(mine->closeButton());
    turn();
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(layer().items()[0]->widget(), other);

    // A doClose that closes its dialog itself and reports nothing does not close another.
    DialogWidgetOptions o;
    // Declared before the callback because the options must be complete before the dialog exists.
    // The callback holds a reference, so it sees the pointer that is assigned later.
    DialogWidget* self = nullptr;
    o.doClose = [&] {
        OverlayLayer::removeWidget(ctx(), self);
        return false;
    };
    self = new DialogWidget(ctx(), Kit::box(100, 50), "Self", o);
    OverlayLayer::pushDialog(ctx(), self);
    turn();
    // The callback has already removed the dialog by itself. If the close button then also took
    // the top item off, the other dialog would go and the layer would be empty.
    clickOn(self->closeButton());
    turn();
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(layer().items()[0]->widget(), other);
}

TEST_F(DialogTest, KnownErrorsGetTheirStandardTextsAndOthersTheGenericOne)
{
    // Each row tells whether an error has a standard text. Code 11 appears twice on purpose: as a
    // plain error it is not recognised, as a ZazError it is. Code 6 is recognised only when it
    // brings a message, which then becomes the text.
    struct Case {
        const char* what;
        TKD::TallikError plain;
        bool zaz;
        const char* title; // nullptr: not recognised
        const char* messageStart;
        bool subTitle;
    } cases[] = {
        {"network", {1, 0}, false, "Network error", "It appears you are not connected", true},
        {"server", {3, 500}, false, "Error", "We are experiencing technical difficulties", true},
        {"too many", {4, 13}, false, "Too fast", "We received too many requests", true},
        {"bad parameters", {4, 6, std::nullopt, QString("bad name")}, false, "Bad parameters", "bad name", false},
        {"bad parameters without a message", {4, 6}, false, nullptr, "", false},
        {"forbidden, not the client's", {4, 11}, false, nullptr, "", false},
        {"forbidden", {4, 11}, true, "Upgrade required", "You use too old version", true},
        {"insufficient balance", {4, 12}, true, "Insufficient balance", "You not have enough funds", true},
        {"other client error", {4, 3}, true, nullptr, "", false},
        {"unknown kind", {0, 0}, false, nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZazError zaz(c.plain.type, c.plain.code, c.plain.mess.value_or(""));
        // Both branches name the object itself as its base type, so the reference keeps the real
        // type. A copy into a TallikError would lose it, and the rows that depend on ZazError
        // would fail.
        const TKD::TallikError& error = c.zaz ? static_cast<const TKD::TallikError&>(zaz) : c.plain;
        int closed = 0;
        // The result tells the caller whether something was shown. On false the overlay stays
        // empty and the caller has to show the error in another way, as the else branch does.
        const bool shown = TallikWarningDialog::showStandardError(
            ctx(), error, [&] { ++closed; }, "Saving");
        EXPECT_EQ(shown, c.title != nullptr);
        if (shown) {
            turn();
            EXPECT_EQ(shownText("warningTitle"), c.title);
            EXPECT_TRUE(shownText("warningMessage").startsWith(c.messageStart))
                << shownText("warningMessage").toStdString();
            EXPECT_EQ(find<LinesLabel>("warningSubTitle") != nullptr, c.subTitle);
            // The button both runs the callback, exactly once, and takes the warning away; the
            // check after the branches relies on that.
            clickOn(find<TallikWarningDialog>("warningDialog")->actionButton());
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
            // The fallback for unrecognised errors: the caption becomes the title and the text is
            // the generic one, with nothing from the error itself.
            TallikWarningDialog::showError(ctx(), "Saving", error);
            turn();
            EXPECT_EQ(shownText("warningTitle"), "Saving");
            EXPECT_EQ(shownText("warningMessage"), "Something went wrong");
            ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
            EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Saving");
            // No button is pressed in this branch, so the warning is removed by hand before the
            // next case.
            OverlayLayer::removeTopItem(ctx());
        }
        turn();
        EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    }
}

TEST_F(DialogTest, AWarningStacksOverAnOpenDialogAndEscapeStillRunsOnClosed)
{
    QWidget* open = Kit::box(300, 200, "open");
    OverlayLayer::pushDialog(ctx(), open);
    int closed = 0;
    TallikWarningDialog::show(ctx(), "Body", "Head", {"OK", [&] { ++closed; }, {}});
    turn();
    EXPECT_EQ(layer().items().size(), 2u);
    // Escape counts as closing the warning, so its callback must run, and only the top item may
    // go.
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(layer().items()[0]->widget(), open);
}

TEST_F(DialogTest, EnterOrReturnPressesTheWarningsButton)
{
    // Qt reports a focus widget only while one of the application's windows is active, so without
    // this the focus checks below would fail.
    QApplication::setActiveWindow(root());
    // Qt has two codes, Return for the main key and Enter for the one on the number pad, and the
    // button must answer to both.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        int closed = 0;
        TallikWarningDialog::show(ctx(), "Body", "Head", {"OK", [&] { ++closed; }, {}});
        turn();
        QCoreApplication::processEvents();
        ASSERT_EQ(layer().items().size(), 1u);
        // The shown dialog takes the keys, as the overlay gives it the focus.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The focus may be on the dialog itself or on something inside it. If it were elsewhere
        // the key would not reach the warning, so this is settled before pressing.
        ASSERT_TRUE(layer().items()[0]->widget()->isAncestorOf(QApplication::focusWidget()) ||
                    layer().items()[0]->widget() == QApplication::focusWidget());
        key(k, true, true);
        turn();
        EXPECT_EQ(closed, 1) << k;
        EXPECT_TRUE(layer().items().empty()) << k;
    }
}

TEST_F(DialogTest, WarningTextsBreakOnlyAtLineBreaksAndEndTooLongLinesWithAnEllipsis)
{
    QStringList eleven;
    for (int i = 1; i <= 11; ++i) eleven << QString("line %1").arg(i);
    const QString longTitle = QString("A title far too long to fit into the width of the warning card at all");
    TallikWarningDialog::show(ctx(), eleven.join('\n'), longTitle);
    turn();
    const QStringList lines = find<LinesLabel>("warningMessage")->shownLines();
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.last(), "line 10");
    const QString title = shownText("warningTitle");
    // The title has no line break, so it stays on one line and its end is replaced by the single
    // character U+2026, not by three dots.
    EXPECT_TRUE(title.endsWith(QChar(0x2026))) << title.toStdString();
    // The width is fixed by the card, 350 - 48 = 302, and does not grow with the text.
    EXPECT_EQ(find<LinesLabel>("warningTitle")->width(), 350 - 48);
}

TEST_F(DialogTest, ConfirmationCallsYesOrDeclineAfterClosingAndNeitherOnEscape)
{
    struct Case {
        const char* what;
        int action; // 0 yes, 1 no, 2 close button, 3 Escape
        const char* called;
    } cases[] = {{"yes", 0, "yes"}, {"no", 1, "no"}, {"close button", 2, ""}, {"Escape", 3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string called;
        // Starts as true so that a callback which runs while the dialog is still up is caught. It
        // is checked only when a callback was called.
        bool stillShownWhenCalled = true;
        auto record = [&](const char* what) {
            called = what;
            stillShownWhenCalled = OverlayLayer::hasItem(ctx());
        };
        TallikConfirmDialog::push(ctx(), [&] { record("yes"); }, "Sure?", "Delete",
                                  {[&] { record("no"); }, "No", "Yes"});
        turn();
        auto* dialog = find<TallikConfirmDialog>("confirmDialog");
        ASSERT_NE(dialog, nullptr);
        // 400 + 32 = 432 and 205 + 32 = 237.
        EXPECT_EQ(dialog->size(), QSize(432, 237)) << "400 x 205 and the frame's margin";
        // The pending entry exists while the question is open and must be gone after each of the
        // four ways out, also those that call nothing.
        ASSERT_TRUE(TallikConfirmDialog::pending(ctx()).has_value());
        if (c.action == 0) clickOn(dialog->yesButton());
        if (c.action == 1) clickOn(dialog->noButton());
        if (c.action == 2)
            clickOn(dynamic_cast<DialogWidget*>(dialog->findChild<QWidget*>("dialogWidget"))->closeButton());
        if (c.action == 3) key(Qt::Key_Escape, true, true);
        // Read before turn(), so the callback has to run within the click itself.
        EXPECT_EQ(called, c.called);
        if (!called.empty()) {
            EXPECT_FALSE(stillShownWhenCalled);
        }
        EXPECT_FALSE(TallikConfirmDialog::pending(ctx()).has_value());
        turn();
    }
}

TEST_F(DialogTest, ProgressDialogIsOneAboveTheOverlayAndIgnoresTapsBesideIt)
{
    TallikProgressDialog::hide(ctx()); // nothing shown: nothing happens
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));

    OverlayLayer::pushDialog(ctx(), Kit::box(100, 100, "under"));
    turn();
    TallikProgressDialog::show(ctx());
    // The second show replaces the first dialog but is still counted, which is why two hides are
    // needed below.
    TallikProgressDialog::show(ctx(), {"Uploading", [] {}, nullptr});
    // Carries out deletions still queued by deleteLater; without it a replaced dialog could still
    // be found and counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root()->findChildren<QWidget*>("progressDialog").size(), 1u) << "one dialog at a time";
    TallikProgressDialog* shown = TallikProgressDialog::current(ctx());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->card(), nullptr);
    EXPECT_EQ(shown->card()->size(), QSize(300, 300));
    EXPECT_EQ(hit({5, 5})->objectName(), "modalRoute") << "above the overlay's barrier";
    // Neither this click nor Escape may close the progress dialog, nor may they reach the dialog
    // underneath, which would disappear.
    click({5, 5});
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_EQ(layer().items().size(), 1u);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));

    TallikProgressDialog::hide(ctx());
    // Two shows less one hide leaves one, so the dialog stays until the second hide.
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx())) << "shows nest";
    TallikProgressDialog::hide(ctx());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TallikProgressDialog::current(ctx()), nullptr);

    // Neither caption nor cancel: the bare spinner, no white card.
    TallikProgressDialog::show(ctx());
    // A bare dialog has no card, so card() is null here and has to be checked before it is used.
    EXPECT_EQ(TallikProgressDialog::current(ctx())->card(), nullptr);
    EXPECT_NE(TallikProgressDialog::current(ctx())->findChild<QWidget*>("waitIndicator"), nullptr);
    TallikProgressDialog::hide(ctx());
}

TEST_F(DialogTest, ProgressCancelOnlyCallsBack)
{
    int cancels = 0;
    TallikProgressDialog::show(ctx(), {"Working",
                                       [&] {
                                           ++cancels;
                                           // The callback does the hiding itself, and its one hide
                                           // matches the one show above.
                                           TallikProgressDialog::hide(ctx());
                                       },
                                       nullptr});
    clickOn(TallikProgressDialog::current(ctx())->cancelButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

} // namespace
