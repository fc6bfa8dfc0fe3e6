#pragma once
// Tallik::Home::HomeView: the home page's view: "Host meeting now", "Schedule meeting" (a menu)
// and "Join meeting"; the persona's scheduled meetings as a row of meeting tiles; the persona's
// regular contacts as a row of tiles closed by the add-contact card (or the empty and syncing
// texts), the suggested contacts, and the groups of the persona's user as a row of group tiles (a
// tap pushes the group's page). Never laid out lower than the reference height (a higher one with
// meetings); card sizes follow the height. Follows the meetings, the users list and the selected
// persona (its contacts list and its user's groups) while it lives; a rebuild keeps a contacts row
// whose filter and card size are unchanged, the top buttons, the empty or syncing row while the
// list's readiness and the card size are unchanged, and the meetings and groups rows while what
// they show is unchanged.
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <QSizeF>

namespace TKD {
class UiContext;
}

class QVBoxLayout;

namespace Tallik::Contacts {
class ContactsRow;
}

namespace TKD::Zaz {
class ZazMeeting;
struct ZazMeetinsListener;
struct ZazUsersListListener;
} // namespace TKD::Zaz

namespace Tallik::Home {

class HomeView : public QScrollArea,
                 public TKD::Zaz::ZazContactsListListenerMixin,
                 public TKD::Zaz::ZazStateListenerMixIn {
public:
    static constexpr double kReference = 680;
    static constexpr double kReferenceWithMeetings = 800;
    // The meetings and groups rows' side padding.
    static constexpr double kRowPadding = 18;

    explicit HomeView(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~HomeView() override;

    static QString emptyText();
    static QString syncingText();

    void hostMeetingNow();
    void showScheduleMenu(QWidget* anchor);
    // The selected persona's meetings, in the meetings model's order.
    std::vector<std::shared_ptr<TKD::Zaz::ZazMeeting>> meetings() const;
    // The groups of the selected persona's user, read again.
    void _reloadGroups();
    const std::vector<TKD::Zaz::ZazGroupInfo>& groups() const { return m_groups; }

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;
    void onSelectedOtherPersona() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* topButtons();
    QWidget* regulars(QSizeF card);
    QWidget* addContactCard(QSizeF card);
    QWidget* emptyRegulars(bool ready, QSizeF card);
    // A horizontally scrolling row of count items, named "home.<key>", its offset kept under key.
    QWidget* scrollRow(Widgets::RowScrollController& scroll, const QString& key, double itemWidth, double height,
                       int count, std::function<QWidget*(int)> item);
    QWidget* meetingsRow(const std::vector<std::shared_ptr<TKD::Zaz::ZazMeeting>>& meetings);
    QWidget* groupsRow();
    void scheduleRebuild();
    // A contacts row of the last build, taken again when its filter and card size are the same,
    // so its tiles (an open panel among them) live through the rebuild.
    struct KeptRow {
        QPointer<Contacts::ContactsRow> row;
        std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter;
        QSizeF card;
        bool used = false;
    };
    // The kept row of that filter (resized to another card size), else a new one.
    Contacts::ContactsRow* keptRow(KeptRow& kept, const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter,
                                   QSizeF card, const std::function<Contacts::ContactsRow*()>& make,
                                   const std::function<void(Contacts::ContactsRow&)>& resize);
    // Listens to the selected persona's contacts list (and no other).
    void listenToPersonaContacts();
    // kept when reuse is set and it exists, else a new one from make (the old one goes). A row
    // taken again keeps a press, a hover, a drag or a slide in it through the rebuild.
    QWidget* keptOr(QPointer<QWidget>& kept, bool reuse, const std::function<QWidget*()>& make);

    TKD::UiContext& m_ctx;
    std::vector<TKD::Zaz::ZazGroupInfo> m_groups;
    Widgets::RowScrollController m_meetingsScroll{m_ctx};
    Widgets::RowScrollController m_groupsScroll{m_ctx};
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_meetingsListener;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    bool m_rebuildPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QVBoxLayout* m_column = nullptr;
    QSize m_builtFor;
    KeptRow m_regularsRow, m_suggestedRow;
    // The rows that show nothing a contacts event or a resize changes: the top buttons always,
    // the meetings row until another list of meetings or persona (its tiles follow their own
    // meetings), the groups row until the groups are read again.
    QPointer<QWidget> m_topButtons, m_meetingsRow, m_groupsRow;
    // The regulars' place while the persona has none: the add-contact card and the long hint once
    // the list is ready, the progress ring and the syncing text before; kept while that and the
    // card size stay, so a press on the card or the ring's turn goes on through a rebuild.
    QPointer<QWidget> m_emptyRow;
    std::optional<std::pair<bool, QSizeF>> m_emptyShows;
    std::vector<std::shared_ptr<TKD::Zaz::ZazMeeting>> m_meetingsBuiltFor;
    bool m_meetingsChanged = true;
    bool m_groupsChanged = true;
    std::shared_ptr<TKD::Zaz::ZazAContactsList> m_list;
};

} // namespace Tallik::Home
