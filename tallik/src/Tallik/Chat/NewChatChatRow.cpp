/*
 * Builds a row once from the chat's picture, name and member count, and turns a tap on it into a
 * change of the selected chat in ZazState. The name and the count are read in the constructor and
 * not followed afterwards, so showing a later change of them takes a new row.
 */
#include "Tallik/Chat/NewChatChatRow.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/GroupChatInfoAvatar.h"
#include "Tallik/Widgets/Controls/NewChatTap.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;

NewChatChatRow::NewChatChatRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_chat(std::move(chat))
{
    setObjectName("existingChat");
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    row->addWidget(GroupChatInfoAvatar::build(ctx, m_chat, 44, 44, 8));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = KitLabel::make(m_chat->displayName(), KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
    name->setObjectName("chatName");
    texts->addWidget(name);
    // The count is the size of the uid set. Only 1 takes the singular: 0 gives "0 members", 2
    // gives "2 members".
    const uint32_t members = static_cast<uint32_t>(m_chat->memberUidSet().size());
    texts->addWidget(KitLabel::make(QString::number(members) + (members == 1 ? " member" : " members"),
                                    KitFont::regular(12), QColor::fromRgba(KitColors::grey)));
    row->addLayout(texts, 1);
    attachTap(this, [this] { tap(); });
}

void NewChatChatRow::tap()
{
    TKD::Zaz::ZazState::of(m_ctx).selectChat(m_chat);
}

} // namespace Tallik::Chat
