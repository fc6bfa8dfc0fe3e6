/*
 * Lists a group's join requests, invitations and members under a search field that stays while the
 * sections below it change. Typing, refresh() and setGroup() all go through filter(), which sets
 * the members filter and copies the matching invites, and then ask for one redraw on the next turn
 * of the event loop. The redraw compares a text key of everything on show with the last one drawn
 * and stops when they match; otherwise buildSections() hands over keyed rows, so unchanged rows
 * survive. The view does not listen to its members filter, so its owner has to call refresh() when
 * the data changes.
 */
#include "Tallik/Groups/GroupMembersView.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace Tallik::Groups {

using namespace Widgets;
using TallikRest::Group::GroupInvite;

namespace {

// A row that opens its contact on a click and offers its context menu on a secondary press.
class MemberRow : public QWidget {
public:
    // Without onMenu a secondary press does nothing, as on the rows of invites.
    MemberRow(std::function<void()> onTap, std::function<void(QPointF)> onMenu = nullptr)
        : m_onTap(std::move(onTap)), m_onMenu(std::move(onMenu))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // For a widget's event scenePosition() is relative to the window, not to the row, and the
        // menu is placed from that.
        if (e->button() == Qt::RightButton && m_onMenu) m_onMenu(e->scenePosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The tap counts on release and inside the row, so a press can be called off by dragging
        // away before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
            auto tap = m_onTap; // the page may redraw and delete this row
            tap();
        }
    }

private:
    std::function<void()> m_onTap;
    std::function<void(QPointF)> m_onMenu;
};

// The member's name in one line, fading at its end.
QWidget* nameText(const QString& text)
{
    auto* name = new FadeText(text, TextLook{15, QFont::Normal, KitColors::darkText});
    name->setObjectName("groupMemberName");
    return name;
}

// A bit mask, tested with &: flags of 2 or 3 show the badge, flags of 1 or 4 do not.
constexpr uint32_t kVerifiedFlag = 2;

std::shared_ptr<TKD::Zaz::ZazPersona> selectedPersona(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

} // namespace

GroupMembersView::GroupMembersView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group,
                                   const QString& search, std::function<void(const QString&)> onSearch,
                                   QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_push(std::move(push)), m_group(GroupPage::freshRecord(ctx, std::move(group)))
{
    setObjectName("groupMembersView");
    setMaximumWidth(500);
    auto persona = selectedPersona(ctx);
    // Without a group, a persona or a contacts list there is no filter, and the member section
    // stays empty; the later uses of m_members test for that.
    if (m_group && persona && persona->contactsList())
        m_members = persona->contactsList()->createGroupFilter(m_group->groupId);
    if (m_members) m_members->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, QString());
    // Ownership has to be known before buildSections() below, which uses it to decide whether a
    // header carries the invite link.
    findOwner();
    m_search = search;
    filter(search);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);
    SearchInputOptions so;
    so.hintText = "Search";
    // The field stays while the sections below it follow the text: its focus and cursor are kept.
    QPointer<GroupMembersView> self(this);
    so.onChanged = [self, onSearch](const QString& text) {
        const QString clean = SearchInput::removeSpecialChars(text);
        // The page gets the text before the view is checked, so the search is kept for its next
        // drawing even when the view is already gone.
        if (onSearch) onSearch(clean);
        if (!self) return;
        self->m_search = clean;
        self->_filterMembers(clean);
    };
    auto* field = new SearchInput(m_ctx, so, this);
    field->field()->setText(search);
    auto* sw = new QWidget(this);
    auto* sl = new QVBoxLayout(sw);
    sl->setContentsMargins(16, 0, 16, 8);
    sl->addWidget(field);
    column->addWidget(sw);

    // The sections scroll under the search field.
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName("groupMembersScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName("groupMembersBody");
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    m_sections = new QVBoxLayout(body);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    // The first drawing is made at once; later ones wait for the next turn through redrawSoon().
    buildSections(m_sections);
}

GroupMembersView::~GroupMembersView()
{
    if (m_members) m_members->destroy();
}

void GroupMembersView::_filterMembers(const QString& text)
{
    // The data follows the text at once and the rows a turn later, so several changes in one turn
    // cost several filterings but one redraw.
    filter(text);
    redrawSoon();
}

void GroupMembersView::refresh()
{
    // Filtering again with the same text is what picks up new invites, because m_requests and
    // m_invitations are copies taken at the last filtering.
    _filterMembers(m_search);
}

