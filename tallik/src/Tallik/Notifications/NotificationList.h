#pragma once
// Tallik::Notifications::NotificationList: the popup list of the assistant chat's messages, newest
// first, grouped by day, with "No new notifications" when none has text or metadata. Accept and
// Decline answer through GroupInviteController, which drops the invite at once, so the buttons
// vanish before the service replies. It rebuilds on the chat's, the groups' and the invitations'
// changes (an entry about a user follows that user itself), marks the chat read once shown and
// asks for older history at the end. A chat event keeps the views of the entries it leaves as they
// were (a press, the pointer over a button), remaking only new, changed or re-headed ones.
#include "TKD/Lifetime.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "Tallik/Groups/GroupInvitesListenerMixin.h"
#include "Tallik/Notifications/NotificationMessage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
struct ZazUsersListListener;
} // namespace TKD::Zaz

namespace Tallik::Notifications {

class NotificationList : public QWidget,
                         public TKD::Zaz::ZazChatListenerMixin,
                         public Groups::GroupInvitesListenerMixin {
public:
    static constexpr int kWidth = 380;
    static constexpr int kBottomRadius = 8;

    // messages: the entries' messages, newest first, instead of the chat's history (for tests).
    NotificationList(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                     std::function<void()> close = nullptr, QWidget* parent = nullptr);
    ~NotificationList() override;

    // A list of the assistant chat of the client's selected persona, opening group pages on stack.
    static NotificationList* createForAssistant(TKD::UiContext& ctx, Utils::RootViewController* stack,
                                                std::function<void()> close = nullptr);
    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }

    void setMessages(std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>> messages);
    // The root page stack the entries open group pages on.
    void setPageStack(Utils::RootViewController* stack);
    const std::vector<std::shared_ptr<NotificationMessage>>& entries() const { return m_entries; }
    void rebuild();

    void onAccept(const QString& inviteId);
    void onDecline(const QString& inviteId);

    void onNewMessage(TKD::Zaz::ZazChat&, tkd_zaz_msg*, uint32_t flags) override;
    // As tall as the entries (shrink-wrapped, one entry too), within the maximum height.
    QSize sizeHint() const override;
    void onMessageChanged(TKD::Zaz::ZazChat&, tkd_zaz_msg* message) override { rebuildKeeping(message); }
    void onMessageRemoved(TKD::Zaz::ZazChat&, uint64_t) override { rebuildKeeping(nullptr); }
    void onHistoryLoaded(TKD::Zaz::ZazChat&) override { rebuildKeeping(nullptr); }
    void onMyPendingInvitesLoaded() override { rebuild(); }
    void onGroupPendingInvitesLoaded(const QString&) override { rebuild(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void buildHistory();
    // Entries from the chat again; the views of unchanged ones (same message, same header and
    // divider, not changed) stay. keep false: every view is made again.
    void rebuildKeeping(const void* changed, bool keep = true);
    struct Shown {
        const void* key; // the message's native handle, or the message object without one
        int flags;
        QString shows; // NotificationMessage::shows of the entry the view was made for
        QPointer<QWidget> view;
    };

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    std::shared_ptr<NMContext> m_context;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    std::optional<std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>>> m_given;
    std::vector<std::shared_ptr<NotificationMessage>> m_entries;
    std::vector<const void*> m_keys; // one per entry
    std::vector<Shown> m_shown;
    QVBoxLayout* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    // The number of entries when older history was last asked for with every entry in view.
    size_t m_askedWithAllShown = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Expires with the window's singles: a list the overlay disposes after them touches none.
    TKD::Lifetime::Token m_window;
};

} // namespace Tallik::Notifications
