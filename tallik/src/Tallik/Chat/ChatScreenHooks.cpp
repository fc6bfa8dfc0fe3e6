/*
 * Fills the table of factories through which the chat tab gets its screens, so that its hooks,
 * apart from wrapInCallBar, can be called before other wiring is done. Placeholders stand in for
 * the history, the editor and the chats list, and editing a profile just logs a line. Callers
 * share one table per context through of(), where a later assignment replaces a default.
 */
#include "Tallik/Chat/ChatScreenHooks.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Chat/AddMemberPage.h"
#include "Tallik/Chat/GroupChatInfoPage.h"
#include "Tallik/Chat/NewChatPage.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "TallikUtils/TextUtils.h"

#include <QWidget>

namespace Tallik::Chat {

namespace {

// Handing back the existing widget keeps the frame from getting a second placeholder when the chat
// changes.
QWidget* emptyStandIn(const QString& name, QWidget* parent, QWidget* existing)
{
    if (existing) return existing;
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

ChatScreenHooks::ChatScreenHooks(TKD::UiContext& ctx)
{
    history = [](const ChatPtr&, QWidget* parent, QWidget* existing) {
        return emptyStandIn("chatHistory.standIn", parent, existing);
    };
    editor = [](const ChatPtr&, QWidget* parent, QWidget* existing) {
        return emptyStandIn("chatEditor.standIn", parent, existing);
    };
    leftPane = [](QWidget* parent) { return emptyStandIn("chatsList.standIn", parent, nullptr); };
    chatAvatar = [&ctx](const ChatPtr& chat, int width, int height, QWidget* parent) {
        TKD::TkdAvatarInfo info;
        // A null chat still gets an avatar, with no initials and index 0.
        info.initials = chat ? TallikUtils::TextUtils::extractInitials(chat->displayName()) : QString();
        info.defaultIndex = chat ? static_cast<int>(chat->avatarIndexId()) : 0;
        // buildWidget takes height before width, the reverse of this hook.
        QWidget* w = Widgets::Avatar2::buildWidget(ctx, info, height, width);
        w->setParent(parent);
        return w;
    };
    newChatPage = [&ctx](const ChatPtr& base) -> PagePtr { return std::make_shared<NewChatPage>(ctx, base); };
    addMemberPage = [&ctx](const ChatPtr& chat) -> PagePtr { return std::make_shared<AddMemberPage>(ctx, chat); };
    groupChatInfoPage = [&ctx](const ChatPtr& chat) -> PagePtr {
        return std::make_shared<GroupChatInfoPage>(ctx, chat);
    };
    editChatProfile = [&ctx](const ChatPtr&) { ctx.log.debug("Edit chat profile: not available yet"); };
}

ChatScreenHooks& ChatScreenHooks::of(TKD::UiContext& ctx)
{
    return ctx.single<ChatScreenHooks>();
}

} // namespace Tallik::Chat
