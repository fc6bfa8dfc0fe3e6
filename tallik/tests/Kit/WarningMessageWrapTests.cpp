/*
 * Checks where the warning dialog's message and subtitle break into lines, that no text is lost
 * and that the lines fit the card. The dialog is shown through the overlay, a turn is run, and the
 * labels are found by object name, so each table case removes its dialog before the next one
 * opens. One test leaves the dialog out and drives a LinesLabel directly. Text is measured with
 * the label's own font.
 */
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "KitFixture.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QRegularExpression>

using namespace Tallik::Widgets;

namespace {

// 350 less 24 on both sides leaves 302 px for a line of text.
constexpr int kTextWidth = 350 - 2 * 24;
const QChar kEllipsis(0x2026);

// Wrapping replaces the blank or newline at a break, so texts are compared with their white space
// removed; a lost letter or an added ellipsis still shows.
QString withoutSpace(QString s)
{
    return s.remove(QRegularExpression("\\s"));
}

class WarningMessageWrap : public Kit::KitFixture {
protected:
    // The dialog is looked up by its object name once a turn has run, so one left over from an
    // earlier call could be found in its place. The subtitle is left empty here.
    TallikWarningDialog* showWarning(const QString& message)
    {
        TallikWarningDialog::show(ctx(), message, "Invalid number", {"Enter new number", nullptr, {}});
        turn();
        return childOf<TallikWarningDialog>(root(), "warningDialog");
    }
    LinesLabel* message(TallikWarningDialog* d) { return childOf<LinesLabel>(d, "warningMessage"); }
};

TEST_F(WarningMessageWrap, LongMessagesBreakAtWordsWithinTheCardAndLoseNothing)
{
    // One word with no blank to break at: it has to be split inside, into two lines, and neither
    // cut nor run past the card.
    const QString word40(40, 'W');
    struct Case {
        const char* what;
        QString text;
        int lines;
    } cases[] = {
        {"short", "Something went wrong", 1},
        {"one long line", "Please enter a valid mobile phone number. Landline and VoIP numbers may not be used.", 2},
        {"line breaks kept", "The number seems to be invalid,\nplease check the number and try again.", 2},
        {"a word wider than the card", word40, 2},
        {"two long lines",
         "We received too many requests from your location, so this one was not sent.\n"
         "Please wait a few minutes and then try again from the same device.",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = showWarning(c.text);
        ASSERT_NE(d, nullptr);
        LinesLabel* label = message(d);
        const QStringList lines = label->shownLines();
        EXPECT_EQ(lines.size(), c.lines) << lines.join('|').toStdString();
        EXPECT_EQ(withoutSpace(lines.join("")), withoutSpace(c.text)) << "no text lost, no ellipsis";
        const QFontMetrics fm(label->font());
        for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), kTextWidth) << line.toStdString();
        // The card grows with the lines: the message gets their height and the button stays inside.
        EXPECT_EQ(label->width(), kTextWidth);
        EXPECT_EQ(label->height(), c.lines * fm.height());
        // The button's place is mapped into the dialog's coordinates, as is the label's lower edge
        // below, so the two compare whatever widgets lie between.
        const QRect button(d->actionButton()->mapTo(d, QPoint(0, 0)), d->actionButton()->size());
        EXPECT_GE(button.top(), label->mapTo(d, QPoint(0, label->height())).y() + 24);
        EXPECT_LE(button.bottom(), d->height() - 24);
        OverlayLayer::removeWidget(ctx(), d);
        turn();
    }
}

TEST_F(WarningMessageWrap, TheMessageStopsAtTenLines)
{
    // Numbered words differ from one another, so a skipped or repeated one breaks the prefix check
    // below. That check also rules out an ellipsis on the tenth line, as the source text has none.
    QStringList words;
    for (int i = 0; i < 120; ++i) words << QString("word%1").arg(i);
    auto* d = showWarning(words.join(' '));
    const QStringList lines = message(d)->shownLines();
    EXPECT_EQ(lines.size(), 10);
    EXPECT_TRUE(words.join(' ').startsWith(lines.join(' ')));
    UiSupport::UiFixture::grab(*d, "warning_long_message_cut");
}

TEST_F(WarningMessageWrap, LabelsWithoutAWrapWidthStillEndTooWideLinesWithAnEllipsis)
{
    const QString text = "Please enter a valid mobile phone number. Landline and VoIP numbers may not be used.";
    struct Case {
        int wrapWidth;
        int lines;
        bool ellipsis;
    } cases[] = {{0, 1, true}, {kTextWidth, 2, false}};
    for (const Case& c : cases) {
        LinesLabel label(text, KitFont::regular(14), Qt::black, 10, Qt::AlignHCenter);
        label.setWrapWidth(c.wrapWidth);
        // The height hint depends on the wrap width, so that is set first. Both cases get the same
        // 302 px: with wrap width 0 the text is one line and cut, with 302 it is two lines and
        // whole.
        label.resize(kTextWidth, label.sizeHint().height());
        const QStringList lines = label.shownLines();
        EXPECT_EQ(lines.size(), c.lines) << c.wrapWidth;
        EXPECT_EQ(lines.last().endsWith(kEllipsis), c.ellipsis) << c.wrapWidth;
        EXPECT_EQ(label.sizeHint().height(), c.lines * QFontMetrics(label.font()).height());
    }
}

TEST_F(WarningMessageWrap, ALongSubtitleBreaksAtWordsWithinTheCardAndLosesNothing)
{
    struct Case {
        const char* what;
        QString subTitle;
        int lines;
    } cases[] = {
        {"short", "Saving", 1},
        {"the caller's long title",
         "Failed to save the greeting of your voicemail for calls outside the working hours", 2},
        {"three lines",
         "Failed to save the greeting of your voicemail for calls outside the working hours of the company "
         "and its departments",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // showWarning() passes an empty subtitle, so the dialog is opened directly with the
        // subtitle as the last option.
        TallikWarningDialog::show(ctx(), "Something went wrong", "Error", {"OK", nullptr, c.subTitle});
        turn();
        auto* d = childOf<TallikWarningDialog>(root(), "warningDialog");
        ASSERT_NE(d, nullptr);
        auto* sub = childOf<LinesLabel>(d, "warningSubTitle");
        ASSERT_NE(sub, nullptr);
        const QStringList lines = sub->shownLines();
        EXPECT_EQ(lines.size(), c.lines) << lines.join('|').toStdString();
        EXPECT_EQ(withoutSpace(lines.join("")), withoutSpace(c.subTitle)) << "no text lost, no ellipsis";
        const QFontMetrics fm(sub->font());
        for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), kTextWidth) << line.toStdString();
        EXPECT_EQ(sub->height(), c.lines * fm.height());
        if (c.lines == 3) UiSupport::UiFixture::grab(*d, "warning_wrapped_subtitle");
        OverlayLayer::removeWidget(ctx(), d);
        turn();
    }
}

TEST_F(WarningMessageWrap, GrabsOfTheInvalidNumberWarning)
{
    auto* d = showWarning("Please enter a valid mobile phone number. Landline and VoIP numbers may not be used.");
    ASSERT_NE(d, nullptr);
    UiSupport::UiFixture::grab(*d, "warning_wrapped_message");
    // The 2x picture can share the name, as its file gets an @2x suffix.
    UiSupport::UiFixture::grab2x(*d, "warning_wrapped_message", QColor(0xF3, 0xF4, 0xF6));
}

} // namespace
