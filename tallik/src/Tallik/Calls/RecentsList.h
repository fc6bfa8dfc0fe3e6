#pragma once
// Tallik::Calls::RecentsList: the Phone tab's recent calls: the search field, the filter mode
// ("All", "Address book", "Tallik users", "My groups") and the list. While a search text or a mode
// other than All is set it shows the matching groups of the selected persona's call history, then
// "Suggestions" from the contacts; otherwise the whole history. A click opens a group (closing the
// one open before): up to four more of its calls and the Call, Message, Meeting and Contact
// information buttons, as the peer's access word allows. Missed-call alerts of the persona are
// cleared while the list is shown and the application is not idle, also when the alert is counted
// only after its group changed. A change of any user's data brings it up to date: each row and
// the mode selector stay while they show the same, with a hover, a tooltip or a press on them.
// The search text, mode and open group outlive the list. GUI thread only.
#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdRecentItem.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/RecentRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
class ZazPhoneHistory;
struct ZazPHListener;
struct ZazContactsListListener;
struct ZazUsersListListener;
}

namespace Tallik::Calls {

class RecentsList : public QWidget, public TKD::TkdUserSessionListenerMixIn {
public:
    explicit RecentsList(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~RecentsList() override;

    // The acl1 field that hides an action: Call bits 0-3, Meeting 8-11, Message 12-15.
    static bool aclHides(uint64_t acl1, int shift) { return ((acl1 >> shift) & 0xF) == 1; }
    static void setMode(TKD::UiContext& ctx, int mode);
    static int mode(TKD::UiContext& ctx);

    QLineEdit* search() const { return m_search; }
    int recentRows() const { return m_recentRows; }
    int suggestionRows() const { return m_suggestionRows; }
    bool isFiltered() const;
    bool hasPendingAlerts() const { return m_alert; }
    // Opens the group of that handle, or closes it when it is open.
    void toggle(tkd_zaz_phg* group);
    tkd_zaz_phg* opened() const;
    // The open group's action buttons by name: "Call", "Message", "Meeting", "Contact information".
    std::vector<QString> actions() const { return m_actions; }
    void runAction(const QString& name);
    void rebuild();

    void onAppIDLEStateChanged() override;
    void onPersonaChanged(const TKD::PersonaPtr&, const TKD::PersonaPtr&) override { rebuild(); }

private:
    void watchHistory();
    void recompute();
    void checkAlerts();
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> suggestions();
    std::shared_ptr<TKD::Zaz::ZazContact> contactOf(const TKD::TkdRecentItem& item) const;
    QWidget* buildRow(const TKD::TkdRecentItem& item);
    QWidget* buildOpened(const TKD::TkdRecentItem& item);

    TKD::UiContext& m_ctx;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_modeSlot = nullptr;
    QPointer<QWidget> m_modes;
    int m_modeShown = 0;
    QVBoxLayout* m_rows = nullptr;
    Widgets::KeptRows<RecentRowShows> m_keptRows;
    std::shared_ptr<TKD::Zaz::ZazPhoneHistory> m_history;
    std::shared_ptr<TKD::Zaz::ZazPHListener> m_historyListener;
    std::shared_ptr<TKD::TkdNotificationListener> m_alertsListener;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_suggestions;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_suggestionsListener;
    bool m_alert = false;
    int m_recentRows = 0;
    int m_suggestionRows = 0;
    std::vector<QString> m_actions;
    std::vector<std::function<void()>> m_actionFns;
};

} // namespace Tallik::Calls
