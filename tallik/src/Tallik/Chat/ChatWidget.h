#pragma once
// Tallik::Chat::ChatWidget: the chat screen: the selected chat's header, its history and the
// editor, or the no-chat page while nothing is selected. It reads the selected chat at every
// build and follows it as a chat listener; it also listens to the chat area, the client, the users
// list and the block list, and rebuilds on what concerns the shown chat, updating its header,
// history and editor in place. The history and editor come through ChatScreenHooks; the editor is
// one widget for every chat shown. It owns the in-chat search: while the search panel is on, the
// search field stands in the header, the search's request popup over the history's top, and an
// opened found message's result view in place of the history.
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "Tallik/Chat/ChatHeader.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Utils/BlockListListenerMixin.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "TallikRest/Contacts/Contact.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Widgets {
class WritingText;
}

namespace Tallik::Chat {

class ChatFrame;
class ChatSearchState;

class ChatWidget : public QWidget,
                   public TKD::Zaz::ZazStateListenerMixIn,
                   public TKD::Zaz::ZazChatListenerMixin,
                   public TKD::Zaz::ZazClientListenerMixin,
                   public TKD::Zaz::ZazUsersListListenerMixin,
                   public Utils::BlockListListenerMixin {
public:
    using Contact = TallikRest::Contacts::Contact;
    static constexpr int kEditorMinHeight = 68;

    explicit ChatWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~ChatWidget() override;

    const std::shared_ptr<TKD::Zaz::ZazChat>& shownChat() const { return m_shownChat; }
    const QString& peerNumber() const { return m_peerNumber; }
    bool searchPanelOn() const { return m_searchPanelOn; }
    ChatSearchState& search() const { return *m_search; }
    ChatHeader* header() const { return m_header; }
    ChatFrame* frame() const { return m_frame; }
    QWidget* editor() const { return m_editor; }
    // The price line, the typing line or their row; none when neither shows.
    QWidget* infoLine() const;

    // The options menu's items for the blocked contact (or none), and the menu under its button.
    std::vector<Widgets::CMItem> chatOptions(const std::optional<Contact>& blocked);
    void showChatOptions(const std::optional<Contact>& blocked);
    void _openChatProfile();
    void _startCall();
    void _turnSearchPanel(bool on);
    // Rebuilds while the screen lives.
    void _update();

    // Listeners.
    void onSelectedOtherChat() override;
    void onChatChanged(TKD::Zaz::ZazChat& chat) override;
    void onChatBlocked(TKD::Zaz::ZazChat& chat) override;
    void onMembersChanged(TKD::Zaz::ZazChat& chat) override;
    void onGroupInfoChanged(uint64_t groupId) override;
    void onUserChanged(tkd_zaz_user* user) override;
    void onBlockedContactsChanged() override;
    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;

private:
    void build();
    void buildScreen();
    // The search's result view of the opened found message.
    QWidget* searchResultView();
    void followChat(const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    // A new header: the chat's, or the search header while the search panel is on.
    QWidget* _header();
    QWidget* _searchHeader();
    // The header's facts as the shown chat has them now (they set the blocked contact and the call).
    ChatHeader::Facts headerFacts();
    ChatHeader::Actions headerActions();
    QWidget* headerAvatar();
    QWidget* buildPriceLine();
    QWidget* buildInfoLine(const QString& typing);
    std::shared_ptr<TKD::Zaz::ZazContact> peerContact() const;
    void blockPeer();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_shownChat;
    std::shared_ptr<TKD::Zaz::ZazClient> m_client;
    QString m_peerNumber;
    bool m_searchPanelOn = false;
    bool m_hasCall = false; // as read by the last build
    std::optional<Contact> m_blocked;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_noChat = nullptr;
    QWidget* m_screen = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<ChatHeader> m_header;
    // The chat whose avatar the header shows.
    std::weak_ptr<TKD::Zaz::ZazChat> m_headerChat;
    ChatFrame* m_frame = nullptr;
    QWidget* m_editorBox = nullptr;
    QPointer<QWidget> m_editor;
    // The typing line while someone types: a new text keeps its running dots.
    QPointer<Widgets::WritingText> m_typingLine;
    std::unique_ptr<ChatSearchState> m_search;
    bool m_building = false;
    bool m_rebuild = false; // a rebuild asked for while building
};

} // namespace Tallik::Chat
