/*
 * Tests a text paragraph on its own, without a history view: its layout, overflow and fading, link
 * regions, selection and registration. A ChatText or ChatReachText describes the text, and
 * place(), make() or createRenderObject() turns it into a paragraph that can be measured, hit or
 * rendered to an image. Expected sizes are computed from the font's own metrics, so they hold for
 * whichever font the tests run with. Paragraphs enter the shared registry when they are made and
 * leave it when destroyed, so how long the test's pointers live matters.
 */
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatParagraphLink.h"
#include "Tallik/Chat/History/ChatReachText.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/History/ChatTextRegistry.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"

#include "ChatTextFixture.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace Tallik::Chat::History;
using Tallik::Chat::Elements::PointerDispatcher;
namespace KitColors = Tallik::Widgets::KitColors;

namespace {

class ChatParagraphTest : public ChatTextTests::ChatTextFixture {
protected:
    // Counts the pixels whose red, green and blue each differ from colour by at most tolerance;
    // alpha is ignored. With tolerance 0 the match is exact.
    static int countColour(const QImage& img, QRgb colour, int tolerance = 0)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                    std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                    std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                    ++n;
            }
        return n;
    }
};

TEST_F(ChatParagraphTest, AFixedHeightTextHasLinesOfTheFontSizeOtherwiseTheFontsOwn)
{
    // The last argument fixes the line height to the font size: 2 lines of 16 make 32.
    auto fixed = place(ChatText::text("one\ntwo", style(16), true), 300, nullptr);
    EXPECT_EQ(fixed->shownLines(), 2);
    EXPECT_EQ(fixed->size().height(), 32);
    auto own = place(ChatText::text("one\ntwo", style(16)), 300, nullptr);
    // The sum of both lines is rounded up once, not each line by itself.
    EXPECT_EQ(own->size().height(), std::ceil(2 * QFontMetricsF(style(16).font).height()));
    EXPECT_GT(own->size().height(), 32);
}

TEST_F(ChatParagraphTest, SoftWrapBreaksAtWordsAndTheSizeShrinksToTheText)
{
    auto p = make("alpha beta gamma delta", 90);
    EXPECT_GT(p->shownLines(), 1);
    EXPECT_LE(p->size().width(), 90);
    // Checked line by line, because the paragraph's own width could hide a line that sticks out.
    for (const auto& line : p->lineMetrics()) EXPECT_LE(line.width, 90);
    // The 300 is an upper limit: the paragraph becomes as wide as its text.
    auto shortText = make("hi", 300);
    EXPECT_LT(shortText->size().width(), 30);
    EXPECT_FALSE(shortText->clips());
}

struct OverflowCase {
    const char* name;
    ChatTextOverflow overflow;
    bool softWrap;
    // 0 sets no limit on the lines.
    int maxLines;
    // Whether the paragraph cuts off what lies outside its size.
    bool clips;
    bool fadeAcross; // the fade runs across the width (else down the height)
    // When false, fadeAcross has no meaning and the fade line must be null.
    bool fades;
    bool elided;
};

// By name: the default printer reads the padding bytes too.
void PrintTo(const OverflowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParagraphOverflow : public ChatParagraphTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ParagraphOverflow, ClipsFadesOrElidesWhatDoesNotFit)
{
    const OverflowCase& c = GetParam();
    // The first line is too wide for 120 pixels, and the line breaks give further lines for a
    // limit of 2 to cut.
    auto t = ChatText::text("a fairly long line of text that cannot fit\nsecond line\nthird line", style());
    t.overflow = c.overflow;
    t.softWrap = c.softWrap;
    t.maxLines = c.maxLines;
    auto p = place(t, 120, nullptr);
    EXPECT_LE(p->size().width(), 120) << c.name;
    EXPECT_EQ(p->clips(), c.clips) << c.name;
    EXPECT_EQ(!p->fadeLine().isNull(), c.fades) << c.name;
    EXPECT_EQ(p->elided(), c.elided) << c.name;
    if (c.fades) {
        // A fade across takes the width of one ellipsis: if that is 12 and the paragraph is 120
        // wide, it runs from 108 to 120. A fade down takes the lower half of the last line's
        // height.
        const double ellipsis = QFontMetricsF(style().font).horizontalAdvance(QChar(0x2026));
        const QLineF expected = c.fadeAcross ? QLineF(p->size().width() - ellipsis, 0, p->size().width(), 0)
                                             : QLineF(0, p->size().height() - QFontMetricsF(style().font).height() / 2,
                                                      0, p->size().height());
        EXPECT_EQ(p->fadeLine(), expected) << c.name;
    }
}

