/*
 * Builds chat paragraphs, stacks them in a coloured rounded column inside a shown widget and grabs
 * the result under a name. The bubble helper does the building and hands the finished paragraphs
 * to an optional callback before the grab, so a selection can be made on texts that already have
 * their place. The widgets stay in the fixture after the helper returns, because a later grab at
 * double scale draws the last one again.
 */
#include "Tallik/Chat/Elements/Column.h"
#include "Tallik/Chat/Elements/ElementWidget.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"

#include "ChatTextFixture.h"

#include <gtest/gtest.h>

using namespace Tallik::Chat::History;
using namespace Tallik::Chat::Elements;
namespace KitColors = Tallik::Widgets::KitColors;

namespace {

class ChatTextGrab : public ChatTextTests::ChatTextFixture {
protected:
    void TearDown() override
    {
        widgets.clear(); // the texts go before their window's context
        ChatTextFixture::TearDown();
    }

    // A bubble of the given colour holding the texts, in a widget 320 wide, grabbed.
    QString bubble(QRgb colour, std::vector<ChatText> texts, const QString& name,
                   const std::function<void(std::vector<ChatRenderParagraph*>&)>& before = {})
    {
        BoxStyle style;
        style.padding = QMarginsF(12, 8, 12, 8);
        style.background = QColor::fromRgba(colour);
        style.radius = 12;
        auto col = std::make_unique<Column>(style);
        col->setSpacing(4);
        // Borrowed pointers: the column owns the paragraphs and the widget then owns the column,
        // so they stay valid after the moves below for as long as the widget lives.
        std::vector<ChatRenderParagraph*> paragraphs;
        for (ChatText& t : texts)
            paragraphs.push_back(static_cast<ChatRenderParagraph*>(&col->add(t.build(ctx(), &registrar))));
        auto w = std::make_unique<ElementWidget>();
        onWhite(*w);
        w->resize(320, 10);
        w->setRoot(std::move(col));
        w->show();
        // Runs after show and before the grab, so the callback's changes appear in the picture.
        // The default is an empty function, which tests false and is skipped.
        if (before) before(paragraphs);
        widgets.push_back(std::move(w));
        return grab(*widgets.back(), name);
    }
    std::vector<std::unique_ptr<ElementWidget>> widgets;
};

TEST_F(ChatTextGrab, PlainLinksMentionFadeAndSelectedTexts)
{
    bubble(KitColors::lightGreyFill,
           {ChatText::text("A plain message that wraps over more than one line inside its bubble.", style())},
           "chat_text_plain");

    ChatText rich;
    rich.spans = {ChatTextSpan::plain("Hi ", style()), ChatTextSpan::link("@Bob", style(), [] {}),
                  ChatTextSpan::plain(", see ", style()),
                  ChatTextSpan::link("https://example.com/page", style(), [] {}),
                  ChatTextSpan::plain(" \u00fc \U0001F600", style())};
    bubble(KitColors::lightAccent, {rich}, "chat_text_links");

    // Three ways to cut a text: one unwrapped line that fades, a wrapped text that fades at its
    // second line, and one unwrapped line that ends in an ellipsis.
    auto faded = ChatText::text("Forwarded from: a sender with a very long name indeed", style(14));
    faded.softWrap = false;
    faded.overflow = ChatTextOverflow::fade;
    auto twoLines = ChatText::text("Three lines of text where only two are shown and the second one fades out "
                                   "downwards at its bottom edge, and a third line never shows.",
                                   style());
    twoLines.maxLines = 2;
    twoLines.overflow = ChatTextOverflow::fade;
    auto elided = ChatText::text("An ellipsized single line that is much too long to fit in its bubble", style());
    elided.softWrap = false;
    elided.overflow = ChatTextOverflow::ellipsis;
    // This has to be the last bubble made before grab2x, which takes widgets.back().
    bubble(KitColors::lightGreyFill, {faded, twoLines, elided}, "chat_text_fade");
    // The faded ends are drawn at the device's scale.
    grab2x(*widgets.back(), "chat_text_fade", Qt::white);

    const QString path =
        bubble(KitColors::lightGreyFill, {ChatText::text("Select a few words of this text, then copy them.", style())},
               "chat_text_selected", [this](std::vector<ChatRenderParagraph*>& ps) {
                   ChatRenderParagraph& p = *ps[0];
                   const QPointF origin = *p.localToGlobal({0, 0});
                   // Edges are global points, hence the added origin. Half a pixel right and 4
                   // down from a caret's top puts the point on the line, just past the caret.
                   // Offset 7 is the "a" after "Select " and 22 the "t" of "this", so the range
                   // holds "a few words of " with its last space.
                   p.selectable()->dispatchSelectionEvent(
                       ChatTextSelectionEvent::edge(false, origin + p.getOffsetForCaret({7}) + QPointF(0.5, 4)));
                   p.selectable()->dispatchSelectionEvent(
                       ChatTextSelectionEvent::edge(true, origin + p.getOffsetForCaret({22}) + QPointF(0.5, 4)));
                   EXPECT_EQ(p.selectable()->getSelectedContent(), "a few words of ");
               });
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
