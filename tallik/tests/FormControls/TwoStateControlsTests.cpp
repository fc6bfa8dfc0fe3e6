/*
 * Checks the switch, the toggle and the check box: what a click reports, how the knob travels, and
 * what each control looks like in either state. The three share one contract, in which a click
 * reports the opposite value and leaves the control unchanged until its owner acts. Owners act in
 * two ways, and both are covered: they call setValue on the control, or they throw it away and
 * build another, for which RemakingOwner stands in. Knob movement is measured by stepping the
 * fixture's animations by hand, so an animated state is read only after a step.
 */
#include "FormControlsFixture.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/Toggle.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

using namespace Tallik::Widgets;

namespace {

struct Reports {
    std::vector<bool> values;
    // The returned function keeps a pointer to this object, so a Reports must stay where it is and
    // outlive the control using it. The tests declare it before the control, which is therefore
    // destroyed first.
    std::function<void(bool)> callback()
    {
        return [this](bool v) { values.push_back(v); };
    }
};

// Accepts a label, a widget with a label somewhere inside, or null. With no label to be found the
// result is an empty string, so a comparison with the expected text fails instead of crashing.
QString labelText(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l) l = w ? w->findChild<QLabel*>() : nullptr;
    return l ? l->text() : QString();
}

} // namespace

using SwitchTest = FormControlsFixture;
using ToggleTest = FormControlsFixture;
using CheckBoxTest = FormControlsFixture;

TEST_F(SwitchTest, AClickReportsTheOppositeValueOnlyWithACallback)
{
    // The reported value depends on the callback alone: with one it is the negated value, without
    // one nothing, whether or not the switch is enabled. The cursor follows the same rule.
    const struct {
        bool value;
        bool withCallback;
        bool enabled;
        std::optional<bool> reported;
        Qt::CursorShape cursor;
    } cases[] = {
        {false, true, true, true, Qt::PointingHandCursor},   {true, true, true, false, Qt::PointingHandCursor},
        {true, true, false, false, Qt::PointingHandCursor}, // a dimmed switch still reports
        {false, false, true, std::nullopt, Qt::ArrowCursor}, {true, false, false, std::nullopt, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << c.withCallback << c.enabled);
        Reports r;
        std::unique_ptr<TallikSwitch> sw(TallikSwitch::build(c.value, c.withCallback ? r.callback() : nullptr,
                                                             c.enabled));
        sw->show();
        QTest::mouseClick(sw.get(), Qt::LeftButton);
        // Reads front() only when there is one, turning "no report" into nullopt so that it
        // compares with the table. The next check rules out a second report for one click.
        EXPECT_EQ(r.values.empty() ? std::nullopt : std::optional<bool>(r.values.front()), c.reported);
        EXPECT_LE(r.values.size(), 1u);
        EXPECT_EQ(sw->cursor().shape(), c.cursor);
        EXPECT_EQ(sw->value(), c.value); // the owner stores the new value, not the switch
        EXPECT_EQ(sw->size(), QSize(44, 28));
    }
}