// Overflow handling must depend on text that really does not fit. The last case asks for a fade,
// but wrapping with no line limit leaves nothing over, so it neither clips nor fades. The visible
// case overflows yet clips nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphOverflow,
    ::testing::Values(
        OverflowCase{"clip one line", ChatTextOverflow::clip, false, 0, true, false, false, false},
        OverflowCase{"visible", ChatTextOverflow::visible, false, 0, false, false, false, false},
        OverflowCase{"fade across", ChatTextOverflow::fade, false, 0, true, true, true, false},
        OverflowCase{"fade down", ChatTextOverflow::fade, true, 2, true, false, true, false},
        OverflowCase{"ellipsis without wrap", ChatTextOverflow::ellipsis, false, 0, true, false, false, true},
        OverflowCase{"ellipsis at max lines", ChatTextOverflow::ellipsis, true, 2, true, false, false, true},
        OverflowCase{"wrapped fits", ChatTextOverflow::fade, true, 0, false, false, false, false}));

TEST_F(ChatParagraphTest, AFadingEndFadesIntoTheColourBeneath)
{
    const QRgb bubble = KitColors::lightAccent;
    auto t = ChatText::text(QString(60, QChar('W')), style());
    t.softWrap = false;
    t.overflow = ChatTextOverflow::fade;
    auto p = place(t, 150, nullptr);
    const QImage img = render(*p, QColor::fromRgba(bubble));
    // The fade ends at the right edge, so this column is where the text is weakest.
    const int lastColumn = img.width() - 1;
    // Ink at full strength would be far darker than the bubble; the last column keeps a few percent.
    EXPECT_EQ(countColour(img.copy(lastColumn, 0, 1, img.height()), bubble, 12), img.height())
        << "the right edge is bubble";
    int inked = 0;
    // Column 5 is far from the fade, so a pixel that differs from the bubble there is ink.
    for (int y = 0; y < img.height(); ++y) inked += img.pixel(5, y) != bubble;
    EXPECT_GT(inked, 0) << "the start is not faded";
}

TEST_F(ChatParagraphTest, AFadingEndTurnsTheTextTransparentOverAnyGround)
{
    // A ground of two colours under one faded line: the end shows each colour as it is.
    auto t = ChatText::text(QString(60, QChar('W')), style());
    t.softWrap = false;
    t.overflow = ChatTextOverflow::fade;
    auto p = place(t, 150, nullptr);
    // The same paragraph is drawn on three grounds. A fade that painted one fixed colour over the
    // text could match one of them at best.
    for (QRgb ground : {KitColors::lightAccent, KitColors::green, KitColors::white}) {
        const QImage img = render(*p, QColor::fromRgba(ground));
        const int lastColumn = img.width() - 1;
        EXPECT_EQ(countColour(img.copy(lastColumn, 0, 1, img.height()), ground, 12), img.height())
            << "the right edge shows the ground " << std::hex << ground;
        int inked = 0;
        for (int y = 0; y < img.height(); ++y) inked += img.pixel(5, y) != ground;
        EXPECT_GT(inked, 0) << "the start is not faded";
    }
}

struct HeightBehaviorCase {
    const char* name;
    // No value must act like both flags set, as the first two cases below show.
    std::optional<TextHeightBehavior> behavior;
    bool firstAscent; // the first line keeps the style's extra height above it
    bool lastDescent; // the last line keeps it below
};

