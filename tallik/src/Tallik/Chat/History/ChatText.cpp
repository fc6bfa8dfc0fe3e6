/*
 * Resolves a text description into a paragraph element. build() and update() both go through
 * reachText(), so a new paragraph and an existing one take registrar, colour and provider from the
 * same resolution. The two static providers decide what a selected piece adds to copied text.
 */
#include "Tallik/Chat/History/ChatText.h"

#include "Tallik/Chat/History/ChatReachText.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"

namespace Tallik::Chat::History {

ChatText ChatText::text(QString text, ChatTextStyle style, bool fixTextHeight,
                        std::optional<TextHeightBehavior> textHeightBehavior)
{
    if (fixTextHeight) style.height = 1.0;
    ChatText t;
    t.textHeightBehavior = textHeightBehavior;
    t.spans.push_back(ChatTextSpan::plain(std::move(text), std::move(style)));
    return t;
}

std::optional<QString> ChatText::addNewLineToEndProvider(const QString& text, int start, int end)
{
    QString piece = text.mid(start, end - start);
    // For "abcd", start 1 and end 3 give "bc", while start 1 and end 4 give "bcd" with the line
    // break, so that whatever is joined after it begins on a new line.
    if (end >= text.size() && !piece.isEmpty()) piece += '\n';
    return piece;
}

std::optional<QString> ChatText::zeroContanetProvide(const QString&, int, int)
{
    return std::nullopt;
}

ChatTextContentProvider ChatText::provider() const
{
    // An empty std::function stands for "not set". Calling the field directly would then throw
    // std::bad_function_call, so callers take the provider from here.
    return selectedContentProvider ? selectedContentProvider : ChatTextContentProvider(&addNewLineToEndProvider);
}

ChatReachText ChatText::reachText(ChatTextSelectionRegistrar* registrar, std::optional<QColor> selectionColor) const
{
    ChatReachText r;
    r.spans = spans;
    r.textAlign = textAlign;
    r.overflow = overflow;
    r.softWrap = softWrap;
    r.textHeightBehavior = textHeightBehavior;
    r.registrar = registrarFor(registrar);
    r.selectionColor = selectionColor.value_or(QColor::fromRgba(kDefaultSelectionColor));
    r.textKey = textKey;
    r.provider = provider();
    r.selectionCursor = selectionCursor;
    r.maxLines = maxLines;
    return r;
}

std::unique_ptr<ChatRenderParagraph> ChatText::build(TKD::UiContext& ctx, ChatTextSelectionRegistrar* registrar,
                                                     std::optional<QColor> selectionColor) const
{
    return reachText(registrar, selectionColor).createRenderObject(ctx);
}

void ChatText::update(ChatRenderParagraph& paragraph, ChatTextSelectionRegistrar* registrar,
                      std::optional<QColor> selectionColor) const
{
    reachText(registrar, selectionColor).updateRenderObject(paragraph);
}

} // namespace Tallik::Chat::History
