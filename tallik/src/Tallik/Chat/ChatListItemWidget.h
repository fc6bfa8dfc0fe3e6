#pragma once
// Tallik::Chat::ChatListItemWidget: one chat's row standing alone (the new-chat page's recent
// chats): the chats list's row with a list state of its own (nothing selected, no persona) and no
// menu, redrawn on its chat's events and, for a private or group-linked chat, on its peer's and
// group's changes; its typing dots and wait indicator move as the list's do; a click hands the
// chat to onTap. GUI thread only.
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Chat/ChatRowTicker.h"
#include "Tallik/Chat/ChatsListPictures.h"
#include "Tallik/Chat/ChatsListState.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatListItemWidget : public QWidget,
                           public TKD::Zaz::ZazChatListenerMixin,
                           public TKD::Zaz::ZazUsersListListenerMixin {
public:
    using OnTap = std::function<void(const std::shared_ptr<TKD::Zaz::ZazChat>& chat)>;

    ChatListItemWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, OnTap onTap,
                       QWidget* parent = nullptr);
    ~ChatListItemWidget() override;

    QSize sizeHint() const override;

    void onChatChanged(TKD::Zaz::ZazChat&) override { update(); }
    void onNewMessage(TKD::Zaz::ZazChat&, tkd_zaz_msg*, uint32_t flags) override;
    void onMessageChanged(TKD::Zaz::ZazChat&, tkd_zaz_msg*) override { update(); }
    void onMessageRemoved(TKD::Zaz::ZazChat&, uint64_t) override { update(); }
    void onEditorStateChanged() override { update(); }
    // A private or group-linked chat's row follows its peer and its group.
    void onUserChanged(tkd_zaz_user* user) override;
    void onGroupInfoChanged(uint64_t groupId) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    OnTap m_onTap;
    ChatsListState m_state;
    // The avatar pictures, as the chats list draws them; a picture that arrives redraws the row.
    ChatsListPictures m_pictures;
    bool m_hovered = false;
    bool m_listensToUsers = false;
    // The typing dots and the wait indicator move as in the list.
    ChatRowTicker m_ticker;
};

} // namespace Tallik::Chat