void GroupMembersView::findOwner()
{
    auto persona = selectedPersona(m_ctx);
    // False as well while the persona or its users list is missing, so the owner's link and menu
    // stay away until a later setGroup() finds them.
    m_isOwner = m_group && persona && persona->usersList() &&
                persona->usersList()->groupOwner(m_group->groupId) == GroupPage::myUid(m_ctx);
}

void GroupMembersView::setGroup(std::optional<TKD::Zaz::ZazGroupInfo> group)
{
    // The members filter is bound to the group id given at construction, so a record of another
    // group is ignored.
    if (!group || !m_group || group->groupId != m_group->groupId) return;
    m_group = GroupPage::freshRecord(m_ctx, std::move(group));
    // Done before refresh(), since ownership is part of the key that the redraw compares: a change
    // of owner alone is enough to draw the headers again.
    findOwner();
    refresh();
}

void GroupMembersView::redrawSoon()
{
    if (m_redrawPending) return;
    m_redrawPending = true;
    QPointer<GroupMembersView> self(this);
    m_ctx.scheduler().after(0, [self] {
        if (!self) return;
        // Cleared before the drawing, so a request that comes up during it gets a turn of its own.
        self->m_redrawPending = false;
        self->redrawSections();
    });
}

void GroupMembersView::redrawSections()
{
    if (!m_sections) return;
    // Counted before the comparison, so passes that leave the sections as they are count too.
    ++m_redraws;
    // Sections that would show the same stay as they are, with a press under way on a row.
    if (shownKey(loadedMembers()) == m_shownKey) return;
    // Only the rows that changed are made anew; the list keeps its scroll position.
    const int offset = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    buildSections(m_sections);
    if (m_scroll) {
        // The body takes its new layout and size before the offset goes back, because the scroll
        // bar clamps a value to the range it has at that moment.
        m_sections->activate();
        m_scroll->widget()->adjustSize();
        m_scroll->verticalScrollBar()->setValue(offset);
    }
}

void GroupMembersView::filter(const QString& text)
{
    if (m_members) m_members->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, text);
    // Emptied before the test for a group, so that a view without one shows no invites.
    m_requests.clear();
    m_invitations.clear();
    if (!m_group) return;
    // Invites are looked up by the group id as decimal text, so the id 42 becomes "42".
    const QString gid = QString::number(m_group->groupId);
    auto& invites = GroupInviteController::of(m_ctx);
    m_requests = invites.findGroupRequestsByMemberName(gid, text);
    m_invitations = invites.findGroupInvitationsByMemberName(gid, text);
}

void GroupMembersView::_removeMember(const QString& userId)
{
    if (!m_group) return;
    const QString gid = QString::number(m_group->groupId);
    TKD::UiContext& ctx = m_ctx;
    // The action holds the two ids and not the view, so it still works when the view is deleted
    // while the question is open.
    TallikConfirmDialog::push(
        ctx, [&ctx, gid, userId] { GroupInviteController::of(ctx).deleteMember(gid, userId); },
        "Are you sure you want to remove this member?", "Remove from Group");
}

QWidget* GroupMembersView::inviteRow(const GroupInvite& invite, bool withApprove)
{
    TKD::UiContext& ctx = m_ctx;
    // Gives 0 for an empty id or one that is not a number, and the click handler below takes 0 as
    // no user to open.
    const uint64_t uid = invite.member.subscriptionId.toULongLong();
    const Push push = m_push;
    // A click beside the buttons opens the contact of the member's user.
    auto* row = new MemberRow([&ctx, push, uid] {
        auto persona = selectedPersona(ctx);
        if (uid == 0 || !persona || !persona->contactsList()) return;
        if (auto contact = persona->contactsList()->needForUser(uid))
            push(std::make_shared<Contacts::ContactInfoPage>(ctx, contact));
    });
    row->setObjectName("groupInviteRow");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 6, 16, 6);
    l->setSpacing(12);
    auto persona = selectedPersona(ctx);
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    if (persona && persona->usersList()) user = persona->usersList()->needUser(uid);
    // Without a known user the row has no avatar and begins with the name, for which inviteName()
    // then gives the id.
    if (user) l->addWidget(UserAvatar::build(ctx, user, 40, 40, UserAvatar::Options{}));
    l->addWidget(nameText(inviteName(invite)), 1);
    const QString id = invite.id;
    const bool request = invite.isJoinRequest();
    // A join request is answered; an invitation of the group's is withdrawn either way.
    auto answer = [&ctx, id, request](int status) {
        // The status is fixed when the button is made. It matters for a join request alone, as an
        // invitation is deleted whatever the status. The handler holds the invite's id, so it
        // needs neither the row nor the view.
        return [&ctx, id, request, status] {
            auto& c = GroupInviteController::of(ctx);
            if (request)
                c.setInviteStatus(id, status);
            else
                c.deleteInvite(id);
        };
    };
    // Set for join requests. An invitation gets just the second button, which withdraws it.
    if (withApprove) {
        auto* ok = new AssetIcon(ctx, "assets/img/chevron-check.svg", {24, 24}, QColor::fromRgba(KitColors::green),
                                 answer(GroupInvite::Confirmed));
        ok->setObjectName("groupInviteApprove");
        l->addWidget(ok);
    }
    auto* no = new AssetIcon(ctx, "assets/img/close.svg", {24, 24}, QColor::fromRgba(KitColors::red),
                             answer(GroupInvite::Rejected));
    no->setObjectName("groupInviteDecline");
    l->addWidget(no);
    return row;
}

