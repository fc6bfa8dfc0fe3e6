/*
 * Types, pastes and clicks into the search field and the standard text inputs, and checks both
 * what a field shows and what its callback hears. The two can differ: the search field keeps
 * direction marks on screen but reports the text without them. StyleText::input chooses a one-line
 * or a multi-line editor by the number of lines, and the digit filter and length limit must behave
 * alike in both. Callbacks append to a vector that outlives its field, so tests clear it before
 * counting the calls of a single step.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/KitTextEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/StyleText.h"

#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <vector>

using namespace Tallik::Widgets;

namespace {

// Types text into w key by key, as a keyboard whose keys carry any character.
void type(QWidget* w, const QString& text)
{
    // Walks over UTF-16 units, so a character outside the basic plane would arrive as two separate
    // keys. The events are sent and not posted, so each one is handled before the next is made.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

} // namespace

using SearchField = KitFixture;

TEST(SearchText, BidirectionalControlsAreRemoved)
{
    // Removed are U+200E and U+200F, U+202A to U+202E, and U+2066 to U+2069. The fifth row holds
    // direct neighbours of these ranges, which must survive. One of them, U+200D, joins emoji into
    // a single character.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"abc", "abc"},
        {QString::fromUtf8("\u200Eab\u200Fc"), "abc"},
        {QString::fromUtf8("\u202Aa\u202B\u202C\u202D\u202Eb"), "ab"},
        {QString::fromUtf8("\u2066x\u2067\u2068\u2069"), "x"},
        {QString::fromUtf8("\u2065\u202F\u200D"), QString::fromUtf8("\u2065\u202F\u200D")},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(SearchInput::removeSpecialChars(c.in), c.out);
    }
}

TEST_F(SearchField, TypingSwapsTheSearchIconForTheClearButtonAndBack)
{
    std::vector<QString> heard;
    SearchInput s(ctx(), {.onChanged = [&](const QString& t) { heard.push_back(t); }});
    s.resize(300, 60);
    s.show();
    EXPECT_EQ(s.icon()->asset(), "assets/img/search.svg");
    EXPECT_FALSE(s.icon()->isTappable());

    // The mark between the letters is a key press of its own, so the callback runs three times,
    // though the mark adds nothing to the text it hears.
    type(s.field(), QString::fromUtf8("a\u200Fb"));
    EXPECT_EQ(s.field()->text(), QString::fromUtf8("a\u200Fb")) << "the field shows what was typed";
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), "ab");
    EXPECT_EQ(s.icon()->asset(), "assets/img/close.svg");
    EXPECT_TRUE(s.icon()->isTappable());
    // The icon keeps 10 px from the right edge: x = 300 - 10 - 22 = 268.
    EXPECT_EQ(s.icon()->geometry(), QRect(300 - 10 - 22, 12, 22, 22));

    // Three presses are needed for a text reported as "ab", because the field still holds the
    // invisible mark.
    for (int i = 0; i < 3; ++i) QTest::keyClick(s.field(), Qt::Key_Backspace);
    EXPECT_EQ(heard.back(), "");
    EXPECT_EQ(s.icon()->asset(), "assets/img/search.svg");
}

TEST_F(SearchField, TheClearButtonEmptiesTheFieldAndTellsTheCallback)
{
    std::vector<QString> heard;
    SearchInput s(ctx(), {.onChanged = [&](const QString& t) { heard.push_back(t); }});
    s.resize(300, 60);
    s.show();
    QTest::keyClicks(s.field(), "ann");
    // Drops the calls made while typing, so the comparison below sees only what the click caused.
    heard.clear();
    QTest::mouseClick(s.icon(), Qt::LeftButton);
    EXPECT_EQ(s.field()->text(), "");
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(heard, std::vector<QString>{""}) << "once, with an empty text";
    // No event loop runs in the test, so objects given to deleteLater() would stay. Running those
    // deletions now shows that icon() still answers with a live icon afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.icon()->asset(), "assets/img/search.svg");
}

TEST_F(SearchField, FlagsChooseTheIcon)
{
    // internal hides the search icon and noClear hides the clear button. With internal alone the
    // clear button still appears once there is text; with both set there is never an icon.
    const struct {
        bool noClear;
        bool internal;
        const char* typedIcon;
    } cases[] = {
        {false, false, "assets/img/close.svg"},
        {true, false, "assets/img/search.svg"},
        {true, true, ""},
        {false, true, "assets/img/close.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.noClear) + std::to_string(c.internal));
        SearchInput s(ctx(), {.noClear = c.noClear, .internal = c.internal});
        EXPECT_EQ(s.icon()->asset(), c.internal ? "" : "assets/img/search.svg");
        QTest::keyClicks(s.field(), "x");
        EXPECT_EQ(s.icon()->asset().toStdString(), c.typedIcon);
        // The size holds even where no icon is drawn, so the place at the right end keeps its
        // width.
        EXPECT_EQ(s.icon()->size(), QSize(22, 22));
    }
}

TEST_F(SearchField, HintAndStandardFieldLook)
{
    SearchInput plain(ctx());
    EXPECT_EQ(plain.field()->hint(), "Search");
    EXPECT_EQ(plain.field()->hintFont().weight(), QFont::Thin);
    SearchInput named(ctx(), {.hintText = "Find a country"});
    EXPECT_EQ(named.field()->hint(), "Find a country");
    // A style of the field's text leaves the hint regular 16, thinned.
    std::unique_ptr<KitLineEdit> styled(StyleText::lineInput({.style = StyleText::semibold14()}));
    EXPECT_EQ(styled->font().pixelSize(), 14);
    EXPECT_EQ(styled->hintFont().pixelSize(), 16);
    EXPECT_EQ(styled->hintFont().weight(), QFont::Thin);

    // The first argument chooses between the full outline and a single line underneath. The
    // outline's right padding of 34 px is more than the 10 + 22 = 32 px that the search icon takes
    // up there.
    const QString outline = StyleText::inputStyleSheet(false, false);
    EXPECT_TRUE(outline.contains("border: 1px solid #d7d8db; border-radius: 8px;")) << outline.toStdString();
    EXPECT_TRUE(outline.contains("padding: 16px 34px 16px 16px")) << outline.toStdString();
    const QString underline = StyleText::inputStyleSheet(true, false);
    EXPECT_TRUE(underline.contains("border-bottom: 1px solid #d7d8db")) << underline.toStdString();
}

TEST_F(SearchField, StandardFieldLinesLengthAndDigits)
{
    // The input has no parent here, so the test has to delete it.
    auto* multi = StyleText::input({.maxLength = 5, .maxLines = 4});
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(multi), nullptr) << "more lines take the multi-line editor";
    delete multi;
    // Its hint looks as the one-line field's: regular 16 thinned, grey, whatever the text's style.
    std::unique_ptr<KitTextEdit> hinted(static_cast<KitTextEdit*>(
        StyleText::input({.hintText = "Enter something", .maxLines = 3, .style = StyleText::semibold14()})));
    // The cast above is valid only because maxLines is greater than 1. A one-line input is a
    // different class.
    EXPECT_EQ(hinted->hint(), "Enter something");
    EXPECT_TRUE(hinted->placeholderText().isEmpty()) << "drawn once, by the field";
    EXPECT_EQ(hinted->hintFont().pixelSize(), 16);
    EXPECT_EQ(hinted->hintFont().weight(), QFont::Thin);
    // The alignment holds for the lines of the multi-line form too, and for its hint.
    QWidget centredPage;
    onWhite(centredPage);
    centredPage.resize(320, 110);
    auto* centred = static_cast<KitTextEdit*>(StyleText::input(
        {.hintText = "Centred hint", .maxLines = 2, .textAlign = Qt::AlignHCenter}, &centredPage));
    centred->setGeometry(8, 8, 304, 94);
    // The option may also carry vertical flags, so only the horizontal part is compared.
    EXPECT_EQ(centred->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    centredPage.show();
    grab(centredPage, "standard_input_centred_hint");
    QTest::keyClicks(centred, "ab");
    // Checked again after typing, since an edit must not put the lines back to the left.
    EXPECT_EQ(centred->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    grab(centredPage, "standard_input_centred_text");

    std::vector<QString> heard;
    auto* digits = StyleText::lineInput({.maxLength = 4, .numbersOnly = true, .onChanged = [&](const QString& t) {
                                             heard.push_back(t);
                                         }});
    QTest::keyClicks(digits, "1a2b345");
    // The letters are filtered out and do not count towards the limit: 1, 2, 3 and 4 fill the four
    // places, and 5 is refused.
    EXPECT_EQ(digits->text(), "1234");
    EXPECT_FALSE(heard.empty());
    // A pasted text keeps its digits: the filter drops the rest instead of refusing it all.
    digits->clear();
    digits->insert("1-23");
    EXPECT_EQ(digits->text(), "123");
    // The cursor follows the three digits that were kept, not the four characters that were
    // inserted.
    EXPECT_EQ(digits->cursorPosition(), 3);
    digits->setCursorPosition(1);
    // The field holds three of its four characters, so it is the filter that drops this letter and
    // not the limit.
    digits->insert("x");
    EXPECT_EQ(digits->text(), "123");
    EXPECT_EQ(digits->cursorPosition(), 1) << "the cursor stays where the dropped text went";
    digits->resize(200, 56);
    grab(*digits, "digits_field_pasted");
    delete digits;

    // The next field reports to the same vector. Texts of four digits left from the first one
    // would break its limit of 3.
    heard.clear();
    auto* area = qobject_cast<QPlainTextEdit*>(
        StyleText::input({.maxLength = 3, .maxLines = 2, .numbersOnly = true, .onChanged = [&](const QString& t) {
                              heard.push_back(t);
                          }}));
    ASSERT_NE(area, nullptr);
    QTest::keyClicks(area, "9x876");
    // x is filtered out, 9, 8 and 7 fill the field, and 6 is over the limit.
    EXPECT_EQ(area->toPlainText(), "987");
    EXPECT_EQ(heard.back(), "987");
    for (const auto& h : heard) EXPECT_LE(h.size(), 3) << "the callback never hears what the field refused";
    delete area;
}

TEST_F(SearchField, TheLengthLimitCountsCharactersNotTextUnits)
{
    const QString thumb = QString::fromUtf8("\U0001F44D");                                    // 2 UTF-16 units
    // Three emoji of two units each and two joiners make 8 units that count as one.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
    std::vector<QString> heard;
    std::unique_ptr<KitLineEdit> line(
        StyleText::lineInput({.maxLength = 3, .onChanged = [&](const QString& t) { heard.push_back(t); }}));
    line->insert(thumb + thumb + thumb + thumb);
    // Four emoji are inserted and the last is dropped. The three that stay are 6 UTF-16 units
    // long, so a limit on units would have cut the second one in half.
    EXPECT_EQ(line->text(), thumb + thumb + thumb) << "three emoji fit a limit of 3";
    line->resize(200, 56);
    grab(*line, "length_limit_three_emoji");
    line->clear();
    line->insert("a" + family + "b");
    // 1 + 8 + 1 = 10 units, but three characters, so nothing is cut.
    EXPECT_EQ(line->text(), "a" + family + "b");
    // A full field refuses what is typed, wherever the cursor stands.
    line->setCursorPosition(1);
    // The cursor stands between the "a" and the emoji. The new letter must be refused there, not
    // let in at the cost of the last character.
    QTest::keyClicks(line.get(), "x");
    EXPECT_EQ(line->text(), "a" + family + "b");
    EXPECT_EQ(line->cursorPosition(), 1);
    // A paste keeps what fits of it and the text after the cursor.
    line->setText("ab");
    line->setCursorPosition(1);
    // Two of three places are taken, so only "x" fits. "b" stays behind it and the cursor stops
    // after the accepted letter, at 2.
    line->insert("xyz");
    EXPECT_EQ(line->text(), "axb");
    EXPECT_EQ(line->cursorPosition(), 2);
    // Measured with count() and not with size(), since a text of three characters here can be 10
    // units long.
    for (const auto& h : heard) EXPECT_LE(Tallik::Widgets::CharacterLimit::count(h), 3) << h.toStdString();

    std::unique_ptr<QWidget> multi(StyleText::input({.maxLength = 2, .maxLines = 3}));
    auto* area = qobject_cast<QPlainTextEdit*>(multi.get());
    ASSERT_NE(area, nullptr);
    // Text set by the program is limited as well. The cut falls between whole characters, so the
    // family emoji stays in one piece.
    area->setPlainText(thumb + family + thumb);
    EXPECT_EQ(area->toPlainText(), thumb + family);
}

TEST_F(SearchField, GrabsOfTheSearchField)
{
    QWidget page;
    onWhite(page);
    page.resize(320, 150);
    auto* empty = new SearchInput(ctx(), {}, &page);
    empty->setGeometry(8, 8, 304, 56);
    auto* typed = new SearchInput(ctx(), {}, &page);
    typed->setGeometry(8, 80, 304, 56);
    page.show();
    QTest::keyClicks(typed->field(), "Ann");
    // Carries out pending deletions before the picture is taken, so no discarded widget can show
    // in it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grab(page, "search_input");
    QWidget lines;
    onWhite(lines);
    lines.resize(320, 130);
    QWidget* area = StyleText::input({.hintText = "Enter something", .maxLines = 3}, &lines);
    // Keeps the height that the input chose for its three lines and sets only the position and
    // width.
    area->setGeometry(8, 8, 304, area->height());
    lines.show();
    grab(lines, "standard_input_lines");
    grab2x(page, "search_input");
}
