#include "Tallik/Chat/History/ChatText.h"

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
    if (end >= text.size() && !piece.isEmpty()) piece += '\n';
    return piece;
}

std::optional<QString> ChatText::zeroContanetProvide(const QString&, int, int)
{
    return std::nullopt;
}

ChatTextContentProvider ChatText::provider() const
{
    return selectedContentProvider ? selectedContentProvider : ChatTextContentProvider(&addNewLineToEndProvider);
}

std::unique_ptr<ChatRenderParagraph> ChatText::build(TKD::UiContext& ctx, ChatTextSelectionRegistrar* registrar,
                                                     std::optional<QColor> selectionColor) const
{
    return std::make_unique<ChatRenderParagraph>(ctx, *this, registrarFor(registrar),
                                                 selectionColor.value_or(QColor::fromRgba(kDefaultSelectionColor)));
}

void ChatText::update(ChatRenderParagraph& paragraph, ChatTextSelectionRegistrar* registrar,
                      std::optional<QColor> selectionColor) const
{
    paragraph.setText(spans);
    paragraph.setTextAlign(textAlign);
    paragraph.setSoftWrap(softWrap);
    paragraph.setOverflow(overflow);
    paragraph.setMaxLines(maxLines);
    paragraph.setRegistrar(registrarFor(registrar));
    paragraph.setSelectionColor(selectionColor.value_or(QColor::fromRgba(kDefaultSelectionColor)));
    paragraph.setSelectionCursor(selectionCursor);
    paragraph.textKey = textKey;
    paragraph.provider = provider();
}

} // namespace Tallik::Chat::History