QString GroupMembersView::inviteName(const GroupInvite& invite) const
{
    auto persona = selectedPersona(m_ctx);
    if (!persona || !persona->usersList()) return invite.member.subscriptionId;
    auto user = persona->usersList()->needUser(invite.member.subscriptionId.toULongLong());
    if (!user) return invite.member.subscriptionId;
    // Loaded before the name is read. While the name is still empty the id stands in for it; once
    // the name is there, the next refresh sees a different key and makes the row anew.
    user->load();
    return user->name().isEmpty() ? invite.member.subscriptionId : user->name();
}

std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> GroupMembersView::loadedMembers() const
{
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> members;
    for (uint32_t i = 0; m_members && i < m_members->size(); ++i)
        if (auto c = m_members->at(i)) {
            // The full info is loaded before the names, sort keys and flags are read, both for the
            // key and for the rows. Contacts that the filter cannot give are left out, so the
            // header counts the rows really listed.
            c->loadFullInfo();
            members.push_back(std::move(c));
        }
    return members;
}

QString GroupMembersView::shownKey(const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& members) const
{
    // Must cover whatever the sections show: a value left out here could change without the redraw
    // noticing. The "|" entries mark where one list ends, so an invite that moves from requests to
    // invitations changes the key.
    if (!m_group) return QStringLiteral("none");
    QStringList parts{m_isOwner ? "owner" : "member"};
    for (const auto* list : {&m_requests, &m_invitations}) {
        parts << "|";
        for (const GroupInvite& i : *list) parts << i.id << i.member.subscriptionId << inviteName(i);
    }
    parts << "|";
    for (const auto& c : members)
        parts << QString::number(quintptr(c->handle())) << QString::number(c->userId()) << c->info().displayName()
              << c->sortKey() << QString::number(c->flags());
    // The control character keeps neighbouring values apart: without it "1" and "23" would read
    // the same as "12" and "3".
    return parts.join(QChar(0x1F));
}

