#pragma once
// Tallik::Chat::ChatsListWidget: the chats of one persona under a search field: a list view over
// ChatsListModel painted by ChatListItemDelegate. A tap on a chat, a group or a suggested contact
// or number hands a chat to onTap; with menus on, a right click on a chat opens its context menu.
// Suggested contacts show as the contacts list's rows (index widgets of the rows in view).
// The search text lives in the given controller (it outlives the list). GUI thread only.
#include "Tallik/Chat/ChatRowTicker.h"
#include "Tallik/Chat/ChatsListModel.h"
#include "Tallik/Contacts/ContactRowShows.h"

#include <QPointer>
#include <QWidget>

#include <QPoint>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QListView;

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class TextController;
}
namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::Chat {

class ChatListItemDelegate;

class ChatsListWidget : public QWidget {
public:
    using OnTap = std::function<void(const std::shared_ptr<TKD::Zaz::ZazChat>& chat)>;
    static constexpr int kSideMargin = 16;
    static constexpr int kSearchGap = 8;
    static constexpr int kDotsMs = ChatRowTicker::kStepMs;

    ChatsListWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazPersona> persona, OnTap onTap,
                    std::shared_ptr<Widgets::TextController> searchController,
                    std::shared_ptr<TKD::Zaz::ZazChat> selectedChat, bool withMenu, QWidget* parent = nullptr);
    ~ChatsListWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // One chat's row alone, with a list state of its own and no menu.
    static QWidget* buildItem(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, OnTap onTap,
                              QWidget* parent = nullptr);

    // New settings of the same list (its model and search stay).
    void setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona);
    void setSelectedChat(const std::shared_ptr<TKD::Zaz::ZazChat>& chat);

    // The pointer at a viewport position (none: it left): over a verified mark its tooltip shows.
    void hoverAt(std::optional<QPoint> pos);
    // The overlay id of the verified mark's tooltip while shown, else -1.
    int64_t verifiedTipId() const { return m_tipId; }

    // A tap on row (chat, group or suggestion).
    void tapRow(int row);
    // The context menu of a chat row at a window position; none for other rows or without menus.
    void showMenu(int row, QPointF windowPos);

    ChatsListModel& model() const { return *m_model; }
    QListView* view() const { return m_view; }
    Widgets::SearchInput* search() const { return m_search; }

private:
    void tapSuggestion(uint32_t index);
    // The suggestion rows in view get the contacts list's own contact row (name, number, price,
    // favourite star), with the "Suggestions" header above the first; the delegate paints the rest.
    void placeSuggestionRows();
    // The suggestions changed under an unchanged search: a row that shows the same contact at the
    // same place stays; the others are made again, but for one that holds a press, which is made
    // again once the press is over.
    void refreshSuggestionRows();
    // What the suggestion at view row shows now; none for other rows or without suggestions.
    std::optional<Contacts::ContactRowShows> suggestionShows(int row) const;
    // Whether the suggestion widget at view row was made for what that row shows now.
    bool showsCurrent(int row, QWidget* widget) const;
    void openNumber(const QString& number);
    void startChatWith(uint64_t uid);

    TKD::UiContext& m_ctx;
    OnTap m_onTap;
    std::shared_ptr<Widgets::TextController> m_controller;
    bool m_withMenu;
    ChatsListModel* m_model;
    ChatListItemDelegate* m_delegate;
    QListView* m_view;
    Widgets::SearchInput* m_search;
    int m_pressedRow = -1;
    int64_t m_tipId = -1;
    // A suggestion row kept through a refresh for the press on it.
    QPointer<QWidget> m_heldRow;
    // What each suggestion widget was made to show (entries leave with their widgets).
    std::map<const QWidget*, Contacts::ContactRowShows> m_rowShows;
    QRect m_tipRect;
    // While a row types or waits, its dots and spinner move on.
    ChatRowTicker m_ticker;
};

} // namespace Tallik::Chat
