/*
 * Holds the plain chats in m_plain and the results of a search in m_found plus a count of
 * suggestion rows; m_rowsText decides which of the two the view reads. A new search text goes to
 * rebuild, which chooses between a full reset, a refilter in place and an update of the suggestion
 * rows alone; a changed chats list goes there too, or to syncPlain when there is no search.
 * m_filterText is the search last computed, and clearing it forces a new one. While m_busy is set,
 * a nested rebuild only leaves a note in m_again.
 */
#include "Tallik/Chat/ChatsListModel.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <algorithm>

namespace Tallik::Chat {

namespace {

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazGroupInfo;

QString keyOf(const QString& name)
{
    return name.toLower().trimmed();
}

} // namespace

ChatsListModel::ChatsListModel(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazPersona> persona, QObject* parent)
    : QAbstractListModel(parent), m_ctx(ctx)
{
    _attachPersona(persona);
    // The rows are set without a reset, since no view can be attached yet.
    if (m_chatsList) m_plain = m_chatsList->chats();
    listensToContacts = true;
    TKD::Zaz::ZazUsersList::addListener(m_ctx, this);
}

ChatsListModel::~ChatsListModel()
{
    // From here on rebuild returns at once, so a listener call during the teardown can't start new
    // rows.
    m_mounted = false;
    _detachPersona();
    TKD::Zaz::ZazUsersList::delListener(m_ctx, this);
}

// For example, "  Anna " gives "anna". A space typed after a word leaves the result as it was and
// so starts no new search.
QString ChatsListModel::normalize(const QString& text)
{
    return Widgets::SearchInput::removeSpecialChars(text).toLower().trimmed();
}

void ChatsListModel::_attachPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona)
{
    m_persona = persona;
    m_chatsList = persona ? persona->chatsList() : nullptr;
    if (m_chatsList) m_chatsList->addListener(this);
    m_state.persona = persona;
    listenToChats();
}

// Forgets the results but keeps m_searchText, so that setPersona can run the same search on the
// next persona's chats.
void ChatsListModel::_detachPersona()
{
    dropSuggestions();
    if (m_chatsList) m_chatsList->delListener(this);
    unlistenChats();
    m_chatsList.reset();
    m_state.persona.reset();
    m_filterText.clear();
    m_rowsText.clear();
    m_found.clear();
    m_searchKeys.clear();
    m_suggestionRows = 0;
}

// The listener goes first, so that destroy can't call back into this model.
void ChatsListModel::dropSuggestions()
{
    if (!m_suggestions) return;
    m_suggestions->delListener(this);
    m_suggestions->destroy();
    m_suggestions.reset();
}

void ChatsListModel::setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona)
{
    if (persona == m_persona) return;
    // The swap is one reset, and m_busy keeps a nested rebuild from opening a second one inside
    // it. m_rowsText is empty afterwards, so the view gets the plain list first; the closing
    // rebuild then applies a search text still set.
    m_busy = true;
    beginResetModel();
    _detachPersona();
    _attachPersona(persona);
    m_plain = m_chatsList ? m_chatsList->chats() : std::vector<std::shared_ptr<ZazChat>>{};
    m_busy = false;
    endResetModel();
    rebuild();
}

void ChatsListModel::setSelectedChat(const std::shared_ptr<ZazChat>& chat)
{
    if (chat == m_state.selectedChat) return;
    const std::shared_ptr<ZazChat> previous = m_state.selectedChat;
    // The state changes before the two rows are reported, because their drawing reads it.
    m_state.selectedChat = chat;
    if (previous) chatRowChanged(*previous);
    if (chat) chatRowChanged(*chat);
}

void ChatsListModel::setSearchText(const QString& text)
{
    m_searchText = text;
    if (normalize(text) != m_filterText) rebuild();
}

void ChatsListModel::rebuild()
{
    if (!m_mounted) return;
    // The filter's own updates during a filtering (setFilter tells its listeners) come back here.
    if (m_busy) {
        m_again = true;
        return;
    }
    const QString text = normalize(m_searchText);
    // This search is already computed, so only the suggestion rows have to follow their filter.
    if (!m_filterText.isEmpty() && text == m_filterText) return suggestionsUpdated();
    // m_filterText was cleared while rows of this same text are on screen, so they are filtered
    // again without a reset.
    if (!text.isEmpty() && text == m_rowsText) return refilterInPlace(text);
    m_busy = true;
    beginResetModel();
    // The search text may change from within the filtering; the loop then takes the newest one
    // before the reset ends. A noted call with the text unchanged does not repeat it.
    do {
        m_again = false;
        const QString now = normalize(m_searchText);
        if (now != m_filterText) m_found = _filterChats(now);
    } while (m_again && normalize(m_searchText) != m_filterText);
    m_rowsText = m_filterText;
    m_plain = m_chatsList ? m_chatsList->chats() : std::vector<std::shared_ptr<ZazChat>>{};
    m_suggestionRows = m_suggestions ? int(m_suggestions->size()) : 0;
    endResetModel();
    m_busy = false;
}