// By name: the default printer reads the padding bytes too.
void PrintTo(const HeightBehaviorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParagraphHeightBehavior : public ChatParagraphTest, public ::testing::WithParamInterface<HeightBehaviorCase> {};

// The extra height is split evenly above and below the font's own line, and the flags drop the
// part above the first line or below the last. With a font height of 19 the extra is (48 - 19) / 2
// = 14.5, so without the first ascent the lines are 33.5 and 48 high, 81.5 together.
TEST_P(ParagraphHeightBehavior, TheLineHeightAppliesToTheFirstAscentAndLastDescentAsAsked)
{
    const HeightBehaviorCase& c = GetParam();
    ChatTextStyle tall = style(16);
    tall.height = 3; // 48 px lines
    const double font = QFontMetricsF(tall.font).height();
    const double extra = (48 - font) / 2;
    auto p = place(ChatText::text("one\ntwo", tall, false, c.behavior), 300, nullptr);
    ASSERT_EQ(p->shownLines(), 2);
    const auto lines = p->lineMetrics();
    EXPECT_NEAR(lines[0].top, 0, 0.5) << c.name;
    EXPECT_NEAR(lines[0].height, 48 - (c.firstAscent ? 0 : extra), 0.5) << c.name;
    EXPECT_NEAR(lines[1].height, 48 - (c.lastDescent ? 0 : extra), 0.5) << c.name;
    const double height = 96 - (c.firstAscent ? 0 : extra) - (c.lastDescent ? 0 : extra);
    // Twice the tolerance of a single line, since both lines may be off by rounding.
    EXPECT_NEAR(p->size().height(), height, 1.0) << c.name;
    // (QTextLine rounds the font's line height: within half a pixel.)
    // The first line's ink starts at the top exactly when the first ascent keeps the font's own.
    const double inkTop = lines[0].baseline - QFontMetricsF(tall.font).ascent();
    EXPECT_NEAR(inkTop, c.firstAscent ? extra : 0, 0.5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphHeightBehavior,
    ::testing::Values(HeightBehaviorCase{"none", std::nullopt, true, true},
                      HeightBehaviorCase{"both", TextHeightBehavior{true, true}, true, true},
                      HeightBehaviorCase{"no first ascent", TextHeightBehavior{false, true}, false, true},
                      HeightBehaviorCase{"no last descent", TextHeightBehavior{true, false}, true, false},
                      HeightBehaviorCase{"neither", TextHeightBehavior{false, false}, false, false}));

TEST_F(ChatParagraphTest, TheHeightBehaviourStaysTheOneTheParagraphWasMadeWith)
{
    ChatTextStyle tall = style(16);
    tall.height = 3;
    auto made = ChatText::text("one", tall, false, TextHeightBehavior{false, false});
    auto p = place(made, 300, nullptr);
    const double before = p->size().height();
    // Shows that the behaviour took effect, as a full line would be 48 high; without this the
    // equality below would prove little.
    EXPECT_LT(before, 48);
    auto changed = ChatText::text("one", tall);
    // The new description carries no behaviour, and updating with it must not reset the one in
    // use.
    changed.update(*p, nullptr);
    p->layout(300);
    EXPECT_EQ(p->size().height(), before);
    ASSERT_TRUE(p->textHeightBehavior());
    EXPECT_FALSE(p->textHeightBehavior()->applyHeightToFirstAscent);
}

TEST_F(ChatParagraphTest, AnEllipsizedLineEndsWithTheEllipsisInsideTheWidth)
{
    auto t = ChatText::text(QString(80, QChar('x')), style());
    t.softWrap = false;
    t.overflow = ChatTextOverflow::ellipsis;
    auto p = place(t, 100, nullptr);
    EXPECT_EQ(p->shownLines(), 1);
    EXPECT_LE(p->size().width(), 100);
    // The text is cut no further than needed: most of the 100 pixels stay in use.
    EXPECT_GT(p->size().width(), 80);
    // Asks for all 80 characters, but the box must end before the ellipsis, with half a pixel
    // allowed for rounding.
    const auto boxes = p->getBoxesForSelection(0, 80);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_LE(boxes[0].right(), 100 - QFontMetricsF(style().font).horizontalAdvance(QChar(0x2026)) + 0.5);
}

// The paragraph shrinks to its widest line, so centring is relative to that line and not to the
// 400 pixels offered. The long line therefore starts at 0 and the short one shares its middle.
TEST_F(ChatParagraphTest, CentredLinesSitInTheMiddleOfTheWidestLine)
{
    auto t = ChatText::text("a much longer first line\nshort", style());
    t.textAlign = Qt::AlignHCenter;
    auto p = place(t, 400, nullptr);
    const auto lines = p->lineMetrics();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].left, 0, 0.5);
    EXPECT_NEAR(lines[1].left + lines[1].width / 2, p->size().width() / 2, 1);
}