TEST_F(SwitchTest, APressOutsideOrWithAnotherButtonIsNoClick)
{
    Reports r;
    std::unique_ptr<TallikSwitch> sw(TallikSwitch::build(false, r.callback()));
    sw->show();
    QTest::mouseClick(sw.get(), Qt::RightButton);
    QTest::mousePress(sw.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // The switch is 44 wide, so a release at x = 60 falls outside it and cancels the press made
    // inside.
    QTest::mouseRelease(sw.get(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_TRUE(r.values.empty());
}

TEST_F(SwitchTest, ANewValueSlidesTheKnobAndFadesTheTrackOver250Ms)
{
    std::unique_ptr<TallikSwitch> sw(TallikSwitch::build(false, [](bool) {}));
    sw->show();
    EXPECT_EQ(sw->knobRect(), QRectF(2, 2, 24, 24));
    EXPECT_EQ(sw->trackColor().rgba(), KitColors::divider);

    sw->setValue(true);
    // The steps add up to 100 + 100 + 60 = 260 ms, just past the 250 ms slide, so the first two
    // readings fall inside it and the last one after its end.
    animations().step(100);
    const double mid = sw->knobRect().x();
    EXPECT_GT(mid, 2);
    EXPECT_LT(mid, 18);
    EXPECT_NE(sw->trackColor().rgba(), KitColors::divider);
    EXPECT_NE(sw->trackColor().rgba(), KitColors::accent);
    animations().step(100);
    EXPECT_GT(sw->knobRect().x(), mid);
    animations().step(60);
    // The on position mirrors the off one: 44 wide, less the 24 knob and a margin of 2, leaves x =
    // 18.
    EXPECT_EQ(sw->knobRect(), QRectF(18, 2, 24, 24));
    EXPECT_EQ(sw->trackColor().rgba(), KitColors::accent);

    // A control made with the value stands there at once; the same value again does not move it.
    std::unique_ptr<TallikSwitch> fresh(TallikSwitch::build(true, [](bool) {}));
    EXPECT_EQ(fresh->knobRect().x(), 18);
    fresh->setValue(true);
    animations().step(10);
    EXPECT_EQ(fresh->knobRect().x(), 18);
}

namespace {

// An owner that makes its control anew on every tap, as the pages that redraw do; the next one
// may get another name, or stand lower.
template <class Control>
class RemakingOwner : public QWidget {
public:
    using Maker = std::function<Control*(bool value, std::function<void(bool)> onChange)>;
    // Applies to controls made from now on. The constructor has already made the first one under
    // the default name, so a test that changes this afterwards gives only the replacement another
    // name.
    QString nextName = "switch";
    bool moveNext = false;
    // The control now in the layout. It changes during a click, so tests must read it again
    // afterwards instead of keeping a copy of the pointer.
    Control* sw = nullptr;

    explicit RemakingOwner(Maker maker) : m_maker(std::move(maker))
    {
        auto* l = new QVBoxLayout(this);
        // An empty spacer above the control. Raising its height from 0 to 30 is what makes the
        // replacement stand lower than the control it replaces.
        m_above = new QWidget;
        m_above->setFixedHeight(0);
        l->addWidget(m_above);
        make(false);
        l->addStretch(1);
        resize(120, 100);
        UiSupport::UiFixture::onWhite(*this);
    }
    void make(bool value)
    {
        auto* l = static_cast<QVBoxLayout*>(layout());
        int at = 1;
        if (sw) {
            // The position has to be read before removeWidget, after which the layout no longer
            // knows the old control.
            at = l->indexOf(sw);
            l->removeWidget(sw);
            sw->hide();
            // This runs inside the old control's own callback, so deleting it on the spot would
            // pull the object from under the code still handling its click. Hiding it keeps it off
            // the screen until the deferred deletion takes place.
            sw->deleteLater();
            if (moveNext) m_above->setFixedHeight(30);
        }
        sw = m_maker(value, [this](bool v) { make(v); });
        sw->setObjectName(nextName);
        l->insertWidget(at, sw, 0, Qt::AlignLeft);
    }
    // Lays the new control out and paints it once, as the next frame does.
    void settle()
    {
        QCoreApplication::processEvents();
        // Forces the geometry to be worked out now rather than on a later layout request, so the
        // paint from grab() finds the control in its final place.
        layout()->activate();
        grab();
    }

private:
    Maker m_maker;
    QWidget* m_above = nullptr;
};
struct SwitchOwner : RemakingOwner<TallikSwitch> {
    SwitchOwner()
        : RemakingOwner([](bool v, std::function<void(bool)> cb) { return TallikSwitch::build(v, std::move(cb)); })
    {}
};

} // namespace

// The replacement already holds the new value while its knob and track still show the old state,
// and only the animation brings them together. Value and knob position are therefore checked
// separately: right after the click the value is true and the knob is at 2, and 260 ms later it is
// at 18.
TEST_F(SwitchTest, ASwitchMadeAnewInTheTappedOnesPlaceSlidesFromWhereItsKnobStood)
{
    SwitchOwner owner;
    owner.show();
    owner.settle();
    QTest::mouseClick(owner.sw, Qt::LeftButton);
    owner.settle();
    EXPECT_TRUE(owner.sw->value());
    EXPECT_EQ(owner.sw->knobRect().x(), 2);
    EXPECT_EQ(owner.sw->trackColor().rgba(), KitColors::divider);
    animations().step(100);
    const double mid = owner.sw->knobRect().x();
    EXPECT_GT(mid, 2);
    EXPECT_LT(mid, 18);
    grab(owner, "switch-remade-mid-slide");
    animations().step(160);
    EXPECT_EQ(owner.sw->knobRect().x(), 18);
    EXPECT_EQ(owner.sw->trackColor().rgba(), KitColors::accent);

    // And back: the switch made for off slides from the on end.
    QTest::mouseClick(owner.sw, Qt::LeftButton);
    owner.settle();
    EXPECT_FALSE(owner.sw->value());
    EXPECT_EQ(owner.sw->knobRect().x(), 18);
    animations().step(260);
    EXPECT_EQ(owner.sw->knobRect().x(), 2);
}

TEST_F(SwitchTest, ASwitchMadeElsewhereOrUnderAnotherNameStandsAtItsValueAtOnce)
{
    struct Case {
        const char* what;
        QString name;
        bool moved;
    } cases[] = {{"another name", "other", false}, {"another place", "switch", true}};
    for (const Case& c : cases) {
        SwitchOwner owner;
        owner.nextName = c.name;
        // Set after construction, so the tapped switch has the usual name and place and just its
        // replacement differs. Either difference alone must be enough to stop the slide.
        owner.moveNext = c.moved;
        owner.show();
        owner.settle();
        QTest::mouseClick(owner.sw, Qt::LeftButton);
        owner.settle();
        EXPECT_TRUE(owner.sw->value()) << c.what;
        EXPECT_EQ(owner.sw->knobRect().x(), 18) << c.what;
    }
    // A switch made before the tap keeps its own knob, though it shows in the tapped one's place.
    QWidget host;
    host.resize(100, 60);
    auto* tapped = TallikSwitch::build(
        false, [](bool) {}, true, &host);
    auto* earlier = TallikSwitch::build(
        true, [](bool) {}, true, &host);
    for (TallikSwitch* s : {tapped, earlier}) {
        s->setObjectName("switch");
        s->move(0, 0);
    }
    // Both switches lie at (0, 0), so the earlier one must be hidden or it would cover the switch
    // about to be tapped. It is shown only after the tap, in the same place and under the same
    // name, which leaves its age as the difference.
    earlier->hide();
    host.show();
    host.grab();
    QTest::mouseClick(tapped, Qt::LeftButton);
    tapped->hide();
    earlier->show();
    host.grab();
    EXPECT_EQ(earlier->knobRect().x(), 18);

    // An owner that gives the tapped switch its value in place leaves nothing to take over: a
    // switch made there afterwards (a later redraw) does not slide once more.
    QWidget other;
    other.resize(100, 60);
    // Declared before the call because the callback captures the variable by reference: build()
    // runs before the pointer is assigned, and the callback reads it only at the click.
    TallikSwitch* inPlace = nullptr;
    inPlace = TallikSwitch::build(false, [&inPlace](bool v) { inPlace->setValue(v); }, true, &other);
    inPlace->setObjectName("switch");
    other.show();
    other.grab();
    QTest::mouseClick(inPlace, Qt::LeftButton);
    EXPECT_TRUE(inPlace->value());
    auto* later = TallikSwitch::build(true, [](bool) {}, true, &other);
    later->setObjectName("switch");
    // Same name and same rectangle as the tapped switch, so a leftover from that tap would be
    // picked up here and show as a knob starting at 2.
    later->setGeometry(inPlace->geometry());
    inPlace->hide();
    later->show();
    other.grab();
    EXPECT_EQ(later->knobRect().x(), 18);
}

TEST_F(ToggleTest, AToggleMadeAnewInTheTappedOnesPlaceSlidesWithItsNewContent)
{
    RemakingOwner<Toggle> owner([](bool v, std::function<void(bool)> cb) { return Toggle::buildLabeled(v, cb); });
    owner.show();
    owner.settle();
    // Measured rather than written out, since what counts is that the replacement starts exactly
    // where the tapped toggle's knob stood.
    const double start = owner.sw->knobRect().x();
    QTest::mouseClick(owner.sw, Qt::LeftButton);
    owner.settle();
    EXPECT_TRUE(owner.sw->value());
    EXPECT_EQ(owner.sw->knobRect().x(), start) << "the knob starts where the tapped one stood";
    // The content belongs to the new value from the first frame, while the knob carrying it is
    // still at the old end.
    EXPECT_EQ(labelText(owner.sw->knobContent()), "PM");
    animations().step(100);
    EXPECT_GT(owner.sw->knobRect().x(), start);
    // The content is a child widget with whole-pixel geometry, so it is compared with the knob's
    // rectangle after rounding.
    EXPECT_EQ(owner.sw->knobContent()->geometry(), owner.sw->knobRect().toRect());
    grab(owner, "toggle-remade-mid-slide");
    animations().step(160);
    EXPECT_EQ(owner.sw->knobPosition(), 1.0);
}

TEST_F(SwitchTest, TheDimmedTrackIsHalfTransparentGreyWhateverTheValue)
{
    for (bool value : {false, true}) {
        std::unique_ptr<TallikSwitch> sw(TallikSwitch::build(
            value, [](bool) {}, false));
        EXPECT_EQ(sw->trackColor().rgba(), 0x80C4C9D1u);
    }
}

TEST_F(SwitchTest, TheLabelledRowPutsTheHintAboveOrBelow)
{
    // An empty hint must produce no hint label at all, not an empty one, so the last case expects
    // a single name although it asks for the hint first.
    const struct {
        bool hintFirst;
        bool enabled;
        QString hint;
        std::vector<QString> order; // object names top to bottom
    } cases[] = {
        {false, true, "Shown to everyone", {"label", "hint"}},
        {true, true, "Shown to everyone", {"hint", "label"}},
        {true, false, "", {"label"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint.toStdString() + (c.hintFirst ? " first" : " last"));
        std::unique_ptr<QWidget> row(TallikSwitch::buildWithInfo(
            "Appear in search results", [](bool) {}, true,
            TallikSwitch::Info{.enabled = c.enabled,
                               .hint = c.hint,
                               .hintFirst = c.hintFirst,
                               .hintStyle = std::nullopt}));
        row->resize(400, row->sizeHint().height());
        row->show();
        std::vector<std::pair<int, QString>> found;
        for (const char* name : {"label", "hint"})
            if (auto* w = row->findChild<QLabel*>(name)) found.emplace_back(w->geometry().y(), name);
        // Pairs sort by their first member, the y position, which turns the labels found into an
        // order from top to bottom.
        std::sort(found.begin(), found.end());
        std::vector<QString> order;
        for (const auto& f : found) order.push_back(f.second);
        EXPECT_EQ(order, c.order);

        auto* label = row->findChild<QLabel*>("label");
        EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(),
                  c.enabled ? KitColors::darkText : KitColors::grey);
        auto* sw = childOf<TallikSwitch>(row, "switch");
        ASSERT_TRUE(sw);
        // QRect::right() is the last column inside the rectangle, x + width - 1, so 399 means
        // flush with the end of a 400 px row.
        EXPECT_EQ(sw->geometry().right(), 399); // the switch at the end
        EXPECT_EQ(sw->enabledLook(), c.enabled);
    }
}

TEST_F(ToggleTest, TheLabelledToggleReadsAmAtTheStartAndPmAtTheEnd)
{
    // The knob is 42.5 wide, half of 85, and keeps a margin of 1. At the far end that gives 85 -
    // 42.5 - 1 = 41.5.
    const struct {
        bool value;
        double knobX;
        const char* knobText;
    } cases[] = {{false, 1, "AM"}, {true, 41.5, "PM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knobText);
        Reports r;
        std::unique_ptr<Toggle> t(Toggle::buildLabeled(c.value, r.callback()));
        t->show();
        EXPECT_EQ(t->size(), QSize(85, 40));
        EXPECT_EQ(t->knobRect(), QRectF(c.knobX, 1, 42.5, 38));
        EXPECT_EQ(labelText(t->knobContent()), c.knobText);
        ASSERT_TRUE(t->background());
        const auto labels = t->background()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), "AM");
        EXPECT_EQ(labels[1]->text(), "PM");
        QTest::mouseClick(t.get(), Qt::LeftButton, {}, QPoint(60, 20)); // on the knob side too
        QTest::mouseClick(t.get(), Qt::LeftButton, {}, QPoint(20, 20));
        // Both clicks report the same value because the toggle does not flip itself; had the first
        // one changed it, the second would report the original value.
        EXPECT_EQ(r.values, (std::vector<bool>{!c.value, !c.value}));
    }
}

TEST_F(ToggleTest, ANewValueSlidesTheKnobWithItsNewContent)
{
    std::unique_ptr<Toggle> t(Toggle::buildLabeled(false, [](bool) {}));
    t->show();
    t->setValue(true);
    animations().step(120);
    EXPECT_GT(t->knobRect().x(), 1);
    EXPECT_LT(t->knobRect().x(), 41.5);
    // The text switches at once with setValue, before the knob arrives, so it already reads "PM"
    // halfway.
    EXPECT_EQ(labelText(t->knobContent()), "PM");
    animations().step(140);
    EXPECT_EQ(t->knobRect().x(), 41.5);
    EXPECT_EQ(t->knobContent()->geometry(), t->knobRect().toRect());
}

TEST_F(ToggleTest, AToggleWithoutCallbackIgnoresClicks)
{
    std::unique_ptr<Toggle> t(Toggle::buildLabeled(true, nullptr));
    t->show();
    QTest::mouseClick(t.get(), Qt::LeftButton);
    EXPECT_EQ(t->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(t->clickable());
}

TEST_F(ToggleTest, TheKnobIsNeverHigherThanTheTrackInside)
{
    const struct {
        int w, h;
        // The height is the smaller of the knob's width and the track's height less 2, centred
        // vertically. For 40 it is min(42.5, 38) = 38 at y = 1; for 60 it is min(42.5, 58) = 42.5
        // at y = (60 - 42.5) / 2 = 8.75. The width is 42.5 in both, whatever the track's width.
        QRectF leading;
    } cases[] = {{85, 40, {1, 1, 42.5, 38}}, {100, 60, {1, 8.75, 42.5, 42.5}}};
    for (const auto& c : cases) {
        std::unique_ptr<Toggle> t(Toggle::build(c.w, c.h, false, nullptr, nullptr, nullptr));
        EXPECT_EQ(t->knobRect(), c.leading);
    }
}

TEST_F(CheckBoxTest, ShapesDrawTheirSizeAndTheCheckOnlyWhenChecked)
{
    const struct {
        // The table holds plain pointers, and all the boxes exist before the loop starts. The loop
        // hands each to a unique_ptr, so each entry may be used for one pass only.
        CheckBox* box;
        QSize size;
        QString icon;
    } cases[] = {
        {CheckBox::buildRoundWidget(ctx(), true), {20, 20}, "assets/img/check.svg"},
        {CheckBox::buildRoundWidget(ctx(), false), {20, 20}, ""},
        {CheckBox::buildSquireWidget(ctx(), true), {16, 16}, "assets/img/check.svg"},
        {CheckBox::buildSquireWidget(ctx(), false), {16, 16}, ""},
        {CheckBox::build(ctx(), true, nullptr), {20, 20}, "assets/img/check.svg"},
        {CheckBox::build(ctx(), false, nullptr, CheckBoxShape::squire), {16, 16}, ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CheckBox> box(c.box);
        EXPECT_EQ(box->size(), c.size);
        EXPECT_EQ(box->iconName(), c.icon);
    }
}

// Unlike the switch and the toggle, a box from build() shows the hand cursor even when it has no
// callback. Only the bare shapes from the build...Widget functions leave the cursor alone.
TEST_F(CheckBoxTest, AClickReportsTheOppositeAndTheBoxAlwaysShowsTheClickPointer)
{
    for (bool value : {false, true}) {
        Reports r;
        std::unique_ptr<CheckBox> box(CheckBox::build(ctx(), value, r.callback()));
        box->show();
        QTest::mouseClick(box.get(), Qt::LeftButton);
        EXPECT_EQ(r.values, std::vector<bool>{!value});
        EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    }
    std::unique_ptr<CheckBox> noCallback(CheckBox::build(ctx(), false, nullptr));
    noCallback->show();
    QTest::mouseClick(noCallback.get(), Qt::LeftButton); // nothing to call, nothing breaks
    EXPECT_EQ(noCallback->cursor().shape(), Qt::PointingHandCursor);

    std::unique_ptr<CheckBox> bare(CheckBox::buildSquireWidget(ctx(), true));
    bare->show();
    QTest::mouseClick(bare.get(), Qt::LeftButton);
    EXPECT_NE(bare->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(CheckBoxTest, TheLabelledBoxReportsClicksOnTheBoxAndOnTheLabel)
{
    Reports r;
    std::unique_ptr<QWidget> row(CheckBox::withRightLabel(ctx(), Qt::AlignLeft, true, r.callback(), "Remember me"));
    row->resize(300, 30);
    row->show();
    auto* box = childOf<CheckBox>(row, "box");
    auto* label = row->findChild<QLabel*>("label");
    ASSERT_TRUE(box && label);
    EXPECT_EQ(box->shape(), CheckBoxShape::squire);
    // right() is the last column of the box, so the extra 1 is taken off to count the free columns
    // in between, which are 8.
    EXPECT_EQ(label->geometry().left() - box->geometry().right() - 1, 8);
    EXPECT_EQ(label->text(), "Remember me");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(label, Qt::LeftButton);
    // Four columns past the box is in the middle of the 8 px gap and belongs to neither widget.
    // The list below therefore has two entries, one for the box and one for the label, both false
    // because the row was built checked and nobody updates it.
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(box->geometry().right() + 4, 15)); // the gap
    EXPECT_EQ(r.values, (std::vector<bool>{false, false}));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}