namespace {

// The identity of a found row: a chat by its object, a group by its id.
std::pair<int, uint64_t> foundKey(const std::variant<std::shared_ptr<ZazChat>, ZazGroupInfo>& found)
{
    // The leading 0 or 1 keeps a chat's address from ever equalling a group's id.
    if (const auto* chat = std::get_if<std::shared_ptr<ZazChat>>(&found))
        return {0, uint64_t(reinterpret_cast<uintptr_t>(chat->get()))};
    return {1, std::get<ZazGroupInfo>(found).groupId};
}

} // namespace

// Rows not wanted go first, then the target is walked from the top, so that rows before i already
// match it. Rows A B C D with target D A E: B and C are removed as one run, D moves up to 0, A
// stays at 1 and E is inserted at 2.
template <class T, class Key>
void ChatsListModel::morphRows(std::vector<T>& rows, std::vector<T> target, int offset, Key key)
{
    using K = decltype(key(target.front()));
    std::set<K> wanted;
    for (const T& t : target) wanted.insert(key(t));
    // Going from the bottom up keeps the numbers of the rows still to be looked at valid after a
    // removal.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (wanted.count(key(rows[size_t(i)]))) continue;
        int first = i;
        while (first > 0 && !wanted.count(key(rows[size_t(first - 1)]))) --first;
        beginRemoveRows({}, offset + first, offset + i);
        rows.erase(rows.begin() + first, rows.begin() + i + 1);
        endRemoveRows();
        i = first;
    }
    std::set<K> kept;
    for (const T& r : rows) kept.insert(key(r));
    for (size_t i = 0; i < target.size(); ++i) {
        const K k = key(target[i]);
        if (i < rows.size() && key(rows[i]) == k) {
            // The key is equal but the content may not be, as with a group's info, so the new
            // value replaces the old.
            rows[i] = std::move(target[i]);
            continue;
        }
        if (kept.count(k)) {
            size_t j = i + 1;
            while (j < rows.size() && key(rows[j]) != k) ++j;
            // j is always above i here, so the row moves up and i is both its destination and its
            // final place.
            if (j < rows.size() && beginMoveRows({}, offset + int(j), offset + int(j), {}, offset + int(i))) {
                rows.erase(rows.begin() + std::ptrdiff_t(j));
                rows.insert(rows.begin() + std::ptrdiff_t(i), std::move(target[i]));
                endMoveRows();
                continue;
            }
        }
        // A run of new rows goes in at once.
        size_t end = i + 1;
        while (end < target.size() && !kept.count(key(target[end]))) ++end;
        beginInsertRows({}, offset + int(i), offset + int(end) - 1);
        rows.insert(rows.begin() + std::ptrdiff_t(i), std::make_move_iterator(target.begin() + std::ptrdiff_t(i)),
                    std::make_move_iterator(target.begin() + std::ptrdiff_t(end)));
        endInsertRows();
        i = end - 1;
    }
    // Rows can be left over when a key stood in the old rows more often than in the target.
    if (rows.size() > target.size()) {
        beginRemoveRows({}, offset + int(target.size()), offset + int(rows.size()) - 1);
        rows.resize(target.size());
        endRemoveRows();
    }
}

// The filter may change its size during _filterChats; m_suggestionRows keeps the old number until
// suggestionsUpdated, so the row count stays consistent while the found rows are morphed.
void ChatsListModel::refilterInPlace(const QString& text)
{
    m_busy = true;
    m_again = false;
    std::vector<Found> found = _filterChats(text);
    morphRows(m_found, std::move(found), 0, foundKey);
    m_plain = m_chatsList ? m_chatsList->chats() : std::vector<std::shared_ptr<ZazChat>>{};
    m_busy = false;
    suggestionsUpdated();
}