TEST_F(ChatParagraphTest, LinkSpansAreHitRegionsOverTheirTextInTheAccentColour)
{
    int taps = 0;
    std::vector<bool> hovers;
    ChatText t;
    // After the changes below, the text is "see example.com and @Bob": the first link covers 4 to
    // 15 and the second 20 to 24.
    t.spans = {ChatTextSpan::plain("see ", style()),
               ChatTextSpan::link(
                   "example.com", style(), [&] { ++taps; }, [&](bool in) { hovers.push_back(in); }),
               ChatTextSpan::plain(" and @Bob", style())};
    t.spans[2].text = " and ";
    // Adds 10 where the other link adds 1, so a total of 11 proves that each was tapped once.
    t.spans.push_back(ChatTextSpan::link("@Bob", style(), [&] { taps += 10; }));
    auto p = place(t, 400, &registrar);
    // One child for each link; plain spans make none.
    ASSERT_EQ(p->children().size(), 2u);

    const auto link = p->getBoxesForSelection(4, 15);
    ASSERT_EQ(link.size(), 1u);
    const QPointF onLink = link[0].center();
    Tallik::Chat::Elements::Element* hit = p->hitTest(onLink);
    ASSERT_NE(dynamic_cast<ChatParagraphLink*>(hit), nullptr);
    EXPECT_EQ(hit->interaction()->cursor, Qt::PointingHandCursor);
    EXPECT_EQ(p->hitTest(p->getBoxesForSelection(0, 3)[0].center()), p.get()) << "plain text: the text itself";
    EXPECT_EQ(p->interaction()->cursor, Qt::IBeamCursor);

    PointerDispatcher pointer;
    pointer.setRoot(p.get());
    // The move onto the link reports the hover's start, and the later move onto "see" reports its
    // end. The press and release between them on the same link make the tap.
    pointer.move(onLink, false);
    pointer.press(onLink, Qt::LeftButton, {});
    pointer.release(onLink, Qt::LeftButton);
    pointer.move(p->getBoxesForSelection(0, 3)[0].center(), false);
    const QPointF onMention = p->getBoxesForSelection(20, 24)[0].center();
    pointer.press(onMention, Qt::LeftButton, {});
    pointer.release(onMention, Qt::LeftButton);
    EXPECT_EQ(taps, 11);
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

    const QImage img = render(*p);
    // The wide tolerance lets pixels at the glyphs' blended edges count, and five matches are
    // required so that a stray one is not enough.
    EXPECT_GT(countColour(img.copy(link[0].toAlignedRect()), ChatTextSpan::kLinkColor, 40), 5);
    EXPECT_EQ(countColour(img.copy(p->getBoxesForSelection(0, 3)[0].toAlignedRect()), ChatTextSpan::kLinkColor, 40), 0);
}