QWidget* GroupMembersView::memberRow(const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& members, size_t i)
{
    const auto& c = members[i];
    const uint64_t uid = c->userId();
    const uint64_t me = GroupPage::myUid(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    const Push push = m_push;
    QPointer<GroupMembersView> self(this);
    auto* row = new MemberRow([&ctx, push, c] { push(std::make_shared<Contacts::ContactInfoPage>(ctx, c)); },
                              [&ctx, self, uid, me](QPointF at) {
                                  // Ownership is tested at the press, not when the row is made: a
                                  // member row's key does not contain it, so a row can outlive a
                                  // change of owner. The owner gets no menu on their own row.
                                  if (!self || !self->m_isOwner || uid == me) return;
                                  ContextMenu::showAt(ctx,
                                                      {CMItem("Remove from Group",
                                                              [self, uid] {
                                                                  if (self) self->_removeMember(QString::number(uid));
                                                              })},
                                                      at);
                              });
    row->setObjectName("groupMemberRow");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(8, 6, 16, 6);
    l->setSpacing(8);
    // Sort keys "Alex", "Anna" and "Boris" give the letters "A", "" and "B". The label is added
    // even when empty, and its fixed width keeps the avatars in line.
    auto* letter =
        KitLabel::make(GroupMembersPage::indexLetter(c->sortKey(), i ? members[i - 1]->sortKey() : QString()),
                       KitFont::semibold(14), QColor::fromRgba(KitColors::lineGrey));
    letter->setObjectName("groupMemberLetter");
    letter->setFixedWidth(16);
    letter->setAlignment(Qt::AlignCenter);
    l->addWidget(letter);
    l->addWidget(ContactAvatar::build(m_ctx, c, 40, 40, ContactAvatar::Options{}));
    l->addSpacing(4);
    l->addWidget(nameText(c->info().displayName()), 1);
    if (c->flags() & kVerifiedFlag) {
        auto* badge = new AssetIcon(m_ctx, "assets/img/verify.svg", {16, 16});
        badge->setObjectName("groupMemberVerified");
        l->addWidget(badge);
    }
    return row;
}

QWidget* GroupMembersView::headerRow(const QString& text, bool withLink)
{
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 14, 16, 6);
    auto* label = KitLabel::make(text, KitFont::semibold(13), QColor::fromRgba(KitColors::grey));
    label->setObjectName("groupMembersSection");
    l->addWidget(label);
    l->addStretch();
    if (withLink) {
        TKD::UiContext& ctx = m_ctx;
        const Push push = m_push;
        QPointer<GroupMembersView> self(this);
        auto* link = new Widgets::TapBox(
            KitLabel::make("+ Invite members", KitFont::semibold(13), QColor::fromRgba(KitColors::accent)),
            // The view's record as it is at the tap.
            [&ctx, push, self] {
                if (self) push(std::make_shared<GroupInvitePage>(ctx, self->m_group));
            });
        link->setObjectName("groupInviteLink");
        l->addWidget(link);
    }
    return row;
}

void GroupMembersView::buildSections(QVBoxLayout* column)
{
    using Wanted = Widgets::KeptRows<QString>::Wanted;
    // Each entry pairs a key with a function that makes the row. A row whose key was there before
    // is kept, so the key has to contain everything the row draws, or an outdated row would stay.
    std::vector<Wanted> rows;
    if (!m_group) {
        m_shownKey = shownKey({});
        // An empty list clears rows left from before.
        m_rows.placeOverStretch(column, std::move(rows));
        return;
    }
    const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> members = loadedMembers();
    // Taken from the same members that the rows below are made from, so the next redraw compares
    // against what is really on show.
    m_shownKey = shownKey(members);
    // For an owner with no requests, 2 invitations and 5 members, the request header is empty and
    // linkAt is 1, so the link sits on the invitations header.
    const GroupMembersPage::Headers h =
        GroupMembersPage::headers(m_requests.size(), m_invitations.size(), members.size(), m_isOwner);
    const QChar sep(0x1F);
    auto header = [&](const QString& text, int index) {
        // The link is part of the header's key: when the last request goes, the link moves to the
        // next header, and that one is made anew with it.
        const bool withLink = h.linkAt == index;
        rows.push_back({"h" + QString::number(index) + sep + text + sep + (withLink ? "link" : ""),
                        [this, text, withLink] { return headerRow(text, withLink); }});
    };
    auto invites = [&](const std::vector<Invite>& list, bool withApprove) {
        // The leading "r" or "i" keeps the two kinds apart, since their rows have different
        // buttons even for the same invite. The name is in the key, so a row is replaced once its
        // user's name is known.
        for (const Invite& i : list)
            rows.push_back({QString(withApprove ? "r" : "i") + sep + i.id + sep + i.member.subscriptionId + sep +
                                inviteName(i),
                            [this, i, withApprove] { return inviteRow(i, withApprove); }});
    };
    if (!h.requests.isEmpty()) {
        header(h.requests, 0);
        invites(m_requests, true);
    }
    if (!h.invitations.isEmpty()) {
        header(h.invitations, 1);
        invites(m_invitations, false);
    }
    if (!h.members.isEmpty()) {
        header(h.members, 2);
        for (size_t i = 0; i < members.size(); ++i) {
            const auto& c = members[i];
            // The letter goes into the key because it depends on the row before. When "Alex"
            // leaves the list, "Anna" goes from no letter to "A" and is made again, although
            // nothing about that contact changed.
            const QString letter =
                GroupMembersPage::indexLetter(c->sortKey(), i ? members[i - 1]->sortKey() : QString());
            rows.push_back({QStringList{"m", QString::number(quintptr(c->handle())), QString::number(c->userId()),
                                        c->info().displayName(), letter, QString::number(c->flags())}
                                .join(sep),
                            [this, members, i] { return memberRow(members, i); }});
        }
    }
    m_rows.placeOverStretch(column, std::move(rows));
}

} // namespace Tallik::Groups
