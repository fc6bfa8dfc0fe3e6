#pragma once
// Tallik::Chat::NewChatPage: the chat tab's page on which the user picks people and starts a
// private chat (one person) or a group chat (several). It offers the group chats that already hold
// the picked people (or, with nobody picked, whose title holds the typed text) under "Existing
// chats". It owns its selection, the contacts filter made at its first build, the chats index and
// the list's scroll controller; it listens to the selection and the chats list from construction
// and to the filter from the first build, all until onPageDispose. Changes redraw the page's parts
// in place, so the picker keeps its text and focus; a report of the filter (each answer of the
// service's suggestions is one) or of the chats list that changes neither the contact rows, the
// existing chats nor the mode draws nothing, so a click under way on a row lands (the existing
// chats' rows follow their chats themselves).
#include "TKD/Zaz/ZazChatsListListenerMixin.h"
#include "Tallik/Chat/FilterRows.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Chat/GroupChatsProvider.h"
#include "Tallik/Chat/NewChatMode.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazChatsList;
class ZazContactsSelectorModel;
struct ZazContactsListListener;
}

class QVBoxLayout;

namespace Tallik::Utils {
class KeepScrollController;
class ViewController;
}

namespace Tallik::Chat {

class NewChatPage : public Utils::ViewPage, public TKD::Zaz::ZazChatsListListenerMixin {
public:
    static constexpr int kRecentChats = 150;
    static constexpr size_t kCollapsedChats = 3;
    static constexpr size_t kExpandedChats = 20;
    static constexpr uint32_t kMatchedContacts = 10;

    explicit NewChatPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> baseChat = nullptr);
    ~NewChatPage() override;

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;
    void onChatsListChanged() override;

    void onNext();
    // Selects chat in the chat tab and pops the tab's page stack to its home page.
    static void selectChat(TKD::UiContext& ctx, Utils::ViewController* controller,
                           const std::shared_ptr<TKD::Zaz::ZazChat>& chat);

    NewChatMode mode = NewChatMode::group;
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selector() const { return m_selector; }
    const std::vector<GroupChatsProvider::GroupChatInfo>& existingChats() const { return m_existingChats; }
    const GroupChatsProvider& chatsProvider() const { return m_chatsProvider; }
    uint64_t peerUid() const { return m_peerUid; }
    bool showMore() const { return m_showMore; }
    // The "Show more" / "Show less" link.
    void toggleShowMore();
    // The drawn rows: existing chats, then contacts.
    std::vector<QWidget*> chatRows() const;
    std::vector<QWidget*> contactRows() const;
    QWidget* moreLessButton() const;
    NewChatNextButton* nextButton() const { return m_next; }

private:
    void setUp();
    void rebuild();
    void onFilterChanged();
    // The existing chats found again, then a drawing only when the rows, the chats or the mode
    // would show otherwise.
    void redrawIfChanged();
    // The chats, mode selector and contacts as they are now; rebuild refreshes the chats first.
    void draw();
    std::vector<const void*> chatsShown() const;
    bool showsNoResults() const;
    void _refreshChatsList();
    void _startPrivateChat();
    void _startGroupChat();
    void fillChats();
    void fillContacts();

    TKD::UiContext& m_ctx;
    uint64_t m_peerUid = 0;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selector;
    uint64_t m_selectorKey = 0;
    std::unique_ptr<Utils::KeepScrollController> m_scrollController;
    GroupChatsProvider m_chatsProvider;
    std::vector<GroupChatsProvider::GroupChatInfo> m_existingChats;
    bool m_showMore = false;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    std::shared_ptr<TKD::Zaz::ZazChatsList> m_chatsList;

    // What the list shows. Its parts are kept while they show the same, so a hover or press on one
    // goes on: the contact rows by contact, place and check, the existing chats by chat, the heading,
    // the link while its text holds and the mode selector while its mode does.
    FilterRows m_shownContacts;
    Widgets::KeptRows<Contacts::ContactRowShows> m_contactRows;
    Widgets::KeptRows<const void*> m_chatRows;
    QPointer<QWidget> m_heading;
    QPointer<QWidget> m_link;
    bool m_linkSaysLess = false;
    QPointer<QWidget> m_mode;
    QPointer<QWidget> m_noResults;
    std::vector<const void*> m_shownChats;
    uint32_t m_shownMode = 0;
    bool m_shownNoResults = false;

    QPointer<QVBoxLayout> m_chatsSlot;
    QPointer<QVBoxLayout> m_modeSlot;
    QPointer<QVBoxLayout> m_contactsSlot;
    QPointer<QWidget> m_body;
    QPointer<NewChatNextButton> m_next;
};

} // namespace Tallik::Chat