TEST_F(ChatParagraphTest, SpansThatBecomeLinksGetHitRegionsAndTheHostHearsOfTheNewElements)
{
    auto p = make("plain words");
    EXPECT_TRUE(p->children().empty());
    const int relayouts = host.relayouts;
    int taps = 0;
    // The characters stay the same and just the spans change, so this tests that new hit regions
    // do not depend on a new text.
    p->setText({ChatTextSpan::plain("plain ", style()), ChatTextSpan::link("words", style(), [&] { ++taps; })});
    ASSERT_EQ(p->children().size(), 1u);
    EXPECT_GT(host.relayouts, relayouts);
    // The regions lie over laid-out text, so a layout has to come before asking for the boxes.
    p->layout(300);
    const QPointF onLink = p->getBoxesForSelection(6, 11)[0].center();
    Tallik::Chat::Elements::Element* hit = p->hitTest(onLink);
    ASSERT_NE(hit, nullptr);
    hit->interaction()->onClick();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(p->selectable()->fullText(), "plain words") << "the same text keeps its selectable's text";
}

TEST_F(ChatParagraphTest, ANonSelectableTextHasNoSelectableNorTextCursorButIsRegistered)
{
    auto& registry = ChatTextRegistry::of(ctx());
    auto t = ChatText::text("caption", style());
    t.selectable = false;
    // A registrar is offered but not joined. The paragraph still gets index 0 in the registry,
    // which lists paragraphs whether or not they can be selected.
    auto plain = place(t, 300, &registrar);
    EXPECT_EQ(plain->selectable(), nullptr);
    EXPECT_EQ(plain->interaction(), nullptr);
    EXPECT_TRUE(registrar.selectables.empty());
    EXPECT_EQ(plain->registryIndex(), 0);
    EXPECT_EQ(registry.paragraphs().size(), 1u);

    auto noCursor = ChatText::text("selectable", style());
    // Turns off the cursor alone: the text still joins the registrar but has no interaction.
    noCursor.selectionCursor = false;
    auto quiet = place(noCursor, 300, &registrar);
    EXPECT_NE(quiet->selectable(), nullptr);
    EXPECT_EQ(quiet->interaction(), nullptr);
    EXPECT_EQ(registrar.selectables.size(), 1u);

    auto empty = make("");
    EXPECT_EQ(empty->selectable(), nullptr) << "an empty text never takes part";
}

// Removal fills the gap with the last entry instead of shifting the rest, so order is not kept.
// From a, b, c, d, removing d leaves a, b, c, and removing a then gives c, b. The moved
// paragraph's own index must be updated with it.
TEST_F(ChatParagraphTest, RemovingAParagraphMovesTheLastIntoItsPlace)
{
    auto& registry = ChatTextRegistry::of(ctx());
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    auto d = make("d");
    d.reset();
    EXPECT_EQ(a->registryIndex(), 0);
    EXPECT_EQ(b->registryIndex(), 1);
    EXPECT_EQ(c->registryIndex(), 2) << "removing the last leaves the others";
    a.reset();
    EXPECT_EQ(c->registryIndex(), 0) << "the last took the removed one's place";
    EXPECT_EQ(registry.paragraphs(), (std::vector<ChatRenderParagraph*>{c.get(), b.get()}));
}

TEST_F(ChatParagraphTest, TheRegistryIsReachedThroughTheSelectionRegionsStaticOperations)
{
    auto& registry = ChatTextRegistry::of(ctx());
    auto a = make("a");
    auto b = make("b");
    // The paragraph registered itself when it was made, so this is a second registration.
    ChatSelectableRegion::addNewParagraph(ctx(), *a);
    EXPECT_EQ(registry.paragraphs().size(), 2u) << "a listed paragraph is not listed twice";
    ChatSelectableRegion::removeParagraph(ctx(), *a);
    // -1 marks a paragraph that is not listed.
    EXPECT_EQ(a->registryIndex(), -1);
    EXPECT_EQ(b->registryIndex(), 0);
    // Removing it again must change nothing; acting on the index -1 would damage the list.
    ChatSelectableRegion::removeParagraph(ctx(), *a);
    EXPECT_EQ(registry.paragraphs(), (std::vector<ChatRenderParagraph*>{b.get()}));
    ChatSelectableRegion::addNewParagraph(ctx(), *a);
    // It returns at the end of the list, not to its former place.
    EXPECT_EQ(a->registryIndex(), 1);
    EXPECT_EQ(registry.paragraphs(), (std::vector<ChatRenderParagraph*>{b.get(), a.get()}));
}

