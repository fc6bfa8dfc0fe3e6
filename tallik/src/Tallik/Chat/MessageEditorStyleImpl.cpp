/*
 * Gives the message field its fonts, colours, hint and popup avatars. The look comes from
 * constants of the kit, while the avatar is looked up through the client's main persona at each
 * call, so it follows whichever persona is main at that time.
 */
#include "Tallik/Chat/MessageEditorStyleImpl.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"

namespace Tallik::Chat {

using namespace Tallik::Widgets;

QWidget* MessageEditorStyleImpl::popupAvatarBuilder(uint64_t userId, QWidget* parent) const
{
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    // A missing client, persona or users list leaves the user null, which the next check handles.
    if (auto client = TKD::Zaz::ZazClient::single(m_ctx))
        if (auto main = client->mainPersona())
            if (main->usersList()) user = main->usersList()->needUser(userId);
    // Without a user the popup still gets a widget, empty and owned by the parent, not null.
    if (!user) return new QWidget(parent);
    UserAvatar::Options options;
    options.borderType = AvatarBorderType::dual;
    return UserAvatar::build(m_ctx, user, 40, 40, options, parent);
}

TKL::MessageEditor::FieldDecoration MessageEditorStyleImpl::fieldDecoration() const
{
    return {QStringLiteral("Write a message ..."), QColor::fromRgba(KitColors::grey), false};
}
QFont MessageEditorStyleImpl::textFont() const
{
    return KitFont::regular(16);
}
QColor MessageEditorStyleImpl::textColor() const
{
    return QColor::fromRgba(KitColors::darkText);
}
QColor MessageEditorStyleImpl::mentionColor() const
{
    return QColor::fromRgba(KitColors::accent);
}
QFont MessageEditorStyleImpl::popupNameFont() const
{
    return KitFont::semibold(16);
}

} // namespace Tallik::Chat
