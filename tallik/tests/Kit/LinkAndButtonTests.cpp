/*
 * Drives the kit's links, buttons and tabs with synthetic mouse events and reads back counters,
 * cursors, colours and geometry. Widgets are placed under the fixture's root, or built without a
 * parent and held by a unique_ptr. Tap handlers catch local counters by reference, so a click has
 * to arrive while the test body runs; the root and what is still under it go in TearDown. Where a
 * MouseListener is involved, the fixture's clock decides whether a second click counts. Expected
 * colours go through one helper, so that opacity is rounded the same way on both sides of a
 * comparison.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/ButtonWidget.h"
#include "Tallik/Widgets/Controls/HoverBg.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/MouseListener.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/Plain/OvalLink.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TextTabs.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QLabel>

using namespace Tallik::Widgets;

namespace {

class LinkTest : public Kit::KitFixture {
protected:
    // The widget is shown at once because QWidget::childAt, on which click() relies, passes over
    // hidden children. Its parent owns it, so tests need not delete it.
    QWidget* area(QRect r, QWidget* parent = nullptr)
    {
        auto* w = new QWidget(parent ? parent : root());
        w->setGeometry(r);
        w->show();
        return w;
    }
};

// setAlphaF replaces whatever alpha the constant carries, so the result is opaque unless an
// opacity is given. A dimmed colour is written as the base colour with its opacity, such as 0.4 or
// 0.2.
QColor rgba(QRgb c, qreal opacity = 1)
{
    QColor q = QColor::fromRgba(c);
    q.setAlphaF(opacity);
    return q;
}

// The third field of the handlers starts the link disabled. The left click must then leave taps at
// 0 while the right click still raises menus to 1. After setDisabled(false) the same link, with no
// new attach, takes the next left click and changes the cursor.
TEST_F(LinkTest, ADisabledLinkWithholdsTheTapButStillOpensItsMenu)
{
    QWidget* w = area({0, 0, 100, 40});
    int taps = 0, menus = 0;
    Link* link = Link::attach(w, {[&] { ++taps; }, [&](QPointF) { ++menus; }, true, nullptr, nullptr});
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    clickOn(w);
    clickOn(w, Qt::RightButton);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(menus, 1);
    link->setDisabled(false);
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    clickOn(w);
    EXPECT_EQ(taps, 1);
}

// Each click must add a single entry. The point (20, 20) lies in the inner area, which covers 10
// to 59 both ways, and is sent there; if the inner link let the press pass to its parent, "outer"
// would be recorded as well. The point (150, 150) is in the outer area alone.
TEST_F(LinkTest, TheInnermostLinkTakesTheTap)
{
    QWidget* outer = area({0, 0, 200, 200});
    QWidget* inner = area({10, 10, 50, 50}, outer);
    std::vector<std::string> got;
    Link::attach(outer, {[&] { got.push_back("outer"); }, nullptr, false, nullptr, nullptr});
    Link::attach(inner, {[&] { got.push_back("inner"); }, nullptr, false, nullptr, nullptr});
    click({20, 20});
    click({150, 150});
    EXPECT_EQ(got, (std::vector<std::string>{"inner", "outer"}));
}

// Two clicks come with no clock step between them. The click on b is refused only if the link's
// tap on a went through a MouseListener and started the shared click mask; a link that handled the
// mouse by itself would leave tapsB at 1.
TEST_F(LinkTest, WithAPointerStateTheTapGoesThroughTheMouseListener)
{
    QWidget* a = area({0, 0, 50, 50});
    QWidget* b = area({100, 0, 50, 50});
    int tapsA = 0, tapsB = 0;
    Link::attach(ctx(), a, {[&] { ++tapsA; }, nullptr, false, nullptr, nullptr}, std::make_shared<PointerState>());
    MouseListener::attach(ctx(), b, {[&] { ++tapsB; }, nullptr, nullptr, nullptr});
    clickOn(a);
    clickOn(b); // within the click mask's 50 ms: the listener's rule
    EXPECT_EQ(tapsA, 1);
    EXPECT_EQ(tapsB, 0);
}

// A round link rebuilt during a press keeps the press in the state its owner holds.
TEST_F(LinkTest, ARoundLinkSharesItsPointerStateAcrossARebuild)
{
    // The test holds its own reference, so the record of the pressed button survives the deletion
    // of the first link.
    auto state = std::make_shared<PointerState>();
    int taps = 0;
    auto make = [&] {
        // Both links are built from the same state and put at the same place, so the second can
        // take over where the first stopped.
        auto* link = new RoundLink(
            ctx(), state, 36, Qt::white, nullptr, [&] { ++taps; }, false, root());
        link->move(0, 0);
        link->show();
        return link;
    };
    RoundLink* first = make();
    QTest::mousePress(first, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(state->buttons, PointerState::kPrimary);
    // Deleted directly and not on a later turn: the first link cannot see the release, and a tap
    // counted below must come from the second.
    delete first;
    RoundLink* second = make();
    QTest::mouseRelease(second, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(taps, 1);
    // The release must clear the shared state too, or the next link built on it would start out
    // pressed.
    EXPECT_EQ(state->buttons, 0);
    EXPECT_EQ(second->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LinkTest, HoverBackgroundShowsOnlyWhileThePointerIsInside)
{
    // Neither box has a parent, so both live on the stack. The first is given no normal colour,
    // the second white, which is what fill() reports before the pointer enters.
    HoverBg plain(Kit::box(20, 20),
                  {rgba(KitColors::lightGreyFill), std::nullopt, 8, QMargins(4, 4, 4, 4), nullptr, nullptr});
    HoverBg withNormal(Kit::box(20, 20),
                       {rgba(KitColors::lightGreyFill), QColor(Qt::white), std::nullopt, {}, nullptr, nullptr});
    EXPECT_EQ(plain.fill(), std::nullopt) << "nothing but the padding until hovered";
    // The padding is part of the size whether hovered or not: 4 + 20 + 4 = 28 each way, so
    // hovering does not shift the layout around it.
    EXPECT_EQ(plain.sizeHint(), QSize(28, 28));
    EXPECT_EQ(withNormal.fill(), QColor(Qt::white));
    // Enter and Leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&plain, &enter);
    EXPECT_EQ(plain.fill(), rgba(KitColors::lightGreyFill));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plain, &leave);
    EXPECT_EQ(plain.fill(), std::nullopt);
    EXPECT_EQ(plain.cursor().shape(), Qt::PointingHandCursor);
}

// A null tap is what disables these buttons; there is no separate flag in the calls. The solid one
// then fades its fill to 0.4, while the outlined one keeps its white fill and is told apart by its
// disabled state and cursor.
TEST_F(LinkTest, TextButtonsDimWithoutATapAndIgnoreItsAbsence)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        QColor fill;
        std::optional<QColor> border;
        bool disabled;
    } cases[] = {
        {"solid", [] { return Button::solidWithText([] {}, "Go"); }, rgba(KitColors::accent), std::nullopt, false},
        {"solid without a tap", [] { return Button::solidWithText(nullptr, "Go"); }, rgba(KitColors::accent, 0.4),
         std::nullopt, true},
        {"light ignores bgColor",
         [] {
             // Red is passed as the background, yet the light button is expected to come out in
             // lightGreyFill.
             return Button::withText([] {}, "Go", {0, QColor(Qt::red), {}, 45, 350, {}, false});
         },
         rgba(KitColors::lightGreyFill), std::nullopt, false},
        {"outlined without a tap", [] { return Button::outlinedWithText(nullptr, "Go"); }, QColor(Qt::white),
         rgba(KitColors::grey), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The factories are called without a parent, so the test owns the result and frees it at
        // the end of the round.
        std::unique_ptr<QWidget> w(c.make());
        // The factories return a plain QWidget pointer; the cast checks that the button is an
        // OvalLink at heart and gives access to its colour and state.
        auto* pill = dynamic_cast<OvalLink*>(w.get());
        ASSERT_NE(pill, nullptr);
        // QColor compares alpha along with the colour, so a fill of the right hue that was not
        // dimmed fails here.
        EXPECT_EQ(pill->color(), c.fill);
        EXPECT_EQ(pill->disabled(), c.disabled);
        EXPECT_EQ(pill->cursor().shape(), c.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
        EXPECT_EQ(pill->size().height(), 45);
    }
    // A given text colour is dimmed too.
    std::unique_ptr<QWidget> w(Button::withText(nullptr, "Go", {2, {}, QColor(Qt::green), 45, 350, {}, false}));
    // 0xFF00FF00 is opaque Qt::green in ARGB order; the label must carry it at 0.4 although the
    // caller named the colour itself.
    EXPECT_EQ(w->findChild<QLabel*>()->palette().color(QPalette::WindowText), rgba(0xFF00FF00, 0.4));
}

// The second argument marks the answer as pending. Then the factory returns a Veil around the
// button, otherwise the bare button, so callers cannot count on one concrete type.
TEST_F(LinkTest, PendingAcceptIsVeiledWithASpinnerHalfItsHeight)
{
    std::unique_ptr<QWidget> w(Button::accept(ctx(), true, [] {}));
    auto* veil = dynamic_cast<Veil*>(w.get());
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->size(), QSize(156, 36));
    // The veil takes the button's size, and its spinner is a square of half that height: 36 / 2 =
    // 18.
    EXPECT_EQ(veil->centred()->size(), QSize(18, 18));
    std::unique_ptr<QWidget> plain(Button::decline(ctx(), false, [] {}));
    EXPECT_EQ(dynamic_cast<Veil*>(plain.get()), nullptr);
}

// A missing tap does not look the same on the round buttons: close keeps its hand cursor, while
// next and action fade their background to 0.2. The last argument of roundNext picks the large
// size, 60 across.
TEST_F(LinkTest, RoundButtonsWithoutATapFadeOnlyWhereTheyAreMeantTo)
{
    std::unique_ptr<QAbstractButton> close(Button::roundClose(ctx(), nullptr));
    EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor) << "close keeps its look without a tap";
    std::unique_ptr<RoundLink> next(Button::roundNext(ctx(), nullptr));
    EXPECT_TRUE(next->disabled());
    EXPECT_EQ(next->background(), rgba(KitColors::accent, 0.2));
    std::unique_ptr<RoundLink> large(Button::roundNext(
        ctx(), [] {}, true));
    EXPECT_EQ(large->size(), QSize(60, 60));
    EXPECT_FALSE(large->disabled());
    std::unique_ptr<RoundLink> action(Button::roundAction(ctx(), "assets/img/x.svg", nullptr));
    EXPECT_EQ(action->background(), rgba(KitColors::lightAccent, 0.2));
}

TEST_F(LinkTest, ARoundLinksShadowsFallBeyondItsCircle)
{
    struct Case {
        const char* what;
        CircleShadow shadow;
        // Both points are in the box's coordinates. The circle spans 30 to 69 with its centre at
        // (50, 50), so (50, 27) is 3 above its top. In the second case the shadow moves down by 12
        // and covers about y = 42 to 82: (50, 78) is inside it but below the circle, and (50, 27)
        // is clear of it.
        QPoint shaded;   // beside the circle, in the white box
        QPoint unshaded; // where the shadow does not reach
    } cases[] = {
        // The circle: 40 across at (30, 30) in a 100 x 100 white box.
        {"blurred and spread all round", {Qt::black, 6, 2, {0, 0}}, {50, 27}, {5, 5}},
        {"moved by its offset", {Qt::black, 0, 0, {0, 12}}, {50, 78}, {50, 27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* box = area({0, 0, 100, 100});
        // A plain child widget does not paint its palette's background unless told to. The
        // unshaded pixel is compared with exact white, so the box has to fill itself.
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, Qt::white);
        box->setPalette(pal);
        auto* link = new RoundLink(
            40, QColor::fromRgba(KitColors::accent), nullptr, [] {}, false, box);
        link->move(30, 30);
        link->show();
        link->setBoxShadows({c.shadow});
        ASSERT_EQ(link->boxShadows().size(), 1u);
        // The parent is grabbed and not the link, because the points to look at lie outside the
        // circle.
        const QImage img = box->grab().toImage();
        // The limit of 250 leaves room for a faint blurred edge while still telling it from white,
        // which is 255.
        EXPECT_LT(qRed(img.pixel(c.shaded)), 250) << "the shadow darkens beside the circle";
        EXPECT_EQ(img.pixel(c.unshaded), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(50, 50), QColor::fromRgba(KitColors::accent).rgb()) << "the circle over its shadow";
        // Takes the link with it, so the next round starts without an older box in the same place.
        delete box;
    }
}

TEST_F(LinkTest, TheAddButtonKeepsItsStackCorner)
{
    QWidget* stack = area({0, 0, 300, 200});
    auto* content = new QWidget(stack);
    content->setGeometry(stack->rect());
    RoundLink* add = Button::positionedAdd(
        ctx(), [] {}, stack);
    auto* later = new QWidget(stack); // a child made after the button
    later->setGeometry(stack->rect());
    later->show();
    EXPECT_EQ(add->parentWidget(), stack);
    // The button is 60 across and stays 16 from the right and bottom edges: 300 - 16 - 60 = 224
    // and 200 - 16 - 60 = 124.
    EXPECT_EQ(add->geometry(), QRect(300 - 16 - 60, 200 - 16 - 60, 60, 60));
    stack->resize(500, 400);
    // No call is made on the button after the resize; it has to follow the stack by itself, here
    // to (424, 324).
    EXPECT_EQ(add->geometry(), QRect(500 - 16 - 60, 400 - 16 - 60, 60, 60));
    EXPECT_EQ(stack->childAt(add->geometry().center()), add) << "over the stack's other children";
}

// Disabling dims by 0.2, but not the same part for each type. Regular and confirm fade the
// background and keep white text, info fades both, and confirmEmpty keeps its white background and
// fades the text.
TEST_F(LinkTest, SecondButtonColoursFollowTypeAndEnabled)
{
    struct Case {
        ButtonType type;
        bool enabled;
        QColor bg, fg;
    } cases[] = {
        {ButtonType::regular, true, rgba(KitColors::accent), Qt::white},
        {ButtonType::regular, false, rgba(KitColors::accent, 0.2), Qt::white},
        {ButtonType::info, false, rgba(KitColors::lightGreyFill, 0.2), rgba(KitColors::darkText, 0.2)},
        {ButtonType::confirm, false, rgba(KitColors::green, 0.2), Qt::white},
        {ButtonType::confirmLight, true, rgba(KitColors::greenFill), rgba(KitColors::green)},
        {ButtonType::confirmEmpty, false, Qt::white, rgba(KitColors::green, 0.2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Button2::bgColor(c.type, c.enabled), c.bg) << toString(c.type).toStdString() << c.enabled;
        EXPECT_EQ(Button2::fgColor(c.type, c.enabled), c.fg) << toString(c.type).toStdString() << c.enabled;
    }
    // The type's name is part of the string, not just the value's.
    EXPECT_EQ(toString(ButtonType::confirmEmpty), "ButtonType.confirmEmpty");
}

TEST_F(LinkTest, TheChevronRunsShowMoreAndNotTheMainTap)
{
    int taps = 0, more = 0;
    Button2TextOptions o;
    o.showMore = [&] { ++more; };
    QWidget* b = Button2::text(
        ctx(), [&] { ++taps; }, "Call", o);
    b->setParent(root());
    b->move(10, 10);
    b->show();
    // The chevron is a child of the button, and Qt passes an unaccepted mouse event on to the
    // parent. With taps still at 0, the chevron has to have kept the click to itself.
    clickOn(b->findChild<QWidget*>("showMore"));
    EXPECT_EQ(more, 1);
    EXPECT_EQ(taps, 0);
    // The caption is a child as well, but a click on it must reach the main tap.
    clickOn(b->findChild<QLabel*>());
    EXPECT_EQ(taps, 1);

    // Disabled: neither runs, the basic cursor.
    Button2TextOptions off;
    off.enabled = false;
    off.showMore = [&] { ++more; };
    QWidget* d = Button2::text(
        ctx(), [&] { ++taps; }, "Call", off);
    d->setParent(root());
    d->show();
    // Clicks are sent straight to the widget, so it does not matter that this button overlaps the
    // first one. The counters are shared with the first half and must stay at 1.
    clickOn(d);
    clickOn(d->findChild<QWidget*>("showMore"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(more, 1);
    EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LinkTest, DimmedAndReducedButtonsStillTap)
{
    int taps = 0;
    // Lives on the stack although the root is its parent: it is destroyed when the body ends and
    // leaves the root then, before TearDown deletes the root and its remaining children.
    ButtonWidget dimmed(
        "Next", true, 100, 40, 8, [&] { ++taps; }, root());
    dimmed.show();
    EXPECT_EQ(dimmed.fill(), rgba(KitColors::dimmedAccent));
    clickOn(&dimmed);
    // The namespace is needed, since Tallik::Widgets has an OvalLink of its own, used in the pill
    // test above.
    Plain::OvalLink reduced(
        std::nullopt, 36, Qt::white, nullptr, [&] { ++taps; }, true, root());
    reduced.resize(100, 36); // as wide as its place
    reduced.show();
    clickOn(&reduced);
    // One tap from each: neither the dimmed nor the reduced look switches the button off.
    EXPECT_EQ(taps, 2);
}

TEST_F(LinkTest, AnUnselectedTabIsGreyWithAThinLineGreyUnderline)
{
    std::unique_ptr<QWidget> tabs(TextTabs::create({TextTabs::button(
                                                        true, [] {}, "All"),
                                                    TextTabs::button(
                                                        false, [] {}, "Missed")}));
    // The object name carries the selection, "tab" or "tabSelected". findChild matches the whole
    // name, so this finds the unselected one.
    QWidget* off = tabs->findChild<QWidget*>("tab");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->findChild<QLabel*>()->palette().color(QPalette::WindowText), rgba(KitColors::grey));
    QWidget* line = off->findChild<QWidget*>("tabLine");
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->palette().color(QPalette::Window), rgba(KitColors::lineGrey));
    // The selected tab's underline is 2 high against 1, so the two tabs differ in height by one
    // pixel.
    EXPECT_EQ(tabs->findChild<QWidget*>("tabSelected")->findChild<QWidget*>("tabLine")->height(), 2);
}

// The tab label keeps semibold 16's 24 px line and the caption semibold 14's 20 px one, each text
// placed in its line as the font's ascent and descent share the extra height.
TEST_F(LinkTest, TabLabelsAndActionCaptionsSitInTheirLineBoxes)
{
    std::unique_ptr<QWidget> tabs(TextTabs::create({TextTabs::button(
                                                        true, [] {}, "All"),
                                                    TextTabs::button(
                                                        false, [] {}, "Missed")}));
    std::unique_ptr<QWidget> action(Button::contactAction(
        ctx(), "assets/img/phone.svg", [] {}, "Call"));
    struct Case {
        QWidget* owner;
        QFont font;
        int lineBox;
    };
    for (const Case& c : {Case{tabs->findChild<QWidget*>("tab"), KitFont::semibold(16), 24},
                          Case{tabs->findChild<QWidget*>("tabSelected"), KitFont::semibold(16), 24},
                          Case{action.get(), KitFont::semibold(14), 20}}) {
        ASSERT_NE(c.owner, nullptr);
        c.owner->resize(c.owner->sizeHint());
        // These widgets are not shown, and a layout does its work on show. Without the resize and
        // this call the label would not yet have its final geometry.
        c.owner->layout()->activate();
        auto* label = c.owner->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->height(), c.lineBox);
        // leadingAbove takes the line height as a factor of the font size: 24 / 16 = 1.5 for the
        // tabs, and 20 / 14, about 1.43, for the caption.
        const double lineHeight = double(c.lineBox) / c.font.pixelSize();
        EXPECT_EQ(label->contentsMargins().top(), TextLook::leadingAbove(c.font, c.font.pixelSize(), lineHeight));
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    }
    // Label, 5 of padding and the underline.
    EXPECT_EQ(tabs->findChild<QWidget*>("tab")->sizeHint().height(), 24 + 5 + 1);
    EXPECT_EQ(tabs->findChild<QWidget*>("tabSelected")->sizeHint().height(), 24 + 5 + 2);
}

} // namespace