TEST_F(ChatParagraphTest, WithoutARegionColourTheHighlightIsHalfGrey)
{
    auto p = make("highlight");
    EXPECT_EQ(p->selectionColor().rgba(), ChatText::kDefaultSelectionColor);
    // The highlight is painted for selected text, so something must be selected before rendering.
    p->selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::of(ChatTextSelectionEvent::Type::selectAll));
    const QImage img = render(*p);
    const QRectF box = p->getBoxesForSelection(0, 1)[0];
    // Half grey over white, between the glyphs' ink.
    const QRgb px = img.pixel(int(box.left()) + 1, int(box.top()) + 1);
    // Halfway between grey 128 and white 255 is about 191, which is 0xBF.
    EXPECT_NEAR(qRed(px), 0xBF, 2);
    EXPECT_EQ(qRed(px), qBlue(px));
}

TEST_F(ChatParagraphTest, ATextChangeOfLayoutReplacesTheSelectableAndASameLengthTextGetsItsSelectionBack)
{
    // The key identifies the text in the selection memory, which is how a selection can outlive
    // the selectable that held it.
    auto p = make("hello world", 300, {42, ChatTextKey::kMainText});
    ChatSelectableFragment* first = p->selectable();
    // Offset 1 lies in "hello", so the word selection is 0 to 5.
    first->dispatchSelectionEvent(ChatTextSelectionEvent::word(globalAt(*p, 1)));
    p->setText({ChatTextSpan::plain("HELLO WORLD", style())});
    ASSERT_NE(p->selectable(), nullptr);
    // The old selectable must have left the registrar, or the region would go on using one that is
    // gone.
    EXPECT_EQ(registrar.selectables, (std::vector<ChatSelectableFragment*>{p->selectable()}));
    // Both texts have 11 characters, so the remembered 0 to 5 applies again and now reads "HELLO".
    EXPECT_EQ(p->selectable()->getSelectedContent(), "HELLO") << "same length: the selection came back";

    // 12 characters against 11: the remembered offsets no longer fit, and nothing is restored.
    p->setText({ChatTextSpan::plain("HELLO WORLD!", style())});
    EXPECT_EQ(p->selectable()->getSelectedContent(), std::nullopt);

    ChatSelectableFragment* kept = p->selectable();
    auto recoloured = style();
    recoloured.color = Qt::red;
    // Colour does not affect the layout, so pointers to the selectable stay valid.
    p->setText({ChatTextSpan::plain("HELLO WORLD!", recoloured)});
    EXPECT_EQ(p->selectable(), kept) << "a change of paint keeps the selectable";
}

TEST_F(ChatParagraphTest, ATextResolvesToAReachTextThatMakesItsParagraph)
{
    auto t = ChatText::text("abc", style());
    t.textKey = {7, ChatTextKey::kMainText};
    const ChatReachText joined = t.reachText(&registrar, std::nullopt);
    // Resolving fills in what the text leaves open: the registrar, the highlight colour and the
    // provider.
    EXPECT_EQ(joined.registrar, &registrar);
    EXPECT_EQ(joined.selectionColor.rgba(), ChatText::kDefaultSelectionColor);
    EXPECT_EQ(joined.textKey, t.textKey);
    ASSERT_TRUE(joined.provider);
    EXPECT_EQ(joined.provider("abc", 0, 3), "abc\n") << "no provider given: a line break at the end";
    // A colour passed in takes the place of the default.
    EXPECT_EQ(t.reachText(&registrar, QColor(Qt::blue)).selectionColor, QColor(Qt::blue));
    t.selectable = false;
    EXPECT_EQ(t.reachText(&registrar, std::nullopt).registrar, nullptr) << "not selectable: joins no registrar";

    // Creating the paragraph is enough to join both the registrar and the registry; no layout is
    // needed first.
    auto p = joined.createRenderObject(ctx());
    EXPECT_EQ(p->registrar(), &registrar);
    EXPECT_EQ(registrar.selectables, (std::vector<ChatSelectableFragment*>{p->selectable()}));
    EXPECT_EQ(p->textKey, joined.textKey);
    EXPECT_GE(p->registryIndex(), 0);
}

