/*
 * Gathers the groups pane's data from the selected persona's users list, the user's own join
 * requests and a contacts filter, and turns it into rows. Model events and search edits run
 * through _findGroups, which computes fresh Sections, stores them in m_sections and asks for a
 * rebuild on a later turn. rebuildList then describes the wanted rows as keys with factories, and
 * KeptRows fits the layout to them. The search text is shared through the context, so a model
 * event filters by the same text as the last edit. Deferred calls hold a weak m_alive and do
 * nothing once the list is gone.
 */
#include "Tallik/Groups/GroupsList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Groups/GroupsViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <set>

namespace Tallik::Groups {

using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazGroupInfo;

namespace {

// Held as a single of the context and not by the list, so a list built anew starts from the last
// search. The constructor takes the context because single() builds it that way.
struct SearchState {
    explicit SearchState(TKD::UiContext&) {}
    QString text;
};

std::shared_ptr<TKD::Zaz::ZazPersona> selectedPersona(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

} // namespace

QString& GroupsList::searchText(TKD::UiContext& ctx)
{
    return ctx.single<SearchState>().text;
}

GroupsList::GroupsList(TKD::UiContext& ctx, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("groupsList");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Without a selected persona or its contacts list m_filter stays null, so every later use has
    // to test it first.
    if (auto persona = selectedPersona(ctx); persona && persona->contactsList()) {
        m_filter = persona->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kAddressBook,
                                                         ZazContactsFilter::kWithUser, false);
        if (m_filter) {
            // The filter is set up before its listener exists, so these first settings do not call
            // back into _findGroups.
            m_filter->turnSelfContact(false);
            m_filter->turnGroupsOnly();
            m_filter->setFilter(ZazContactsFilter::kWithUser, QString());
            // The callback holds a bare this, so the destructor must remove it. It may fire before
            // m_listLayout is set below, which is harmless only because _findGroups puts the
            // rebuild off to a later turn.
            m_filterListener = m_filter->createListener(nullptr, nullptr, [this] { _findGroups(searchText(m_ctx)); });
        }
    }
    m_usersListener = TKD::Zaz::ZazUsersList::createListener(
        ctx, [this](tkd_zaz_user*) { _findGroups(searchText(m_ctx)); }, nullptr);
    GroupInviteController::of(ctx).addListener(this);
    if (auto* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    // The groups tab shifts the bell's popup by 21.
    auto* header = new Widgets::PersonaHeader(ctx, &GroupsViewController::instance(ctx),
                                              {.key = QString(), .overlayYOffset = 21}, this);
    header->setObjectName("groupsPersonaHeader");
    column->addWidget(header);
    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rp = rule->palette();
    rp.setColor(QPalette::Window, QColor::fromRgba(Widgets::KitColors::paleDivider));
    rule->setPalette(rp);
    column->addWidget(rule);

    Widgets::SearchInputOptions so;
    so.onChanged = [this](const QString& text) {
        // The cleaned text is stored first and then used for filtering, so later model events,
        // which read searchText, search for exactly the same string.
        searchText(m_ctx) = Widgets::SearchInput::removeSpecialChars(text);
        _filterGroups(searchText(m_ctx));
    };
    auto* search = new Widgets::SearchInput(ctx, so, this);
    search->setObjectName("groupsSearch");
    search->field()->setText(searchText(ctx));
    auto* searchRow = new QWidget(this);
    auto* sr = new QVBoxLayout(searchRow);
    sr->setContentsMargins(16, 12, 16, 8);
    sr->addWidget(search);
    column->addWidget(searchRow);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName("groupsListBody");
    m_listLayout = new QVBoxLayout(body);
    // The 80 px at the bottom let the last tile scroll up from the corner where the add button
    // lies over the list.
    m_listLayout->setContentsMargins(0, 0, 0, 80);
    m_listLayout->setSpacing(0);
    // The body grows to hold every section: the tiles keep their height and the list scrolls.
    m_listLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_listLayout->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* add = Widgets::Button::positionedAdd(
        ctx,
        [this] {
            if (m_options.onCreate) m_options.onCreate();
        },
        this);
    add->setObjectName("groupsAddButton");
    m_addButton = add;

    // _filterGroups only schedules a rebuild. The direct rebuildList after it fills the list
    // before the constructor returns, and the scheduled one then finds equal keys and keeps the
    // rows.
    _filterGroups(searchText(ctx));
    rebuildList();
    std::weak_ptr<bool> alive = m_alive;
    // Runs once the constructor has returned, and not at all if the list is gone by then. The
    // answer comes back through onMyPendingRequestsLoaded, so this list must already be a listener
    // of the controller.
    ctx.scheduler().after(0, [&ctx, alive] {
        if (alive.lock()) GroupInviteController::of(ctx).loadMyPendingRequests();
    });
}

GroupsList::~GroupsList()
{
    *m_alive = false;
    // The listener goes before the filter is destroyed. The other registrations below also point
    // at this object and must end here, or a later event would call into a deleted list. The
    // lookups are null-checked because the controller or the session may already be gone.
    if (m_filter) {
        m_filter->removeListener(m_filterListener);
        m_filter->destroy();
    }
    TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
    if (auto* c = m_ctx.findSingle<GroupInviteController>()) c->delListener(this);
    if (auto* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
}


// Appends to the sections without clearing them, so the caller passes empty ones. The name is
// matched as first and last name joined by one space: "Chess" and "Club" give "chess club", which
// the text "s C" finds across the gap. An empty last name adds no trailing space.
void GroupsList::splitGroups(const std::vector<ZazGroupInfo>& groups, const std::function<uint64_t(uint64_t)>& owner,
                             uint64_t myUid, const QString& text, Sections& into)
{
    for (const ZazGroupInfo& g : groups) {
        if (g.groupId == 0) continue;
        if (!text.isEmpty()) {
            QString name = g.info.firstName;
            if (!g.info.lastName.isEmpty()) name += ' ' + g.info.lastName;
            if (!name.toLower().contains(text.toLower())) continue;
        }
        (owner(g.groupId) == myUid ? into.owned : into.member).push_back(g);
    }
}

// The filter narrows the suggestions, while _findGroups applies the same text to the user's groups
// and requests. It is called directly so that the sections are recomputed even when there is no
// filter.
void GroupsList::_filterGroups(const QString& text)
{
    if (m_filter) m_filter->setFilter(ZazContactsFilter::kWithUser, text, true);
    _findGroups(text);
}

// Recomputes all four sections from nothing and swaps them in whole, so an entry that left the
// models leaves the list too. With no persona or users list the owned and member sections are
// empty, but requests and suggestions are still gathered.
void GroupsList::_findGroups(const QString& text)
{
    Sections s;
    auto persona = selectedPersona(m_ctx);
    if (persona && persona->usersList()) {
        auto users = persona->usersList();
        auto user = persona->user();
        std::vector<ZazGroupInfo> groups;
        const uint32_t n = user ? user->groupsCount() : 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t id = user->groupId(i);
            if (id != 0) groups.push_back(users->groupInfo(id));
        }
        splitGroups(
            groups, [&](uint64_t id) { return users->groupOwner(id); }, GroupPage::myUid(m_ctx), text, s);
    }
    s.requests = GroupInviteController::of(m_ctx).findMyRequests(text);
    if (m_filter) {
        // A group the user owns or is in stands in its own section only, though its book record
        // passes the filter too.
        std::set<uint64_t> listed;
        for (const auto* section : {&s.owned, &s.member})
            for (const ZazGroupInfo& g : *section) listed.insert(g.groupId);
        for (uint32_t i = 0; i < m_filter->size(); ++i) {
            auto contact = m_filter->localObjAt(i);
            if (!contact) continue;
            contact->loadFullInfo();
            const TKD::Zaz::ZazContactInfo& info = contact->userInfo();
            // The record is compared by its groupId, or by its userId when groupId is 0. With
            // groups 7 and 9 listed above, a record with groupId 0 and userId 9 is dropped, and
            // one with userId 12 becomes a suggestion.
            if (listed.contains(info.groupId ? info.groupId : info.userId)) continue;
            ZazGroupInfo g;
            g.groupId = info.userId;
            g.info = info;
            s.suggestions.push_back(g);
        }
    }
    m_sections = std::move(s);
    scheduleRebuild();
}

// The given sections last until the next _findGroups, which replaces them with the models' own.
void GroupsList::showSections(const Sections& sections)
{
    m_sections = sections;
    rebuildList();
}

// The sections are not recomputed. Only the selected flag in the row keys changes, so just the
// tile losing the highlight and the one gaining it get new keys.
void GroupsList::setSelectedId(std::optional<uint64_t> id)
{
    if (m_options.selectedId == id) return;
    m_options.selectedId = id;
    scheduleRebuild();
}

// Merges requests: three model events in one turn lead to one rebuild, which shows the sections of
// the last of them.
void GroupsList::scheduleRebuild()
{
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    std::weak_ptr<bool> alive = m_alive;
    m_ctx.scheduler().after(0, [this, alive] {
        if (!alive.lock()) return;
        // Cleared before the rebuild, so a request made while the rows are being built schedules
        // another pass instead of being lost.
        m_rebuildPending = false;
        rebuildList();
    });
}

QWidget* GroupsList::sectionHeader(const QString& text)
{
    auto* label =
        Widgets::KitLabel::make(text, Widgets::KitFont::semibold(13), QColor::fromRgba(Widgets::KitColors::grey));
    label->setObjectName("groupsSection");
    label->setContentsMargins(16, 16, 16, 6);
    return label;
}

// Builds the full list of wanted rows in display order and leaves it to KeptRows which widgets to
// keep. A row is kept by its key, so whatever a tile shows has to be part of RowKey, or a change
// of it would not reach the screen.
void GroupsList::rebuildList()
{
    const std::optional<uint64_t> selected = m_options.selectedId;
    TKD::UiContext& ctx = m_ctx;
    auto select = m_options.onSelect;
    // A kept tile goes on using the callback it was made with. This one holds the context and a
    // copy of onSelect, which does not change after construction, so it does not go stale. A
    // request tile has no group, so its info is looked up by the invite's numeric group id at the
    // time of the tap.
    GroupWidget::OnTap tap = [&ctx, select](const std::optional<ZazGroupInfo>& g, const std::optional<Invite>& inv) {
        if (!select) return;
        if (g) return select(*g);
        if (!inv) return;
        auto persona = selectedPersona(ctx);
        ZazGroupInfo info;
        if (persona && persona->usersList()) info = persona->usersList()->groupInfo(inv->group.id.toULongLong());
        select(info);
    };
    std::vector<Widgets::KeptRows<RowKey>::Wanted> wanted;
    auto header = [&](const QString& title) {
        wanted.push_back({RowKey{.title = title}, [this, title] { return sectionHeader(title); }});
    };
    auto tile = [&](RowKey key) {
        GroupWidget::Options o;
        o.invite = key.invite;
        o.isSelected = key.selected;
        o.lastItem = key.last;
        o.onRequestsClick = m_options.onReviewRequests;
        // Copied out before the key is moved into the row below, since the factory needs the group
        // when it runs later.
        const std::optional<ZazGroupInfo> group = key.group;
        wanted.push_back({std::move(key), [&ctx, group, tap, o] { return new GroupWidget(ctx, group, tap, o); }});
    };
    auto groupSection = [&](const QString& title, const std::vector<ZazGroupInfo>& list) {
        if (list.empty()) return;
        header(title);
        // The last flag is part of the key: when a third group joins a section of two, the second
        // tile goes from last to not last and so is made again.
        for (size_t i = 0; i < list.size(); ++i)
            tile({.group = list[i],
                  .values = GroupWidget::valuesFor(ctx, list[i], std::nullopt, false),
                  .selected = selected && list[i].groupId == *selected,
                  .last = i + 1 == list.size()});
    };
    // Requests come first and do not use groupSection, because their tiles carry an invite in
    // place of a group and match the selection by the invite's id read as a number.
    if (!m_sections.requests.empty()) {
        header("Your requests");
        for (size_t i = 0; i < m_sections.requests.size(); ++i) {
            const Invite& invite = m_sections.requests[i];
            tile({.invite = invite,
                  .values = GroupWidget::valuesFor(ctx, std::nullopt, invite, false),
                  .selected = selected && invite.group.id.toULongLong() == *selected,
                  .last = i + 1 == m_sections.requests.size()});
        }
    }
    groupSection("Groups owned by you", m_sections.owned);
    groupSection(QString::fromUtf8("Groups you\u2019re in"), m_sections.member);
    groupSection("Suggestions", m_sections.suggestions);
    m_rows.place(m_listLayout, std::move(wanted));
}

} // namespace Tallik::Groups
