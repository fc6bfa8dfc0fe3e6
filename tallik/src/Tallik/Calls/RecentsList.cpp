/*
 * Shows either the whole call history or, while a search or mode filters it, copies of the
 * matching groups followed by suggested contacts. The search text, mode, filtered items and open
 * group live in one shared state, and a list object holds only its widgets and listeners. Input
 * and most listeners lead to rebuild, which attaches to the current history, recomputes the filter
 * if it is stale, handles alerts and then describes the wanted rows. Row widgets are made from
 * those descriptions by KeptRows. The open row also fills the action tables that runAction reads.
 */
#include "Tallik/Calls/RecentsList.h"

#include "TKD/TkdNotificationCenter.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Calls/PhoneLeftPanel.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Calls/RecentsSearch.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace Tallik::Calls {

namespace {

// Process-wide: every recents list shares them.
struct RecentsState {
    explicit RecentsState(TKD::UiContext&) {}
    QString search;
    // The cleaned search text that items and filtered were computed for. It is set to a lone line
    // break when they must be computed again although the text is the same.
    QString lastCleaned;
    bool filtered = false;
    // Copies of the matching groups, in history order; empty while nothing is filtered.
    std::vector<TKD::TkdRecentItem> items;
    int mode = 1;
    // The one open group, or null. It is not owned, and here it is only compared with the handles
    // of groups.
    tkd_zaz_phg* opened = nullptr;
};

RecentsState& stateOf(TKD::UiContext& ctx)
{
    return ctx.single<RecentsState>();
}

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

// Positions in a contact's access word, one per action, which buildOpened hands to aclHides.
constexpr int kCallShift = 0;
constexpr int kMeetingShift = 8;
constexpr int kMessageShift = 12;

} // namespace

// Only stores the mode. A list made afterwards follows it, since the constructor marks the filter
// as stale; a list already shown is not told.
void RecentsList::setMode(TKD::UiContext& ctx, int mode)
{
    stateOf(ctx).mode = mode;
}

int RecentsList::mode(TKD::UiContext& ctx)
{
    return stateOf(ctx).mode;
}

RecentsList::RecentsList(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("recentsList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    Widgets::SearchInput* input = PhoneLeftPanel::buildSearch(
        ctx, stateOf(ctx).search,
        [this](const QString& t) {
            // The text is stored first because rebuild reads it from the shared state, not from
            // the field.
            stateOf(m_ctx).search = t;
            rebuild();
        },
        this);
    input->setObjectName("recentsSearch");
    m_search = input->field();
    column->addWidget(input);
    // A layout of its own keeps the place between search field and rows, so that a replaced mode
    // selector lands there again.
    m_modeSlot = new QVBoxLayout;
    m_modeSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_modeSlot);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // Few rows stay together at the top instead of spreading over the height.
    m_rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    // The history tells a group's change before the centre counts its new alert: a shown list
    // clears an alert that arrives so.
    m_alertsListener = TKD::TkdNotificationCenter::of(ctx).createListener([this] {
        if (isVisible()) checkAlerts();
    });
    // Any change of a user rebuilds the list; rows whose description is unchanged are kept, which
    // limits the work.
    m_usersListener = TKD::Zaz::ZazUsersList::createListener(ctx, [this](tkd_zaz_user*) { rebuild(); });
    // A new list reads the history as it is now.
    stateOf(ctx).lastCleaned = QString("\n");
    rebuild();
}

// The listeners hold this, so each must be taken off before the object goes. The session is asked
// for again and may be gone by now. The suggestions filter loses its listener before it is
// destroyed, so that it cannot call back into a half destroyed list.
RecentsList::~RecentsList()
{
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
    TKD::TkdNotificationCenter::of(m_ctx).delListener(m_alertsListener);
    TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
    if (m_history && m_historyListener) m_history->removeListener(m_historyListener);
    if (m_suggestions) {
        if (m_suggestionsListener) m_suggestions->removeListener(m_suggestionsListener);
        m_suggestions->destroy();
    }
}