TEST_F(ChatParagraphTest, AReachTextUpdatesAParagraphInPlaceAndLeavesItsHeightBehaviour)
{
    ChatReachText first;
    first.spans = {ChatTextSpan::plain("first", style())};
    first.registrar = &registrar;
    first.selectionColor = QColor::fromRgba(ChatText::kDefaultSelectionColor);
    first.textKey = {1, ChatTextKey::kMainText};
    first.provider = &ChatText::addNewLineToEndProvider;
    first.textHeightBehavior = TextHeightBehavior{false, false};
    // Made without a host, which is set afterwards, before the first layout.
    auto p = first.createRenderObject(ctx());
    p->setHost(&host);
    p->layout(300);

    // Starts as a copy and then changes the fields that an update must carry over, plus the height
    // behaviour, which it must leave alone.
    ChatReachText next = first;
    next.spans = {ChatTextSpan::plain("second text", style())};
    next.overflow = ChatTextOverflow::ellipsis;
    // Losing the registrar has to remove the selectable from it as well, as the checks below
    // confirm.
    next.registrar = nullptr;
    next.selectionColor = Qt::red;
    next.textKey = {2, ChatTextKey::kAltText};
    next.provider = &ChatText::zeroContanetProvide;
    next.textHeightBehavior = std::nullopt;
    next.updateRenderObject(*p);
    EXPECT_EQ(p->plainText(), "second text");
    EXPECT_EQ(p->overflow(), ChatTextOverflow::ellipsis);
    EXPECT_EQ(p->registrar(), nullptr);
    EXPECT_EQ(p->selectable(), nullptr);
    EXPECT_TRUE(registrar.selectables.empty());
    EXPECT_EQ(p->selectionColor(), QColor(Qt::red));
    EXPECT_EQ(p->textKey, next.textKey);
    // This provider gives no content for the range, unlike the first one, so the result shows that
    // it was replaced.
    EXPECT_EQ(p->provider("second text", 0, 6), std::nullopt);
    ASSERT_TRUE(p->textHeightBehavior()) << "the height behaviour stays the one it was made with";
    EXPECT_FALSE(p->textHeightBehavior()->applyHeightToLastDescent);
}

TEST_F(ChatParagraphTest, TheOffsetForAPositionIsTheBottomOfItsCaret)
{
    auto p = make("one\ntwo");
    ASSERT_EQ(p->shownLines(), 2);
    // Offsets 0 and 2 are on the first line. Offset 4 starts the second, after "one" and its line
    // break, and 7 is the text's end.
    for (int offset : {0, 2, 4, 7}) {
        const SelectionPosition at{offset};
        EXPECT_EQ(p->_getOffsetForPosition(at), p->getOffsetForCaret(at) + QPointF(0, p->getFullHeightForCaret(at)))
            << offset;
    }
    EXPECT_DOUBLE_EQ(p->_getOffsetForPosition({7}).y(), p->size().height())
        << "the last line's caret ends at the bottom";
    EXPECT_LT(p->_getOffsetForPosition({0}).y(), p->_getOffsetForPosition({4}).y());
}

} // namespace

namespace {

class ChatParagraphDirection : public ChatTextTests::ChatTextFixture {
protected:
    void TearDown() override
    {
        // The direction belongs to the whole application and would otherwise carry over into later
        // tests.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        ChatTextFixture::TearDown();
    }
};

TEST_F(ChatParagraphDirection, ARightToLeftWindowStillLaysTextOutLeftToRight)
{
    // Set before the paragraph is made, so its layout could pick the direction up.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    auto p = make("start here", 300);
    // Offset 0 at the left edge, with later offsets to its right, shows that the window's
    // direction was not taken over.
    EXPECT_EQ(p->getOffsetForCaret({0}).x(), 0);
    EXPECT_GT(p->getOffsetForCaret({5}).x(), 0);
    EXPECT_EQ(p->lineMetrics()[0].left, 0);
}

} // namespace
