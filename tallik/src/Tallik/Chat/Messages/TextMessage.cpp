#include "Tallik/Chat/Messages/TextMessage.h"

#include "Tallik/Chat/History/ChatTextProviders.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMessage;
namespace KitFont = Widgets::KitFont;

namespace {
QString plainOf(const std::vector<TKD::Zaz::ZazTextEntry>& entries)
{
    QString out;
    for (const auto& e : entries)
        out += e.text;
    return out;
}
} // namespace

std::unique_ptr<Element> TextMessage::withEditedMark(TKD::UiContext& ctx, std::unique_ptr<Element> text)
{
    auto padded = std::make_unique<BoxElement>(std::move(text));
    padded->padding({0, 0, 26, 0});
    auto stack = std::make_unique<StackElement>(std::move(padded));
    stack->over(std::make_unique<Elements::Icon>(ctx, QStringLiteral("assets/img/edited.svg"), QSizeF(16, 16)),
                [](const QSizeF& base, const QSizeF& own) {
                    return QPointF(base.width() - own.width(), base.height() - own.height());
                });
    return stack;
}

std::unique_ptr<Element> TextMessage::buildText(const GroupMessage& item, bool alternative, bool showEditedMark)
{
    return buildText(item, alternative, showEditedMark, QColor(MsgColors::text));
}

std::unique_ptr<Element> TextMessage::buildText(const GroupMessage& item, bool alternative, bool showEditedMark,
                                                QColor color)
{
    const ZazMessage& m = *item.message;
    QString plain = alternative ? m.altText : m.text;
    if (plain.isEmpty()) plain = plainOf(alternative ? m.altTextEntries : m.textEntries);
    auto t = History::ChatText::text(plain, MsgText::style(KitFont::regular(16), color));
    if (alternative)
        t.selectedContentProvider = History::MsgAltTextProvider(item.message);
    else
        t.selectedContentProvider = History::MsgMainTextProvider(item.message);
    auto text = MsgText::build(item, alternative ? History::SelectionKey::kAltText : History::SelectionKey::kMainText,
                               std::move(t));
    if (showEditedMark && (m.flags & ZazMessage::kFlagEdited)) return withEditedMark(item.ui(), std::move(text));
    return text;
}

std::unique_ptr<Element> TextMessage::buildMainText(const GroupMessage& item, bool showEditedMark)
{
    return buildText(item, false, showEditedMark);
}

std::unique_ptr<Element> TextMessage::createContent()
{
    const ZazMessage& m = *message;
    if (m.text.isEmpty() && m.textEntries.empty()) {
        QFont italic = KitFont::regular(16);
        italic.setItalic(true);
        return MsgText::plain(*this, History::SelectionKey::kMainText, QStringLiteral("Removed"), italic,
                              QColor(MsgColors::grey));
    }
    // Edited marks stay out of telephone chats.
    return buildText(*this, false, !(context && context->isSMS()), bodyTextColor());
}

} // namespace Tallik::Chat::Messages
