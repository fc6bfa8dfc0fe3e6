#pragma once
// Tallik::Conf::InviteRecents: the "Recents" tab of the conference invite page. Started with its
// page, it asks the main window for the recent calls of the call's local persona once; on the
// first build after they came they are resolved to contacts of the local persona (a stand-alone
// synthetic contact over the number when none is found, so it can still be invited), each with a
// display text ("Anonymous" when nothing names it) and a lower-case search key. The view: the
// selected people as chips, the search box and the rows, each selecting or unselecting its
// contact; a spinner until the recents came. GUI thread.
#include "Tallik/Mw/RecentItemInfoEx.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Widgets/Text/TextController.h"

#include <QList>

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
    // "number (name)", or the number alone without a name.
    static QString numberAndName(const QString& number, const QString& name);
    // The characters of a number (digits, "+", "*", "#") of text.
    static QString dialable(const QString& text);

private:
    void redraw() const;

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
};

} // namespace Tallik::Conf
