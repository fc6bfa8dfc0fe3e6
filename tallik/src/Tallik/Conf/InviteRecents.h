#pragma once
// Tallik::Conf::InviteRecents: the "Recents" tab of the conference invite page. Started with its
// page, it asks the main window for the recent calls of the call's local persona once; on the
// first build after they came they are resolved to contacts of the local persona (a stand-alone
// synthetic contact over the number when none is found, so it can still be invited), each with a
// display text ("Anonymous" when nothing names it) and a lower-case search key. The view: the
// selected people as chips, the search box and the rows, each selecting or unselecting its
// contact; a spinner until the recents came. A redraw of the view with the recents brings it up to
// date in place. GUI thread.
#include "Tallik/Mw/RecentItemInfoEx.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Text/TextController.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {
class ZazContactsList;
class ZazContactsSelectorModel;
}

namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Conf {

class ConfState;

class InviteRecents {
public:
    InviteRecents(ConfState& state, std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> selection);
    ~InviteRecents();
    InviteRecents(const InviteRecents&) = delete;
    InviteRecents& operator=(const InviteRecents&) = delete;

    // Asks the main window for the recents; their answer redraws page while it is not disposed.
    void start(Utils::ViewPage* page);
    QWidget* createWidget();
    // Brings the view that createWidget made last with the recents up to date in place: the chips
    // follow the selection and the rows the search and the selection; the search box (its text,
    // cursor and the keyboard), the scroll and the rows that show the same stay. False when that
    // view is gone or showed the spinner.
    bool refresh();
    // Forgets the page (a late answer is dropped) and the search.
    void dispose();

    bool isLoaded() const { return m_received.has_value(); }
    // The prepared items (none before the first build after the answer).
    const std::optional<std::vector<Mw::RecentItemInfoEx>>& items() const { return m_items; }
    std::vector<Mw::RecentItemInfoEx> shownItems() const;
    void setSearch(const QString& text);
    // A click on a row: selects or unselects its contact.
    void toggle(const Mw::RecentItemInfoEx& item);

    // One item per recent call, in order; contacts may be null (no contacts list).
    static std::vector<Mw::RecentItemInfoEx> prepare(TKD::UiContext& ctx,
                                                     const std::shared_ptr<TKD::Zaz::ZazContactsList>& contacts,
                                                     const QList<Mw::RecentItemInfo>& recents);
    // The items whose key holds text lower-cased (special characters removed); all for none.
    static std::vector<Mw::RecentItemInfoEx> filter(const std::vector<Mw::RecentItemInfoEx>& items,
                                                    const QString& text);
    // Whether item's key holds query (lower-cased, special characters removed); any item for none.
    static bool matches(const Mw::RecentItemInfoEx& item, const QString& query);
    // "number (name)", or the number alone without a name.
    static QString numberAndName(const QString& number, const QString& name);
    // The characters of a number (digits, "+", "*", "#") of text.
    static QString dialable(const QString& text);

private:
    // A row shows the item at index of the items, its radio on or off.
    struct RowKey {
        size_t index = 0;
        bool on = false;
        bool operator==(const RowKey&) const = default;
    };
    void redraw() const;
    std::vector<Widgets::KeptRows<RowKey>::Wanted> rows();
    QWidget* row(const Mw::RecentItemInfoEx& item);
    // The chips of the selection at the top of the view, or none while it is empty.
    void placeChips();

    ConfState& m_state;
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selection;
    Utils::ViewPage* m_page = nullptr;
    std::optional<QList<Mw::RecentItemInfo>> m_received;
    std::optional<std::vector<Mw::RecentItemInfoEx>> m_items;
    QString m_search;
    Utils::KeepScrollController m_scroll;
    std::shared_ptr<Widgets::TextController> m_searchController = std::make_shared<Widgets::TextController>();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The view made last with the recents, its column, its chips (and the selection they show)
    // and its rows.
    QPointer<QWidget> m_view;
    QPointer<QVBoxLayout> m_column;
    QPointer<QWidget> m_chips;
    std::vector<int64_t> m_chipsOf;
    QPointer<QVBoxLayout> m_rowsLayout;
    QPointer<QScrollArea> m_scrollArea;
    Widgets::KeptRows<RowKey> m_rows;
};

} // namespace Tallik::Conf