// Rows are added or dropped at the end only. With 3 found rows and suggestions growing from 2 to
// 5, rows 5 to 7 are inserted. Contents may have shifted between rows, so all of them are then
// reported as changed.
void ChatsListModel::suggestionsUpdated()
{
    const int base = int(m_found.size());
    const int now = m_suggestions ? int(m_suggestions->size()) : 0;
    if (now > m_suggestionRows) {
        beginInsertRows({}, base + m_suggestionRows, base + now - 1);
        m_suggestionRows = now;
        endInsertRows();
    } else if (now < m_suggestionRows) {
        beginRemoveRows({}, base + now, base + m_suggestionRows - 1);
        m_suggestionRows = now;
        endRemoveRows();
    }
    allRowsChanged();
    if (onSuggestionsChanged) onSuggestionsChanged();
}

std::vector<ChatsListModel::Found> ChatsListModel::_filterChats(const QString& text)
{
    std::vector<Found> found;
    if (text.isEmpty()) {
        dropSuggestions();
        m_filterText = text;
        return found;
    }
    const std::vector<std::shared_ptr<ZazChat>> empty;
    const auto& chats = m_chatsList ? m_chatsList->chats() : empty;
    // Each change of the chats list filters again and comes back here, which asks for the next
    // step. Starting from 20 chats with full steps, the list grows to 70, 120 and 170, and then
    // the loading stops.
    if (m_chatsList && chats.size() < size_t(kSearchLoadLimit) && !m_chatsList->isHaveloadRequest() &&
        !m_chatsList->isAllChatsLoaded())
        m_chatsList->loadRecent(kSearchStep);
    if (!m_suggestions && m_persona && m_persona->contactsList()) {
        m_suggestions = m_persona->contactsList()->createFilter(0, 1, false);
        m_suggestions->turnSelfContact(true);
        m_suggestions->turnWithGroups(false);
        m_suggestions->setFilter(1, QString());
        // Listening starts after the first setFilter, so that call isn't reported here.
        m_suggestions->addListener(this);
    }
    // The ignored users are collected anew on each pass: the peers of the private chats found
    // below, who would otherwise be listed again as suggestions.
    if (m_suggestions) m_suggestions->resetIgnoreUIDs();
    // While a search is being refined the stored names are reused. After m_filterText was cleared,
    // as by a list change, the names of all listed chats are read again.
    const bool fresh = m_filterText.isEmpty();
    std::set<uint64_t> foundGroups;
    for (const std::shared_ptr<ZazChat>& chat : chats) {
        QString& key = m_searchKeys[chat.get()];
        if (fresh || key.isEmpty()) key = keyOf(chat->displayName());
        if (!key.contains(text)) continue;
        if (chat->kind() == ZazChat::Type::Private && m_suggestions) m_suggestions->addIgnoreUID(chat->peerUID());
        found.emplace_back(chat);
        if (chat->groupId() != 0) foundGroups.insert(chat->groupId());
    }
    if (m_persona && m_persona->usersList()) {
        const std::shared_ptr<TKD::Zaz::ZazUser> user = m_persona->user();
        const uint32_t groups = user ? user->groupsCount() : 0;
        for (uint32_t i = 0; i < groups; ++i) {
            const uint64_t id = m_ctx.zaz.user_groupId(user->handle(), i);
            if (id == 0) continue;
            ZazGroupInfo info = m_persona->usersList()->groupInfo(id);
            // A group already found through its chat is not listed twice, and one without a chat
            // id would give a tap nothing to open.
            if (info.chatId.isEmpty() || foundGroups.count(id)) continue;
            if (keyOf(info.info.displayName()).contains(text)) found.emplace_back(std::move(info));
        }
    }
    // This has to come after the loop, once the ignored users are complete.
    if (m_suggestions) m_suggestions->setFilter(1, text, true);
    m_filterText = text;
    return found;
}

// Goes by m_rowsText, not m_filterText, which may be empty while search rows are still shown. With
// 3 found rows, row 3 is suggestion 0 with the header and row 5 is suggestion 2. A negative row,
// or one past the plain list, gives a Row without a chat.
ChatsListModel::Row ChatsListModel::rowAt(int row) const
{
    Row r;
    if (row < 0) return r;
    if (m_rowsText.isEmpty()) {
        if (size_t(row) < m_plain.size()) r.chat = m_plain[size_t(row)];
        return r;
    }
    if (size_t(row) < m_found.size()) {
        if (const auto* chat = std::get_if<std::shared_ptr<ZazChat>>(&m_found[size_t(row)])) {
            r.chat = *chat;
        } else {
            r.kind = RowKind::group;
            r.group = std::get<ZazGroupInfo>(m_found[size_t(row)]);
        }
        return r;
    }
    r.kind = RowKind::suggestion;
    r.suggestion = uint32_t(row - int(m_found.size()));
    r.header = r.suggestion == 0;
    return r;
}

int ChatsListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    if (!m_rowsText.isEmpty()) return int(m_found.size()) + m_suggestionRows;
    return int(m_plain.size());
}

QVariant ChatsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const Row r = rowAt(index.row());
    if (r.kind == RowKind::group) return r.group.info.displayName();
    return r.chat ? QVariant(r.chat->displayName()) : QVariant();
}

bool ChatsListModel::canFetchMore(const QModelIndex& parent) const
{
    // During a search the view must not load more; _filterChats does that itself.
    return !parent.isValid() && m_rowsText.isEmpty() && m_chatsList && !m_chatsList->isHaveloadRequest() &&
           !m_chatsList->isAllChatsLoaded();
}

void ChatsListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    const int last = std::max(0, int(m_plain.size()) - 1);
    m_ctx.log.debug(QString("Requested last chat item %1, try load more ...").arg(last));
    m_chatsList->loadRecent(kPage);
}

// Keeps its own copy of the listed chats, so that the listener is later taken off exactly those it
// was added to, whatever the list holds by then.
void ChatsListModel::listenToChats()
{
    unlistenChats();
    if (!m_chatsList) return;
    m_listened = m_chatsList->chats();
    for (const auto& chat : m_listened) chat->addListener(this);
}

void ChatsListModel::unlistenChats()
{
    for (const auto& chat : m_listened) chat->delListener(this);
    m_listened.clear();
}

void ChatsListModel::onChatsListChanged()
{
    listenToChats();
    m_filterText.clear();
    if (!m_busy && normalize(m_searchText).isEmpty())
        syncPlain();
    else
        rebuild();
}

void ChatsListModel::syncPlain()
{
    const std::vector<std::shared_ptr<ZazChat>> empty;
    const auto& now = m_chatsList ? m_chatsList->chats() : empty;
    if (now == m_plain) return;
    morphRows(m_plain, now, 0, [](const std::shared_ptr<ZazChat>& chat) { return chat.get(); });
}

// Gives -1 for a chat that is not among the shown rows, which chatRowChanged passes over in
// silence.
int ChatsListModel::rowOf(const ZazChat& chat) const
{
    if (m_rowsText.isEmpty()) {
        auto it = std::find_if(m_plain.begin(), m_plain.end(), [&](const auto& c) { return c.get() == &chat; });
        return it == m_plain.end() ? -1 : int(it - m_plain.begin());
    }
    for (size_t i = 0; i < m_found.size(); ++i)
        if (const auto* c = std::get_if<std::shared_ptr<ZazChat>>(&m_found[i]); c && c->get() == &chat) return int(i);
    return -1;
}

void ChatsListModel::chatRowChanged(const ZazChat& chat)
{
    const int row = rowOf(chat);
    if (row >= 0) Q_EMIT dataChanged(index(row), index(row));
}

void ChatsListModel::allRowsChanged()
{
    const int n = rowCount();
    if (n > 0) Q_EMIT dataChanged(index(0), index(n - 1));
}

void ChatsListModel::onChatChanged(ZazChat& chat)
{
    chatRowChanged(chat);
}

void ChatsListModel::onNewMessage(ZazChat& chat, tkd_zaz_msg*, uint32_t flags)
{
    // Bit 0 or bit 2 must be set: flags 5 redraws the row, flags 2 does not.
    if (flags & (1u | 4u)) chatRowChanged(chat);
}

void ChatsListModel::onMessageChanged(ZazChat& chat, tkd_zaz_msg* message)
{
    if (message && message == chat.lastMessageImpl()) chatRowChanged(chat);
}

void ChatsListModel::onMessageRemoved(ZazChat& chat, uint64_t)
{
    // The id isn't compared with the last message, so any removal redraws the row.
    chatRowChanged(chat);
}

void ChatsListModel::onEditorStateChanged()
{
    allRowsChanged();
}

void ChatsListModel::onUnreadCountChanged()
{
    allRowsChanged();
}

void ChatsListModel::onUserChanged(tkd_zaz_user* user)
{
    if (!m_chatsList || !user) return;
    const uint64_t userId = TKD::Zaz::ZazUser::uidOf(m_ctx, user);
    for (const auto& chat : m_chatsList->chats())
        if (ChatListItem::redrawsForUser(*chat, userId)) chatRowChanged(*chat);
}

void ChatsListModel::onGroupInfoChanged(uint64_t groupId)
{
    // A chat without a group has group id 0, so letting 0 through would redraw all of those.
    if (!m_chatsList || groupId == 0) return;
    for (const auto& chat : m_chatsList->chats())
        if (chat->groupId() == groupId) chatRowChanged(*chat);
}

} // namespace Tallik::Chat
