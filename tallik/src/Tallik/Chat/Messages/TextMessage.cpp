#include "Tallik/Chat/Messages/TextMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/TextElement.h"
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
    const ZazMessage& m = *item.message;
    QString plain = alternative ? m.altText : m.text;
    if (plain.isEmpty()) plain = plainOf(alternative ? m.altTextEntries : m.textEntries);
    auto text = std::make_unique<TextElement>(plain, KitFont::regular(16), QColor(MsgColors::text));
    text->key(m.ts, alternative ? MsgTextPart::altText : MsgTextPart::mainText);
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
    std::unique_ptr<TextElement> text;
    if (m.text.isEmpty()) {
        if (m.textEntries.empty()) {
            QFont italic = KitFont::regular(16);
            italic.setItalic(true);
            text = std::make_unique<TextElement>(QStringLiteral("Removed"), italic, QColor(MsgColors::grey));
            text->key(m.ts, MsgTextPart::mainText);
            return text;
        }
        text = std::make_unique<TextElement>(plainOf(m.textEntries), KitFont::regular(16), bodyTextColor());
    } else {
        text = std::make_unique<TextElement>(m.text, KitFont::regular(16), bodyTextColor());
    }
    text->key(m.ts, MsgTextPart::mainText);
    if (!(context && context->isSMS()) && (m.flags & ZazMessage::kFlagEdited)) return withEditedMark(ui(), std::move(text));
    return text;
}

} // namespace Tallik::Chat::Messages