// Tells the result of the last recompute, not whether the text typed since would filter.
bool RecentsList::isFiltered() const
{
    return stateOf(m_ctx).filtered;
}

tkd_zaz_phg* RecentsList::opened() const
{
    return stateOf(m_ctx).opened;
}

// Follows the selected persona's history. Called at each rebuild, it returns early while the
// history is the same; otherwise the listener moves from the old history to the new one. Without a
// persona the dummy history is used, so that there is an object to listen to.
void RecentsList::watchHistory()
{
    const auto persona = personaOf(m_ctx);
    std::shared_ptr<TKD::Zaz::ZazPhoneHistory> history = persona ? persona->phoneHistory() : nullptr;
    if (!history) history = TKD::Zaz::ZazPhoneHistory::dummy(m_ctx);
    if (history == m_history) return;
    if (m_history && m_historyListener) m_history->removeListener(m_historyListener);
    m_history = history;
    m_historyListener = m_history->createListener([this](tkd_zaz_phg*, bool) {
        // The filtered items are copies: read them again.
        stateOf(m_ctx).lastCleaned = QString("\n");
        rebuild();
    });
    // The items were copied from the former history, so the next comparison in rebuild has to
    // fail.
    stateOf(m_ctx).lastCleaned = QString("\n");
}

// Made at first use and then kept for the life of the list. While there is no contacts list the
// result is null and nothing is stored, so a later call tries again; callers must test for null.
std::shared_ptr<TKD::Zaz::ZazContactsFilter> RecentsList::suggestions()
{
    if (m_suggestions) return m_suggestions;
    const auto list = Contacts::ContactsPickerWidget::contactsList(m_ctx);
    if (!list) return nullptr;
    m_suggestions = list->createFilter(TKD::Zaz::ZazContactsList::kAddressBook, 3, false);
    m_suggestions->turnSelfContact(true);
    m_suggestions->turnWithGroups(false);
    m_suggestions->setFilter(1, QString());
    m_suggestionsListener = m_suggestions->createSimpleListener([this] {
        // Suggestions show only in a filtered list, so other changes of the filter need no
        // rebuild.
        if (isFiltered()) rebuild();
    });
    return m_suggestions;
}

// Computes the filtered state from the search text and the mode. An unfiltered query leaves no
// items, and rebuild then reads the history directly.
void RecentsList::recompute()
{
    RecentsState& s = stateOf(m_ctx);
    const QString cleaned = Widgets::SearchInput::removeSpecialChars(s.search);
    // Stored before the suggestions filter is set below, so that a rebuild started by its listener
    // finds the text up to date and does not compute again.
    s.lastCleaned = cleaned;
    const RecentsQuery query = RecentsQuery::of(cleaned, s.mode);
    s.items.clear();
    s.filtered = query.isFiltered();
    if (!s.filtered) return;
    const auto persona = personaOf(m_ctx);
    const std::shared_ptr<TKD::Zaz::ZazContactsList> contacts = persona ? persona->contactsList() : nullptr;
    for (uint32_t i = 0, n = m_history ? m_history->size() : 0; i < n; ++i) {
        const TKD::TkdRecentItem item = m_history->group(i);
        RecentsCandidate c{item.name(), item.displayNumber(), item.flags(), {}, {}};
        const uint64_t uid = item.userId();
        // Both lookups are passed as functions, so that RecentsSearch::keeps can ask for them only
        // when its query needs them.
        c.inAddressBook = [contacts, uid] { return contacts && contacts->isInAddressBook(uid); };
        c.inMyGroups = [contacts, uid] { return contacts && contacts->isInMyGroups(uid); };
        if (RecentsSearch::keeps(query, c)) s.items.push_back(item);
    }
    // The suggestions get the same mode and query as the groups, with the text in the form that
    // SearchNumber gives for filters.
    if (const auto f = suggestions()) f->setFilter(uint32_t(s.mode), Utils::SearchNumber::forFilter(m_ctx, query.text));
}

