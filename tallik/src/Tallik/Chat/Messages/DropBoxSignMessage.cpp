#include "Tallik/Chat/Messages/DropBoxSignMessage.h"

#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/NdaMessage.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Widgets/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
namespace KitFont = Widgets::KitFont;
namespace H = History;

std::unique_ptr<Element> DropBoxSignItem::getChatItem(const UIMessage& item, const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    auto column = FlexElement::column();
    H::ChatText name;
    name.spans.push_back(MsgText::span(info.documentName.value_or(QString()).isEmpty() ? QStringLiteral("Untitled")
                                                                                       : *info.documentName,
                                       KitFont::semibold(16), QColor(MsgColors::text)));
    name.softWrap = false;
    name.overflow = H::ChatTextOverflow::fade;
    name.selectable = false;
    column->add(MsgText::build(item, H::SelectionKey::kQuoteHeader + 1, std::move(name)));
    column->add(MsgText::plain(item, H::SelectionKey::kQuoteHeader + 2, info.signersStatLabel(), KitFont::regular(14),
                               QColor(MsgColors::grey)));
    auto row = FlexElement::row();
    row->add(NdaItem::tile(item.ui(), info.isCompleted()), FlexElement::Align::center);
    row->add(std::make_unique<PaintElement>(QSizeF(10, 1)));
    row->add(std::move(column), FlexElement::Align::center, true);
    return row;
}

std::unique_ptr<Element> DropBoxSignMessage::createContent()
{
    const auto* info = message->metaAs<TKD::Zaz::ZazDropBoxSignInfo>();
    if (!info) return displayTextContent();
    auto row = DropBoxSignItem::getChatItem(*this, *info);
    if (!message->isHaveText() || !info->textProvided) return row;
    return KindContent::withText(*this, std::move(row), false);
}

} // namespace Tallik::Chat::Messages
