/*
 * Checks the one-line label in its plain and expanded forms: font, colour, size rules, the fade of
 * a text that is too long, and the share of room taken in a layout. The look is read from the
 * label's own values where possible; the fade is measured on the pixels of a grabbed picture.
 */
#include "FormsFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/OverflowText.h"
#include "Tallik/Widgets/Text/StyleText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

using namespace Tallik::Widgets;

namespace {

class StyleTextTest : public FormsFixture {};

// Rows of the image that hold ink darker than white.
std::pair<int, int> inkRows(const QImage& image)
{
    // The rows returned are inclusive. The start values lie outside the image, so one without ink,
    // say 20 rows high, gives 20 and -1.
    int top = image.height(), bottom = -1;
    // A fully transparent pixel often has black as its colour, so the alpha is tested too, or
    // empty places would count as ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 250) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST_F(StyleTextTest, OverflowIsOneSemibold14DarkLine20High)
{
    // The label is made without a parent, so the test has to delete it itself.
    std::unique_ptr<OverflowText> t(StyleText::overflow("Voicemail greeting"));
    EXPECT_EQ(t->text(), "Voicemail greeting");
    EXPECT_EQ(t->look().pixelSize, 14);
    EXPECT_EQ(t->look().weight, QFont::DemiBold);
    EXPECT_EQ(t->look().color, KitColors::darkText);
    EXPECT_EQ(t->sizeHint().height(), 20);
    EXPECT_EQ(t->minimumSizeHint(), QSize(0, 20)) << "it may shrink to nothing, never wrap";
    EXPECT_EQ(t->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_FALSE(t->expanding());
}

TEST_F(StyleTextTest, ATextLongerThanItsPlaceShowsOneLineThatFadesOut)
{
    QWidget host;
    onWhite(host);
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(0, 0, 0, 0);
    OverflowText* t = StyleText::overflow("A very long name of a voice menu that does not fit here");
    row->addWidget(t);
    host.resize(120, 40);
    host.show();
    // The host is 40 high, but the label keeps its fixed 20 and takes the full width of 120.
    EXPECT_EQ(t->size(), QSize(120, 20));
    const QImage image = t->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto [top, bottom] = inkRows(image);
    EXPECT_GE(top, 0);
    EXPECT_LT(bottom, 20);
    EXPECT_LT(bottom - top, 16) << "one line";
    // Full colour at the start, fading to almost nothing at the end.
    auto darkest = [&](int x0, int x1) {
        // Starts at white and keeps the lowest grey found, so a lower result means darker ink.
        int g = 255;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 20; ++y) g = std::min(g, qGray(image.pixel(x, y)));
        return g;
    };
    EXPECT_LT(darkest(0, 30), 90);
    // Only the last four columns, 116 to 119, are looked at, where the fade is nearly complete.
    EXPECT_GT(darkest(116, 120), 200);
}

TEST_F(StyleTextTest, TheExpandedFormTakesTheRoomLeftInItsRowOrColumn)
{
    // The same factory has to stretch along either direction, so both run through one body.
    for (const bool column : {false, true}) {
        SCOPED_TRACE(column ? "column" : "row");
        QWidget host;
        QBoxLayout* box = column ? static_cast<QBoxLayout*>(new QVBoxLayout(&host))
                                 : static_cast<QBoxLayout*>(new QHBoxLayout(&host));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* fixed = new QWidget;
        fixed->setFixedSize(50, 50);
        box->addWidget(fixed);
        // Nested one level, as rows within cards are.
        auto* inner = column ? static_cast<QBoxLayout*>(new QVBoxLayout) : static_cast<QBoxLayout*>(new QHBoxLayout);
        box->addLayout(inner);
        OverflowText* expanded = StyleText::expandedOverflow("Sales");
        OverflowText* plain = StyleText::overflow("Support");
        inner->addWidget(expanded);
        inner->addWidget(plain);
        host.resize(300, 300);
        host.show();
        EXPECT_TRUE(expanded->expanding());
        if (column) {
            EXPECT_EQ(plain->height(), 20);
            // The fixed block and the plain label take 50 and 20 of the 300; with no spacing in
            // the inner layout, 230 remain.
            EXPECT_EQ(expanded->height(), 300 - 50 - 20 - inner->spacing());
        } else {
            // The plain label keeps the width of its text, so all the spare room goes to the
            // expanded one.
            EXPECT_EQ(plain->width(), plain->sizeHint().width());
            EXPECT_EQ(expanded->width(), 300 - 50 - plain->width() - inner->spacing());
            EXPECT_EQ(expanded->height(), 20);
        }
    }
}

} // namespace