// Clears the missed-call alerts once the user is there to see them. While the session is idle or
// absent, the alerts stay and m_alert remembers that they wait; onAppIDLEStateChanged picks them
// up. Without a persona the count is asked for uid 0.
void RecentsList::checkAlerts()
{
    const auto persona = personaOf(m_ctx);
    const uint64_t uid = persona ? persona->uid() : 0;
    if (TKD::TkdNotificationCenter::of(m_ctx).phoneHistoryAlersFor(uid) == 0) {
        m_alert = false;
        return;
    }
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!session || session->isIdle()) {
        m_alert = true;
        return;
    }
    if (m_history) m_history->clearAlerts();
    m_alert = false;
}

void RecentsList::onAppIDLEStateChanged()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    // The rebuild runs checkAlerts, which now finds an active session and clears what was left
    // waiting.
    if (m_alert && session && !session->isIdle()) rebuild();
}

// The flag of the group decides the lookup: service users go through needForUser, other peers
// through findByUID. The result may be null, and callers test for it.
std::shared_ptr<TKD::Zaz::ZazContact> RecentsList::contactOf(const TKD::TkdRecentItem& item) const
{
    const auto persona = personaOf(m_ctx);
    const auto& list = persona ? persona->contactsList() : nullptr;
    if (!list) return nullptr;
    return (item.flags() & TKD::TkdRecentItem::kFlagServiceUser) ? list->needForUser(item.userId())
                                                                 : list->findByUID(item.userId());
}

// With group A open, a toggle of A leaves none open, while a toggle of B closes A and opens B. The
// state is shared, so another list follows at its next rebuild.
void RecentsList::toggle(tkd_zaz_phg* group)
{
    RecentsState& s = stateOf(m_ctx);
    s.opened = s.opened == group ? nullptr : group;
    rebuild();
}

// Runs the first action of the open row that has this name; an unknown name does nothing.
void RecentsList::runAction(const QString& name)
{
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i] == name) {
            // A copy, because the action may lead to a rebuild that clears m_actionFns while the
            // function is still running.
            const auto fn = m_actionFns[i];
            fn();
            return;
        }
}

QWidget* RecentsList::buildRow(const TKD::TkdRecentItem& item)
{
    tkd_zaz_phg* handle = item.handle();
    // Only the open group gets the larger box; both forms start with the same row, whose click
    // toggles the group.
    if (handle != opened()) {
        QWidget* row = Mw::Recent::build2(m_ctx, item, [this, handle] { toggle(handle); });
        row->setObjectName("recentRow");
        return row;
    }
    return buildOpened(item);
}

