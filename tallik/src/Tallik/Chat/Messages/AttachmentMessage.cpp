/*
 * Builds the bubble content for attachments. createContent chooses between the "Removed file"
 * text, the bare attachment view, and the view with the message text below it through
 * withMainText. Each build makes a new view but passes it the same m_state, which is how state
 * outlasts a rebuild.
 */
#include "Tallik/Chat/Messages/AttachmentMessage.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMessage;

std::unique_ptr<Element> AttachmentMessage::removedText(const GroupMessage& item, const QString& text)
{
    QFont italic = Widgets::KitFont::regular(16);
    italic.setItalic(true);
    return MsgText::plain(item, History::SelectionKey::kMainText, text, italic, QColor(MsgColors::grey));
}

std::unique_ptr<Element> AttachmentMessage::withMainText(const GroupMessage& item, std::unique_ptr<Element> content)
{
    const bool edited = (item.message->flags & ZazMessage::kFlagEdited) != 0;
    auto text = std::make_unique<BoxElement>(TextMessage::buildMainText(item, false));
    // Room for the edit mark: its 16 px and a gap of 10.
    if (edited) text->padding({0, 0, 26, 0});
    auto column = FlexElement::column();
    column->add(std::move(content));
    column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 16)));
    column->add(std::move(text));
    if (!edited) return column;
    auto stack = std::make_unique<StackElement>(std::move(column));
    // Placed by the size of the whole column: at 200 by 100 the mark sits at (184, 84).
    stack->over(std::make_unique<Elements::Icon>(item.ui(), QStringLiteral("assets/img/edited.svg"), QSizeF(16, 16)),
                [](const QSizeF& base, const QSizeF& own) {
                    return QPointF(base.width() - own.width(), base.height() - own.height());
                });
    return stack;
}

std::unique_ptr<Element> AttachmentMessage::createContent()
{
    // Cleared first, so a rebuild that finds no files leaves no pointer to the former view.
    m_view = nullptr;
    const auto* files = message->metaAs<TKD::Zaz::ZazMsgAttachment>();
    if (!files || files->items.empty()) return removedText(*this, QStringLiteral("Removed file"));
    auto view = std::make_unique<UIAttachment>(ui(), message, *files, context, m_state);
    // Stays valid when the unique_ptr is moved into the column, since the view itself does not
    // move.
    m_view = view.get();
    if (!message->isHaveText()) return view;
    return withMainText(*this, std::move(view));
}

} // namespace Tallik::Chat::Messages
