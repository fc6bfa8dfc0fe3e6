#include "Tallik/Widgets/Text/LinesLabel.h"
#include "KitFixture.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QFontMetrics>

using namespace Tallik::Widgets;

namespace {

const QChar kEllipsis(0x2026);

// Words of four equal letters, and a width that holds two of them with their blank and a little
// room, but not three: each line breaks after its second word.
class LinesLabelTest : public Kit::KitFixture {
protected:
    QFont font = KitFont::regular(14);
    QFontMetrics fm{font};
    int twoWords() const { return fm.horizontalAdvance("wwww wwww") + 4; }
};

} // namespace

TEST_F(LinesLabelTest, ElidedLinesBreakAtWordsAndEndTheLastShownLineWithTheRest)
{
    const int w = twoWords();
    const struct {
        const char* what;
        QString text;
        int maxLines;
        QStringList lines; // "…" at the end of a line stands for the elided rest
        bool cut;
    } cases[] = {
        {"fits", "wwww", 2, {"wwww"}, false},
        {"two lines", "wwww wwww wwww wwww", 2, {"wwww wwww", "wwww wwww"}, false},
        {"breaks kept", "wwww\nwwww", 3, {"wwww", "wwww"}, false},
        {"an empty line kept", "wwww\n\nwwww", 3, {"wwww", "", "wwww"}, false},
        {"the rest runs on past a break", "wwww wwww wwww\nwwww wwww", 2, {"wwww wwww", "wwww …"}, true},
        {"one line of many", "wwww wwww wwww wwww wwww", 1, {"wwww …"}, true},
        {"a break at the end", "wwww\n", 3, {"wwww", ""}, false},
        {"a break at the start", "\nwwww", 3, {"", "wwww"}, false},
        {"blanks at a break", "wwww   \nwwww", 3, {"wwww", "wwww"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool cut = !c.cut;
        const QStringList lines = LinesLabel::elidedLines(c.text, font, w, c.maxLines, &cut);
        EXPECT_EQ(cut, c.cut);
        ASSERT_EQ(lines.size(), c.lines.size()) << lines.join('|').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& expected = c.lines[i];
            if (expected.endsWith(kEllipsis)) {
                // The rest of the text from this line on, on one line, elided to the width.
                EXPECT_TRUE(lines[i].endsWith(kEllipsis)) << lines[i].toStdString();
                EXPECT_TRUE(lines[i].startsWith(expected.chopped(1).trimmed())) << lines[i].toStdString();
                EXPECT_LE(fm.horizontalAdvance(lines[i]), w);
            } else {
                EXPECT_EQ(lines[i], expected);
            }
        }
    }
    // A word wider than the width breaks inside it; the rest of the text follows in the ellipsis.
    const QStringList word = LinesLabel::elidedLines(QString(30, 'w'), font, w, 5);
    EXPECT_GT(word.size(), 1);
    EXPECT_EQ(word.join(""), QString(30, 'w'));
}

TEST_F(LinesLabelTest, AWrapWidthBreaksLinesAndDropsWhatIsPastTheLastLine)
{
    const int w = twoWords();
    const struct {
        const char* what;
        QString text;
        int maxLines;
        QStringList lines;
    } cases[] = {
        {"two lines", "wwww wwww wwww wwww", 3, {"wwww wwww", "wwww wwww"}},
        {"cut without a mark", "wwww wwww wwww wwww wwww wwww wwww", 3, {"wwww wwww", "wwww wwww", "wwww wwww"}},
        {"an empty line kept", "wwww\n\nwwww", 3, {"wwww", "", "wwww"}},
        {"lines past the most dropped first", "wwww\nwwww\nwwww", 2, {"wwww", "wwww"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinesLabel label(c.text, font, Qt::black, c.maxLines, Qt::AlignLeft);
        label.setWrapWidth(w);
        label.resize(w, 100);
    label.show(); // a hidden widget hears of its size when shown
        EXPECT_EQ(label.shownLines(), c.lines);
        EXPECT_EQ(label.sizeHint().height(), int(c.lines.size()) * fm.height());
    }
}

TEST_F(LinesLabelTest, WrappingToItsWidthCarriesTheRestIntoTheLastLine)
{
    const int w = twoWords();
    LinesLabel label("wwww wwww wwww wwww wwww wwww", font, Qt::black, 2, Qt::AlignLeft);
    label.setWrapToWidth(true);
    label.resize(w, 100);
    label.show(); // a hidden widget hears of its size when shown
    EXPECT_EQ(label.wrapWidth(), w);
    const QStringList lines = label.shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "wwww wwww");
    EXPECT_EQ(lines[1], fm.elidedText("wwww wwww wwww wwww", Qt::ElideRight, w));
    EXPECT_TRUE(lines[1].endsWith(kEllipsis));
    // The rest is that of its own line: a later line is not carried, nor one past the most.
    LinesLabel broken("wwww\nwwww wwww wwww\nwwww", font, Qt::black, 2, Qt::AlignLeft);
    broken.setWrapToWidth(true);
    broken.resize(w, 100);
    broken.show(); // a hidden widget hears of its size when shown
    EXPECT_EQ(broken.shownLines(), (QStringList{"wwww", fm.elidedText("wwww wwww wwww", Qt::ElideRight, w)}));
    // Text that fits is left whole.
    LinesLabel fits("wwww wwww", font, Qt::black, 2, Qt::AlignLeft);
    fits.setWrapToWidth(true);
    fits.resize(w, 100);
    fits.show(); // a hidden widget hears of its size when shown
    EXPECT_EQ(fits.shownLines(), QStringList{"wwww wwww"});
}