// Builds the open group: its usual row, then the earlier calls, then the round action buttons. It
// also refills m_actions and m_actionFns, which therefore belong to the row built last.
QWidget* RecentsList::buildOpened(const TKD::TkdRecentItem& item)
{
    tkd_zaz_phg* handle = item.handle();
    auto* box = new QWidget;
    box->setObjectName("recentRowOpen");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(Mw::Recent::build2(m_ctx, item, [this, handle] { toggle(handle); }));
    column->addSpacing(8);
    // Entry 0 is left out because the row above stands for the latest call. A group of 3 calls
    // lists entries 1 and 2, one of 9 lists 1 to 4.
    for (uint32_t i = 1; i <= 4 && i < item.count(); ++i) {
        const TKD::TkdRecentEntry e = item.zazEntry(i);
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::idleLine).name()));
        auto* entry = new QWidget;
        entry->setObjectName("recentEntry");
        auto* l = new QVBoxLayout(entry);
        l->setContentsMargins(48, 0, 0, 0);
        l->setSpacing(4);
        l->addWidget(line);
        l->addWidget(Mw::Recent::buildItem2Ex(m_ctx, e.cost, e.duration, e.startTime, e.type));
        column->addWidget(entry);
    }
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = contactOf(item);
    // Without a contact both values are 0, so the access tests run on an empty word and a call is
    // started with uid 0 beside the number.
    const uint64_t acl = contact ? contact->acl1() : 0;
    const uint64_t uid = contact ? contact->userId() : 0;
    const bool serviceUser = item.flags() & TKD::TkdRecentItem::kFlagServiceUser;
    // The actions hold the context and copies of the values they need, not this: a number lookup
    // answers later, when the list may no longer exist.
    TKD::UiContext* c = &m_ctx;
    auto call = [c, item, uid](bool meeting) {
        TKD::TkdUserSession* session = TKD::TkdUserSession::current(*c);
        if (!session) return;
        TKD::TkdUserSession::OutCall more;
        more.name = item.name();
        more.localNumber = item.localNumber();
        more.isMeet = meeting;
        session->startOutCall2(uid, item.callNumber(), item.displayNumber(), more);
    };
    m_actions.clear();
    m_actionFns.clear();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(48, 8, 0, 0);
    row->setSpacing(12);
    auto add = [&](const QString& name, const QString& icon, std::function<void()> fn) {
        // Name and function share an index in the two vectors, which runAction relies on, so they
        // must be added together.
        m_actions.push_back(name);
        m_actionFns.push_back(fn);
        Widgets::RoundLink* b = Widgets::Button::roundAction(m_ctx, icon, fn);
        b->setFixedSize(40, 40);
        b->setObjectName("recentAction");
        Widgets::TooltipOwner::withText(m_ctx, b, name);
        row->addWidget(b);
    };
    if (!aclHides(acl, kCallShift)) add("Call", "assets/img/phone.svg", [call] { call(false); });
    if (!aclHides(acl, kMessageShift))
        add("Message", "assets/img/chat.svg",
            [c, number = item.callNumber()] { Utils::PhoneNumber::openChatForNumber(*c, number); });
    // A meeting needs a peer that is a service user besides an access word that does not hide it.
    if (serviceUser && !aclHides(acl, kMeetingShift)) add("Meeting", "assets/img/users.svg", [call] { call(true); });
    // A valid contact is shown at once. Otherwise the number is looked up, and the contact of the
    // user id in the answer is shown if it is valid and resolved.
    add("Contact information", "assets/img/info.svg", [c, contact, number = item.callNumber()] {
        if (contact && contact->isValidObj()) {
            PhoneViewController::instance(*c).showContact(contact);
            return;
        }
        Utils::PhoneNumber::lookup(
            *c, number,
            [c, number](const TKD::Zaz::ZazNLCEntry& entry) {
                const auto persona = personaOf(*c);
                const auto& list = persona ? persona->contactsList() : nullptr;
                std::shared_ptr<TKD::Zaz::ZazContact> found =
                    entry.userId && list ? list->needForUser(entry.userId) : nullptr;
                if (!found || !found->isValidObj() || !found->isResolved()) {
                    // Nothing usable was found: a contact made of the number alone, as both name
                    // and call number, lets the view open all the same.
                    TKD::Zaz::ZazContact::SyntheticFields f;
                    f.displayName = number;
                    f.callNumber = number;
                    f.acl1 = 0x1110;
                    found = TKD::Zaz::ZazContact::synthetic(*c, f);
                }
                PhoneViewController::instance(*c).showContact(found);
            },
            true);
    });
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// Brings the whole view in line with the shared state. The order matters: watchHistory may mark
// the filter as stale, the comparison after it acts on that, and the rows are described from the
// result.
void RecentsList::rebuild()
{
    watchHistory();
    RecentsState& s = stateOf(m_ctx);
    // Only the text is compared, so whoever changes the mode or the history must recompute or
    // reset lastCleaned.
    if (Widgets::SearchInput::removeSpecialChars(s.search) != s.lastCleaned) recompute();
    checkAlerts();
    // The mode selector: made anew only for another mode.
    if (!m_modes || m_modeShown != s.mode) {
        if (m_modes) {
            // The selector's own callback can lead here, so it is hidden now and deleted once
            // control is back in the event loop.
            m_modes->hide();
            m_modes->deleteLater();
        }
        m_modes = Contacts::CntList::buildModeSelector(
            m_ctx, uint32_t(s.mode),
            [this](uint32_t m) {
                stateOf(m_ctx).mode = int(m);
                // The search text is unchanged by a new mode, so rebuild alone would keep the old
                // items.
                recompute();
                rebuild();
            },
            true);
        m_modeShown = s.mode;
        m_modeSlot->addWidget(m_modes);
        m_modes->show();
    }
    // The rows: each kept while it shows the same (a row of the old list may be the one that asked:
    // one that goes does so once its press is over).
    std::vector<Widgets::KeptRows<RecentRowShows>::Wanted> wanted;
    // A fixed vertical policy holds each row at the height of its size hint.
    auto fixed = [](QWidget* w) {
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return w;
    };
    bool openWanted = false;
    auto wantRecent = [&](const TKD::TkdRecentItem& item) {
        const bool open = item.handle() == opened();
        openWanted = openWanted || open;
        // Each wanted row pairs its description with a function that makes the widget. The
        // function copies the item, so it does not depend on the loop that described the row.
        wanted.push_back({RecentRowShows::of(m_ctx, item, contactOf(item), open),
                          [this, item, fixed] { return fixed(buildRow(item)); }});
    };
    m_recentRows = 0;
    m_suggestionRows = 0;
    if (s.filtered) {
        for (const TKD::TkdRecentItem& item : s.items) {
            wantRecent(item);
            ++m_recentRows;
        }
        if (const auto f = suggestions()) {
            std::shared_ptr<TKD::Zaz::ZazContact> previous;
            for (uint32_t i = 0, n = f->size(); i < n; ++i) {
                if (i == 0)
                    wanted.push_back({RecentRowShows::header(), [fixed] {
                                          auto* header = new QLabel("Suggestions");
                                          header->setObjectName("recentsSuggestions");
                                          header->setFont(Widgets::KitFont::semibold(14));
                                          header->setContentsMargins(0, 12, 0, 4);
                                          return fixed(header);
                                      }});
                std::shared_ptr<TKD::Zaz::ZazContact> contact = f->localObjAt(i);
                // The short info is loaded before the description is taken, since the description
                // has to hold what the row will show.
                if (contact->handle()) contact->loadShortInfo(f.get());
                // Moves the window on by one: at i = 2, before becomes contact 1 and previous
                // becomes contact 2. At i = 0 there is none before, and null is passed.
                const std::shared_ptr<TKD::Zaz::ZazContact> before = std::exchange(previous, contact);
                wanted.push_back({RecentRowShows::of(*contact, i > 0 ? before.get() : nullptr, i), [this, f, i, fixed] {
                                      Contacts::CntList::ItemOptions o;
                                      o.abcGroup = false;
                                      o.suggestionsMark = false;
                                      o.showSmsPrice = false;
                                      TKD::UiContext* c = &m_ctx;
                                      QWidget* row = Contacts::CntList::buildItem(
                                          m_ctx, f, i,
                                          [c, f, i] {
                                              // The contact is fetched from the filter at the
                                              // click and may be null by then. The captured
                                              // pointer shares ownership of the filter object.
                                              const std::shared_ptr<TKD::Zaz::ZazContact> contact = f->at(i);
                                              if (!contact) return;
                                              contact->loadShortInfo();
                                              if (contact->isValidObj())
                                                  PhoneViewController::instance(*c).showContact(contact);
                                          },
                                          o);
                                      row->setObjectName("recentSuggestion");
                                      return fixed(row);
                                  }});
                ++m_suggestionRows;
            }
        }
    } else if (m_history) {
        for (uint32_t i = 0, n = m_history->size(); i < n; ++i) {
            wantRecent(m_history->group(i));
            ++m_recentRows;
        }
    }
    // The open row, kept or made, holds the actions; none shows without it.
    if (!openWanted) {
        m_actions.clear();
        m_actionFns.clear();
    }
    // The descriptions are handed over in display order: groups first, then the header and the
    // suggestions.
    m_keptRows.place(m_rows, std::move(wanted));
}

} // namespace Tallik::Calls
