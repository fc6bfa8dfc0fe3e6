/*
 * Builds panel titles and sections through Panel's static functions, then looks up their parts by
 * name and checks sizes, margins, colours and taps. The names, such as "card" and "trailing", are
 * a contract between the builders and these tests, and a part that must be absent is proved by a
 * null lookup. The title type and the description text together decide which icons appear and how
 * far the description is indented. Tests that read positions resize and show the section first,
 * because its layout has to run before they mean anything.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Tallik::Widgets;

namespace {

// Gives null when no part of that name and type is found. Tests that go on to use the part
// therefore assert it first.
template <class T = QWidget>
T* part(QWidget* root, const char* name)
{
    return childOf<T>(root, QString::fromLatin1(name));
}

} // namespace

using Panels = KitFixture;

TEST(PanelTitle, TypesPrintWithTheirEnumName)
{
    EXPECT_EQ(toString(PanelTitleType::withArrowRight), "PanelTitleType.withArrowRight");
    EXPECT_EQ(toString(PanelTitleType::noTitle), "PanelTitleType.noTitle");
}

TEST_F(Panels, TitleRowsTakeTheirMarksAndIconsFromTheType)
{
    // The two arrow types take a 24 px circled icon, the other two a plain 16 px one. noArrow
    // still has a trailing part, an empty box of size 0, so the lookup succeeds for every type.
    const struct {
        PanelTitleType type;
        const char* trailing; // "" : an empty box
        QSize trailingSize;
        QSize leadingSize;
        bool circled;
    } cases[] = {
        {PanelTitleType::withArrowRight, "assets/img/arrow-right.svg", {20, 20}, {24, 24}, true},
        {PanelTitleType::noArrow, "", {0, 0}, {24, 24}, true},
        {PanelTitleType::withChevronRight, "assets/img/chevron-right.svg", {12, 12}, {16, 16}, false},
        {PanelTitleType::noTitle, "assets/img/chevron-right.svg", {12, 12}, {16, 16}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.type).toStdString());
        std::unique_ptr<QWidget> row(Panel::title(ctx(), "Notifications", "bell.svg", std::nullopt, c.type));
        auto* trailing = part(row.get(), "trailing");
        ASSERT_NE(trailing, nullptr);
        // The cast fails for the empty box, which the next line turns into "" to match the table.
        auto* icon = dynamic_cast<AssetIcon*>(trailing);
        EXPECT_EQ(icon ? icon->asset().toStdString() : std::string(), c.trailing);
        EXPECT_EQ(trailing->size(), c.trailingSize);
        auto* leading = part(row.get(), "leadingIcon");
        ASSERT_NE(leading, nullptr);
        EXPECT_EQ(leading->size(), c.leadingSize);
        // For a circled icon the named part is the circle and the glyph is a child inside it.
        // Otherwise the part is itself the glyph.
        auto* glyph = c.circled ? childOf<AssetIcon>(leading) : dynamic_cast<AssetIcon*>(leading);
        ASSERT_NE(glyph, nullptr);
        // The caller passes a bare file name and the title adds the folder: "bell.svg" becomes
        // "assets/img/bell.svg".
        EXPECT_EQ(glyph->asset(), "assets/img/bell.svg");
        EXPECT_EQ(glyph->color(), c.circled ? QColor(Qt::white) : QColor::fromRgba(KitColors::darkText));
    }
    std::unique_ptr<QWidget> bare(Panel::title(ctx(), "Name"));
    EXPECT_EQ(part(bare.get(), "leadingIcon"), nullptr);
}

TEST_F(Panels, SectionDescriptionsAndTheirIndent)
{
    // A given type wins. Without one, a description selects withArrowRight and an empty text
    // selects withChevronRight. The description then starts at 0 under withArrowRight and at 26
    // under the two other types tried here.
    const struct {
        std::optional<PanelTitleType> type;
        QString text;
        PanelTitleType shown;
        int indent; // -1: no description
    } cases[] = {
        {std::nullopt, "Who can call you", PanelTitleType::withArrowRight, 0},
        {std::nullopt, "", PanelTitleType::withChevronRight, -1},
        {PanelTitleType::withChevronRight, "Who can call you", PanelTitleType::withChevronRight, 26},
        {PanelTitleType::noArrow, "x", PanelTitleType::noArrow, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        NavSectionOptions o{.icon = "phone.svg", .name = "Calls", .text = c.text, .titleType = c.type};
        EXPECT_EQ(Panel::sectionType(o), c.shown);
        std::unique_ptr<QWidget> s(Panel::navSection(ctx(), o));
        auto* d = part<QLabel>(s.get(), "description");
        if (c.indent < 0) {
            EXPECT_EQ(d, nullptr);
            // With no description built there is no label to measure.
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->contentsMargins().left(), c.indent);
        EXPECT_EQ(d->palette().color(QPalette::WindowText), QColor::fromRgba(KitColors::grey));
    }
}

TEST_F(Panels, NoTitleChildPaddingAndCaptionMargins)
{
    auto* child = new QLabel("content");
    // Called directly, Panel::title still builds a row for noTitle. It is the section that leaves
    // the row out, while the card keeps its 16 px of padding.
    std::unique_ptr<QWidget> s(Panel::navSection(ctx(), {.child = child, .titleType = PanelTitleType::noTitle}));
    EXPECT_EQ(part(s.get(), "panelTitle"), nullptr);
    auto* card = part<PanelCard>(s.get(), "card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(s->layout()->contentsMargins(), QMargins(0, 8, 0, 8));

    // noPadding removes only the card's inner margins. The title row stays, since no type was
    // given and the empty text selects withChevronRight.
    std::unique_ptr<QWidget> flush(Panel::navSection(ctx(), {.child = new QLabel("x"), .noPadding = true}));
    EXPECT_EQ(part(flush.get(), "card")->layout()->contentsMargins(), QMargins());
    EXPECT_NE(part(flush.get(), "panelTitle"), nullptr);

    // A caption with top margin 0: the caption row first, the card 8 under it, the card's own top
    // margin 0.
    std::unique_ptr<QWidget> captioned(Panel::navSection(ctx(),
                                                         {.caption = "Account", .name = "Plan", .topMargin = 0}));
    // Without a size and a show the layout has not run, and the y positions below would not be
    // settled.
    captioned->resize(400, 200);
    captioned->show();
    auto* caption = part<QLabel>(captioned.get(), "caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->y(), 0);
    // The section's top margin belongs to the layout of the widget around the card, so that widget
    // is measured and not the card.
    auto* cardOuter = part(captioned.get(), "card")->parentWidget();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A caption 24 high at y
    // = 0 has bottom 23, so the card begins at 23 + 1 + 8 = 32.
    EXPECT_EQ(cardOuter->y(), caption->geometry().bottom() + 1 + 8);
    EXPECT_EQ(cardOuter->layout()->contentsMargins().top(), 0);
}

TEST_F(Panels, ClickableSectionsRunTheirTap)
{
    // The tap handler holds a reference to this counter, so the counter is declared before the
    // section and outlives it.
    int taps = 0;
    std::unique_ptr<QWidget> s(Panel::navSection(ctx(), {.name = "Open", .onClick = [&] { ++taps; }}));
    s->resize(300, 80);
    s->show();
    auto* card = part<PanelCard>(s.get(), "card");
    EXPECT_TRUE(card->isTappable());
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    std::unique_ptr<QWidget> still(Panel::navSection(ctx(), {.name = "Static"}));
    // A card reacts to taps only if the section was given a handler.
    EXPECT_FALSE(part<PanelCard>(still.get(), "card")->isTappable());
}

TEST_F(Panels, SemiboldLinesAreTwentyFourHigh)
{
    const TextLook look = Panel::semibold16();
    // A 16 px text at line height 1.5 takes a 24 px line. This is the part of the extra space that
    // goes above the letters, and labels add it as a top margin.
    const int above = look.leadingAbove(1.5);
    // If the share were 0, the height check of the name at the end could not tell a trimmed line
    // from a full one.
    ASSERT_GT(above, 0);
    std::unique_ptr<QWidget> group(Panel::groupTitle("Settings"));
    EXPECT_EQ(group->sizeHint().height(), 24);
    EXPECT_EQ(group->contentsMargins().top(), above);

    std::unique_ptr<QWidget> s(Panel::navSection(ctx(), {.caption = "Account", .name = "Plan", .topMargin = 0}));
    s->resize(400, 200);
    s->show();
    auto* caption = part<QLabel>(s.get(), "caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->height(), 24);
    EXPECT_EQ(part(s.get(), "card")->parentWidget()->y(), 24 + 8);
    // The title's name: the 24 px line less its share above the first line.
    auto* name = part<FadeText>(s.get(), "name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->height(), 24 - above);
}

TEST(FadeTextLine, LongNamesFadeOnOneLine)
{
    // overflows() answers for a text, a look and a width without a widget, so it can be tried on
    // its own.
    const TextLook look = Panel::semibold16();
    EXPECT_TRUE(FadeText::overflows("A rather long name for a narrow panel title", look, 80));
    EXPECT_FALSE(FadeText::overflows("Short", look, 200));
    QImage img(80, 24, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // A run of wide letters puts ink up to the right edge, so a light last column comes from
        // the fade and not from a gap between letters.
        FadeText::paint(p, QRectF(0, 0, 80, 24), "WWWWWWWWWWWWWWWWWWWW", look);
    }
    // Dark at the start, faded to white at the end.
    int darkStart = 255, darkEnd = 255;
    // Takes the darkest red value over all 24 rows of one column near the start and of the last
    // column. That way the test need not know in which row a stroke falls.
    for (int y = 0; y < 24; ++y) {
        darkStart = std::min(darkStart, qRed(img.pixel(4, y)));
        darkEnd = std::min(darkEnd, qRed(img.pixel(79, y)));
    }
    EXPECT_LT(darkStart, 100);
    EXPECT_GT(darkEnd, 200);
}

TEST_F(Panels, GrabsOfPanels)
{
    QWidget page;
    onWhite(page);
    // Copied after onWhite(), so only the Window colour differs from the usual test page.
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::lightGreyFill));
    page.setPalette(pal);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(24, 16, 24, 16);
    column->addWidget(Panel::groupTitle("Settings"));
    // No type is given but there is a text, so this section shows the arrow and a description
    // without indent. The next one names its type and shows the indented form.
    column->addWidget(Panel::navSection(ctx(),
                                        {.icon = "user.svg", .name = "Profile", .text = "Name, bio and picture"}));
    column->addWidget(Panel::navSection(ctx(), {.icon = "phone.svg",
                                                .name = "Calls",
                                                .text = "Who can call you",
                                                .titleType = PanelTitleType::withChevronRight}));
    // The column is 360 - 2 x 24 = 312 px wide, too narrow for this name, so the grab includes the
    // fade.
    column->addWidget(Panel::navSection(ctx(), {.caption = "Account",
                                                .name = "A rather long panel name that fades out at its end"}));
    column->addWidget(Panel::navSection(ctx(), {.child = Panel::lr(new QLabel("Ring volume"), new QLabel("80 %")),
                                                .titleType = PanelTitleType::noTitle}));
    // The stretch takes the height left over, so the sections are not pulled apart to fill the
    // page.
    column->addStretch(1);
    page.resize(360, 480);
    page.show();
    grab(page, "panels");
    grab2x(page, "panels");
}
