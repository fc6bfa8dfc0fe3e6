#include "FormControlsFixture.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Lists/PageViewDotIndicator.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"
#include "Tallik/Widgets/Controls/Slider2.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/Toggle.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace Tallik::Widgets;

namespace {

// A white sheet holding w with a margin, as a page would.
std::unique_ptr<QWidget> sheet(QWidget* w, int margin = 8)
{
    auto page = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(w);
    FormControlsFixture::onWhite(*page);
    page->adjustSize();
    page->show();
    return page;
}

QRgb pixelAt(QWidget& w, QPoint p)
{
    return w.grab().toImage().pixel(p);
}


} // namespace

// Grabs for a look against the kit's colours and sizes; a few pixels pin the colours down.
class Gallery : public FormControlsFixture {};

TEST_F(Gallery, SwitchesOnOffAndDimmed)
{
    const struct {
        bool value;
        bool enabled;
        const char* name;
        QRgb track;
    } cases[] = {
        {true, true, "switch-on", KitColors::accent},
        {false, true, "switch-off", KitColors::divider},
        {true, false, "switch-on-disabled", 0},
        {false, false, "switch-off-disabled", 0},
    };
    for (const auto& c : cases) {
        auto* sw = TallikSwitch::build(
            c.value, [](bool) {}, c.enabled);
        auto page = sheet(sw);
        EXPECT_TRUE(QFileInfo::exists(grab(*page, QString("form-") + c.name)));
        const QPoint trackPoint = sw->mapTo(page.get(), QPoint(c.value ? 8 : 36, 14)); // beside the knob
        if (c.track) {
            EXPECT_EQ(pixelAt(*page, trackPoint), c.track) << c.name;
        }
        const QPoint knobCentre = sw->mapTo(page.get(), QPoint(c.value ? 30 : 14, 14));
        EXPECT_EQ(pixelAt(*page, knobCentre), c.enabled ? 0xFFFFFFFFu : KitColors::lightGreyFill) << c.name;
    }
    auto rows = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(rows.get());
    column->setSpacing(24);
    column->addWidget(TallikSwitch::buildWithInfo(
        "Appear in search results", [](bool) {}, true,
        TallikSwitch::Info{.enabled = true,
                           .hint = "People can find you by your name",
                           .hintFirst = false,
                           .hintStyle = std::nullopt}));
    column->addWidget(TallikSwitch::buildWithInfo(
        "Do not disturb", [](bool) {}, false,
        TallikSwitch::Info{.enabled = false,
                           .hint = "Only while you are in a call",
                           .hintFirst = true,
                           .hintStyle = std::nullopt}));
    rows->setFixedWidth(360);
    auto page = sheet(rows.release());
    grab(*page, "form-switch-rows");
}

TEST_F(Gallery, TogglesAndCheckBoxes)
{
    for (bool value : {false, true}) {
        auto page = sheet(Toggle::buildLabeled(value, [](bool) {}));
        grab(*page, value ? "form-toggle-pm" : "form-toggle-am");
    }
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(12);
    layout->addWidget(CheckBox::build(ctx(), true, [](bool) {}), 0, 0);
    layout->addWidget(CheckBox::build(ctx(), false, [](bool) {}), 0, 1);
    layout->addWidget(CheckBox::build(
                          ctx(), true, [](bool) {}, CheckBoxShape::squire),
                      1, 0);
    layout->addWidget(CheckBox::build(
                          ctx(), false, [](bool) {}, CheckBoxShape::squire),
                      1, 1);
    layout->addWidget(CheckBox::withRightLabel(
                          ctx(), Qt::AlignLeft, true, [](bool) {}, "Remember me"),
                      2, 0, 1, 3);
    layout->addWidget(CheckBox::withRightLabel(
                          ctx(), Qt::AlignLeft, false, [](bool) {}, "Send a copy"),
                      3, 0, 1, 3);
    auto page = sheet(grid);
    grab(*page, "form-checkboxes");

    auto roundOn = sheet(CheckBox::buildRoundWidget(ctx(), true), 0);
    EXPECT_EQ(pixelAt(*roundOn, {10, 1}), KitColors::accent); // the fill reaches the top edge
    auto roundOff = sheet(CheckBox::buildRoundWidget(ctx(), false), 0);
    EXPECT_EQ(pixelAt(*roundOff, {10, 1}), KitColors::lineGrey); // inside the 3 px ring
    EXPECT_EQ(pixelAt(*roundOff, {10, 10}), 0xFFFFFFFFu);
}

TEST_F(Gallery, SlidersAtSeveralLevels)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);
    const double values[][2] = {{0.75, 0}, {0.5, 0.3}, {0, 1}, {1, 0.6}};
    for (const auto& v : values) {
        auto* s = new Slider2(v[0]);
        s->setVal2(v[1]);
        layout->addWidget(s);
    }
    column->setFixedWidth(260);
    auto page = sheet(column);
    grab(*page, "form-sliders");
}

TEST_F(Gallery, ScrollBoxAndPageDots)
{
    RowScrollController controller(ctx());
    HorizontalScrollBox::Config c;
    c.itemWidth = 150;
    c.height = 115;
    c.itemCount = 8;
    c.itemBuilder = [](int i) {
        auto* tile = new QLabel(QString::number(i + 1));
        tile->setAlignment(Qt::AlignCenter);
        tile->setFixedSize(140, 115);
        tile->setStyleSheet(
            QStringLiteral("background: %1; margin-right: 10px;").arg(KitColors::css(KitColors::lightAccent)));
        return static_cast<QWidget*>(tile);
    };
    auto* box = new HorizontalScrollBox(ctx(), controller, c);
    box->setFixedWidth(600);
    auto page = sheet(box);
    grab(*page, "form-scrollbox-start");
    controller.jumpTo(300);
    grab(*page, "form-scrollbox-middle");
    controller.jumpTo(controller.maxScrollExtent());
    grab(*page, "form-scrollbox-end");

    PageController pages;
    const struct {
        double page;
        const char* name;
    } steps[] = {{0, "dots-first"}, {5, "dots-page5-forward"}, {5.3, "dots-swipe"}, {9, "dots-last"}};
    auto* dots = new PageViewDotIndicator(pages, 10, KitColors::selectionBlue, KitColors::lineGrey, 4, 5);
    auto dotsPage = sheet(dots, 4);
    for (const auto& s : steps) {
        pages.setPage(s.page);
        grab(*dotsPage, QString("form-") + s.name);
    }
}

TEST_F(Gallery, EveryControlAtDoubleDensity)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(12);
    for (bool enabled : {true, false})
        for (bool value : {true, false})
            layout->addWidget(TallikSwitch::build(
                value, [](bool) {}, enabled));
    layout->addWidget(Toggle::buildLabeled(false, [](bool) {}));
    layout->addWidget(Toggle::buildLabeled(true, [](bool) {}));
    layout->addWidget(CheckBox::build(ctx(), true, [](bool) {}));
    layout->addWidget(CheckBox::build(ctx(), false, [](bool) {}));
    layout->addWidget(CheckBox::withRightLabel(
        ctx(), Qt::AlignLeft, true, [](bool) {}, "Remember me"));
    auto* slider = new Slider2(0.4);
    slider->setVal2(0.7);
    slider->setFixedWidth(200);
    layout->addWidget(slider);
    PageController pages;
    pages.setPage(5.3);
    layout->addWidget(new PageViewDotIndicator(pages, 10, KitColors::selectionBlue, KitColors::lineGrey, 4, 5));
    auto page = sheet(column);
    grab2x(*page, "form-controls");
}
