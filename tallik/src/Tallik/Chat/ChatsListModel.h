#pragma once
// Tallik::Chat::ChatsListModel: the rows of a chats list over one persona: its chats in the order
// of its chats list, or, while the search text is not empty, the chats and groups whose names hold
// the text followed by the contacts and numbers of a suggestions filter. Loads 20 more chats when
// the view reaches the last loaded one (fetchMore), and in steps of 50 up to 150 while searching.
// Listens to the chats list, the suggestions filter, the listed chats and the users lists, and
// tells the view which rows changed. GUI thread only.
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazChatsListListenerMixin.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Chat/ChatsListState.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <variant>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazChatsList;
class ZazContactsFilter;
class ZazPersona;
} // namespace TKD::Zaz

namespace Tallik::Chat {

class ChatsListModel : public QAbstractListModel,
                       public TKD::Zaz::ZazChatsListListenerMixin,
                       public TKD::Zaz::ZazContactsListListenerMixin,
                       public TKD::Zaz::ZazChatListenerMixin,
                       public TKD::Zaz::ZazUsersListListenerMixin {
public:
    static constexpr int kPage = 20;
    static constexpr int kSearchStep = 50;
    static constexpr int kSearchLoadLimit = 150;

    enum class RowKind { chat, group, suggestion };
    struct Row {
        RowKind kind = RowKind::chat;
        std::shared_ptr<TKD::Zaz::ZazChat> chat;
        TKD::Zaz::ZazGroupInfo group;
        uint32_t suggestion = 0; // index in the suggestions filter
        bool header = false;     // the first suggestion, under "Suggestions"
    };

    ChatsListModel(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazPersona> persona, QObject* parent = nullptr);
    ~ChatsListModel() override;

    // The search text with the bidirectional controls removed, lower case, trimmed.
    static QString normalize(const QString& text);

    void setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona);
    const std::shared_ptr<TKD::Zaz::ZazPersona>& persona() const { return m_persona; }
    void setSelectedChat(const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    const ChatsListState& listState() const { return m_state; }
    // The field's text; rows are recomputed when its normalised form changes.
    void setSearchText(const QString& text);
    const QString& filterText() const { return m_filterText; }
    // Forgets the computed search so the next rebuild filters again (a suggestion was chosen).
    void resetFilterText() { m_filterText.clear(); }

    Row rowAt(int row) const;
    int foundCount() const { return int(m_found.size()); }
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& suggestions() const { return m_suggestions; }
    const std::shared_ptr<TKD::Zaz::ZazChatsList>& chatsList() const { return m_chatsList; }
    // After an update of the suggestions alone (the search and its found rows unchanged): the rows
    // stayed, their number following the filter's; the suggestion rows' contents may differ.
    std::function<void()> onSuggestionsChanged;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Chats list.
    void onChatsListChanged() override;
    // Chats.
    void onChatChanged(TKD::Zaz::ZazChat& chat) override;
    void onNewMessage(TKD::Zaz::ZazChat& chat, tkd_zaz_msg* message, uint32_t flags) override;
    void onMessageChanged(TKD::Zaz::ZazChat& chat, tkd_zaz_msg* message) override;
    void onMessageRemoved(TKD::Zaz::ZazChat& chat, uint64_t messageId) override;
    void onEditorStateChanged() override;
    void onUnreadCountChanged() override;
    // Users lists.
    void onUserChanged(tkd_zaz_user* user) override;
    void onGroupInfoChanged(uint64_t groupId) override;

protected:
    bool isMounted() const override { return m_mounted; }
    void rebuild() override;

private:
    void _attachPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona);
    void _detachPersona();
    void dropSuggestions();
    using Found = std::variant<std::shared_ptr<TKD::Zaz::ZazChat>, TKD::Zaz::ZazGroupInfo>;
    // The chats and groups whose names hold text (the suggestions filter set to it as well).
    std::vector<Found> _filterChats(const QString& text);
    // Brings rows [offset, offset + rows.size()) to target by moves, removals and insertions, so
    // that the view keeps what it holds of the rows that stay (index widgets, hover, press).
    template <class T, class Key>
    void morphRows(std::vector<T>& rows, std::vector<T> target, int offset, Key key);
    void listenToChats();
    void unlistenChats();
    // Takes the chats list's new order into the plain rows in place (rows inserted, removed and
    // moved): the view keeps its scroll position and the rows it holds.
    void syncPlain();
    // The chats list changed under the same search: the found rows are computed again and moved
    // into place, the suggestion rows following after them.
    void refilterInPlace(const QString& text);
    void chatRowChanged(const TKD::Zaz::ZazChat& chat);
    void allRowsChanged();
    int rowOf(const TKD::Zaz::ZazChat& chat) const;
    // The filter reported with the search unchanged: the suggestion rows follow its size without a
    // reset, so the rows the view built stay.
    void suggestionsUpdated();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazPersona> m_persona;
    std::shared_ptr<TKD::Zaz::ZazChatsList> m_chatsList;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_suggestions;
    ChatsListState m_state;
    QString m_searchText;
    QString m_filterText;
    std::vector<Found> m_found;
    // The search the rows on screen were made for ("" for the plain list); m_filterText is
    // cleared to filter again while these rows are still shown.
    QString m_rowsText;
    // The lower-case names the search compares, by chat; recomputed on a new search.
    QHash<const TKD::Zaz::ZazChat*, QString> m_searchKeys;
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> m_listened;
    // The rows of the plain list, as the view last heard of them.
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> m_plain;
    // The suggestion rows as the view last heard of them.
    int m_suggestionRows = 0;
    bool m_mounted = true;
    bool m_busy = false;
    bool m_again = false;
};

} // namespace Tallik::Chat
