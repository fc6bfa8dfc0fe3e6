/*
 * Checks that text really is drawn with the bundled font faces and not with some substitute of the
 * system. Kit names are resolved to a face, then to a QFont, and QFontInfo reports what Qt picked
 * in the end. Width comparisons and glyph runs confirm the result from the drawing side, including
 * the fallback for emoji and Chinese text.
 */
#include "AssetFixture.h"
#include "Tallik/Style/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

using Tallik::Style::Fonts;

namespace {

using FontsTest = AssetFixture;

} // namespace

TEST_F(FontsTest, TheThreeKitFamiliesAreTheBundledFaces)
{
    ASSERT_TRUE(store().fontsRegistered());
    EXPECT_TRUE(Fonts::registerOnce("/nowhere")); // once per process: the first result stays
    EXPECT_TRUE(QFontDatabase::families().contains(Fonts::family));
    struct Case {
        const char* family;
        Fonts::Face face;
        int weight;
    } cases[] = {
        {"source-sans-pro-regular", Fonts::Face::Regular, 400},
        {"source-sans-pro-semibold", Fonts::Face::Semibold, 600},
        {"source-sans-pro-bold", Fonts::Face::Bold, 700},
        {"regular", Fonts::Face::Regular, 400},
        {"semibold", Fonts::Face::Semibold, 600},
        {"bold", Fonts::Face::Bold, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // The face found by name is asserted first, because the rest of the row relies on it.
        ASSERT_EQ(Fonts::faceOf(c.family), c.face);
        const QFont font = Fonts::font(c.family, 14);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), Fonts::family);
        EXPECT_EQ(info.weight(), c.weight);
        EXPECT_EQ(info.pixelSize(), 14);
        // The kit's name works as a family name too.
        QFont byName(c.family);
        // The kit's name selects the family here; the weight is set separately.
        byName.setWeight(Fonts::weightOf(c.face));
        byName.setPixelSize(20);
        EXPECT_EQ(QFontInfo(byName).family(), Fonts::family);
        EXPECT_EQ(QFontInfo(byName).weight(), c.weight);
    }
    // The real family name is not a kit name and has no face, and an unknown name still gives a
    // usable font at weight 400.
    EXPECT_EQ(Fonts::faceOf("Source Sans Pro"), std::nullopt);
    EXPECT_EQ(QFontInfo(Fonts::font("unknown", 16)).weight(), 400);
    EXPECT_EQ(Fonts::kitFamily(Fonts::Face::Semibold), "source-sans-pro-semibold");
}

TEST_F(FontsTest, FacesDifferInWidth)
{
    const QString text = "Welcome to the kit";
    const int regular = QFontMetrics(Fonts::font(Fonts::Face::Regular, 16)).horizontalAdvance(text);
    const int semibold = QFontMetrics(Fonts::font(Fonts::Face::Semibold, 16)).horizontalAdvance(text);
    const int bold = QFontMetrics(Fonts::font(Fonts::Face::Bold, 16)).horizontalAdvance(text);
    // If one face were missing and another stood in for it, two widths would be equal, so the
    // comparisons are strict.
    EXPECT_LT(regular, semibold);
    EXPECT_LT(semibold, bold);
}

TEST_F(FontsTest, EmojiAndCJKTextIsDrawnByTheFallbackFaces)
{
    ASSERT_TRUE(store().fontsRegistered());
    const QStringList fallbacks = Fonts::fallbackFamilies();
    struct Case {
        const char* text;
        // Compared as a prefix, so a regional family such as "Noto Sans CJK JP" matches too.
        const char* family;
    } cases[] = {{"\xF0\x9F\x98\x80", "Noto Color Emoji"},
                 {"\xE4\xBD\xA0\xE5\xA5\xBD", "Noto Sans CJK"},
                 {"Hello", "Source Sans Pro"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTextLayout layout(QString::fromUtf8(c.text), Fonts::font(Fonts::Face::Regular, 16));
        // Glyph runs exist only after a line has been laid out between begin and end.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        // Text that needs several fonts is split into several runs, so each must come from the
        // expected family.
        for (const QGlyphRun& run : runs) {
            EXPECT_TRUE(run.rawFont().familyName().startsWith(c.family)) << run.rawFont().familyName().toStdString();
            for (quint32 index : run.glyphIndexes()) EXPECT_NE(index, 0u); // glyph 0 is the missing-glyph box
        }
    }
}
