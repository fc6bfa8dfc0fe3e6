/*
 * Puts one group's page on screen and decides when what is drawn may stay. The constructor reads
 * the user's roles and starts the load of the content cards, then createWidget hands a card layout
 * two builders that reach back to the page through a weak pointer. Later changes of the user, the
 * group or the invites end in a comparison of roles and of the view's Shown value, and only a
 * difference redraws. Roles are cached in two flags, so code that relies on them calls
 * refreshRoles first. onPageDispose ends the load's callback and drops the state kept for the
 * page.
 */
#include "Tallik/Groups/GroupViewPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupManagePage.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupView.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/Contacts/ContactCards.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Lists/ScrollOffsets.h"

namespace Tallik::Groups {

GroupViewPage::GroupViewPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group,
                             std::optional<Privacy::AclPreviewLimits> aclPreview, Reshape previewRecord)
    : GroupPage(ctx, std::move(group)), m_aclPreview(aclPreview), m_previewRecord(std::move(previewRecord))
{
    // The counter gives each page its own key, "groupViewMembers.1", then "groupViewMembers.2", so
    // two pages of the same group do not share a members row offset.
    static uint64_t pages = 0;
    m_membersKey = "groupViewMembers." + QString::number(++pages);
    setTitleType(Utils::ViewPageTitleType::full);
    if (!m_group) return;
    refreshRoles();
    // Outside the preview the first test passes by itself; inside it the phoneNumbers limit must
    // be set too. Roles have to be read before this line, because m_isMember starts as false.
    if ((!m_aclPreview || m_aclPreview->phoneNumbers) && m_isMember && m_group->groupId > 0) {
        TKD::Zaz::ZazContact::SyntheticFields fields;
        fields.userId = subscriptionIdOf(*m_group);
        fields.userInfo = m_group->info;
        m_cards = std::make_shared<ProfileCards::UserGeneratedContentController>(
            ctx, ProfileCards::UserGeneratedContentAccessMode::readOnly, TKD::Zaz::ZazContact::synthetic(ctx, fields));
        // The load may finish after the page is disposed. onPageDispose resets m_alive, which
        // expires this pointer, so the callback does not touch this.
        std::weak_ptr<bool> alive = m_alive;
        m_cards->pullContents()->then([this, alive](auto, auto) {
            if (!alive.expired()) update();
        });
    }
    ctx.log.event(QString("Show group info page for %1 widget %2 phones %3")
                      .arg(m_group->groupId)
                      .arg(subscriptionIdOf(*m_group))
                      .arg(m_group->info.phoneNumbers.size()));
}

// Without a previewRecord the fresh record passes through unchanged.
TKD::Zaz::ZazGroupInfo GroupViewPage::shaped(TKD::Zaz::ZazGroupInfo fresh) const
{
    return m_previewRecord ? m_previewRecord(std::move(fresh)) : fresh;
}

// Without a client or persona both flags keep their last values. Without a user membership becomes
// false, while ownership keeps its value as long as there is no users list.
void GroupViewPage::refreshRoles()
{
    if (!m_group) return;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona) return;
    auto user = persona->user();
    m_isMember = user && user->isInGroup(m_group->groupId);
    if (persona->usersList()) m_isOwner = persona->usersList()->groupOwner(m_group->groupId) == myUid(m_ctx);
}

void GroupViewPage::onUserChanged(tkd_zaz_user* user)
{
    if (!isPersonasUser(user)) return;
    // Copied first, since refreshRoles overwrites both flags and nothing would be left to compare
    // with.
    const bool member = m_isMember, owner = m_isOwner;
    refreshRoles();
    if (!m_group || m_isMember != member || m_isOwner != owner) update();
}

QWidget* GroupViewPage::createUGC()
{
    // The cards' screens open on this page's stack; a chat or call started from one pops the page.
    if (!m_cards || m_cards->contents().empty()) return nullptr;
    return Contacts::ContactCards::layout(m_ctx, m_cards, weak_from_this(), m_cardsLayoutKey);
}

QWidget* GroupViewPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The roster may tell the group's owner and members only after the page was made.
    refreshRoles();
    TKD::UiContext& ctx = m_ctx;
    // Both builders lock the page each time they run and give an empty widget once it is gone.
    std::weak_ptr<GroupViewPage> weak = std::static_pointer_cast<GroupViewPage>(shared_from_this());
    auto build = [weak]() -> QWidget* {
        auto page = weak.lock();
        return page ? page->createUGC() : nullptr;
    };
    // The profile card: the group's avatar above its info, scrolling together.
    Widgets::CardLayoutWidget::Config config;
    config.page = shared_from_this();
    m_scroll.keep(config);
    config.avatarBuilder = [&ctx, weak](double width, double height) -> QWidget* {
        auto page = weak.lock();
        return page ? GroupView::buildAvatar(ctx, page->m_group, width, height) : new QWidget;
    };
    config.infoBuilder = [&ctx, weak, build](double) -> QWidget* {
        auto page = weak.lock();
        if (!page) return new QWidget;
        auto* view =
            new GroupView(ctx, page->pusher(), page->m_group, nullptr, build, page->m_aclPreview, page->m_membersKey);
        // refreshWidget and redrawIfChanged compare against this view; being a QPointer, it turns
        // null when the view is deleted.
        page->m_view = view;
        return view;
    };
    // These two snapshots are what refreshWidget measures later changes against, so they are taken
    // along with each new card.
    m_drawnCards = m_cards ? m_cards->contents() : ProfileCards::UgcList{};
    m_drawnRoles = {m_isMember, m_isOwner};
    auto* card = new Widgets::CardLayoutWidget(std::move(config), parent);
    card->setObjectName("groupViewCard");
    return card;
}

// True keeps the drawn widget, false asks for a new one. Without a live view there is nothing to
// keep.
bool GroupViewPage::refreshWidget()
{
    if (!m_view) return false;
    // Against the roles the page was drawn with: a caller may have read the new ones already.
    refreshRoles();
    if (m_drawnRoles != std::pair(m_isMember, m_isOwner) ||
        GroupView::shownFor(m_ctx, m_group, m_view->membersCount()) != m_view->shown())
        return false;
    // The same cards and all else alike: the drawn page stays as it is (an expanded card, a
    // press, hover or scroll in it go on).
    if (!m_cards || m_cards->contents() == m_drawnCards) return true;
    // Read before the next line replaces the old list. Going from 0 cards to 2, or from 2 to 0,
    // calls refreshCards; going from 2 to 3 does not.
    const bool hadCards = !m_drawnCards.empty();
    m_drawnCards = m_cards->contents();
    // A cards layout on show follows its controller itself, keeping the cards still shown alike:
    // only cards that come or go change the place.
    if (!hadCards || m_drawnCards.empty()) m_view->refreshCards();
    return true;
}

// m_alive goes first, so a load that ends during the disposal finds it expired. The members row's
// offset is erased because no other page uses this key and the entry would otherwise stay behind.
void GroupViewPage::onPageDispose()
{
    m_alive.reset();
    if (m_cards) m_cards->dispose();
    m_cards.reset();
    m_cardsLayoutKey.reset();
    m_ctx.single<Widgets::ScrollOffsets>().erase(m_membersKey);
    GroupPage::onPageDispose();
}

// Roles are read anew here, so the menu button follows a membership that changed since the page
// was made.
QWidget* GroupViewPage::rightButton(QWidget* parent)
{
    refreshRoles();
    return m_isMember ? PageWithMenu::rightButton(parent) : nullptr;
}

std::vector<QString> GroupViewPage::menuItems() const
{
    std::vector<QString> items;
    if (m_isOwner) items.push_back("Manage group");
    items.push_back("View members");
    if (m_isOwner)
        items.push_back("Invite members");
    else
        items.push_back("Leave group");
    return items;
}

QWidget* GroupViewPage::buildMenu()
{
    // The preview gets an empty widget, not null.
    if (m_aclPreview) return new QWidget;
    std::vector<Widgets::CMItem> items;
    // The actions hold a raw this, so each one locks the page before it uses a member, and those
    // that push a page also check that there is a controller.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto members = [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupMembersPage>(m_ctx, m_group));
    };
    // Items are matched by their text, and the last branch takes whatever is left as "Leave
    // group". A new text in menuItems needs its own branch here, or tapping it would ask to leave
    // the group.
    for (const QString& text : menuItems()) {
        if (text == "View members")
            items.emplace_back(text, members);
        else if (text == "Manage group")
            items.emplace_back(text, [this, weak] {
                if (weak.lock() && controller())
                    controller()->pushPage(std::make_shared<GroupManagePage>(m_ctx, m_group));
            });
        else if (text == "Invite members")
            items.emplace_back(text, [this, weak] {
                if (weak.lock() && controller())
                    controller()->pushPage(std::make_shared<GroupInvitePage>(m_ctx, m_group));
            });
        else
            items.emplace_back(text, [this, weak] {
                if (weak.lock()) _leaveGroup();
            });
    }
    return new Widgets::ContextMenu(m_ctx, std::move(items));
}

void GroupViewPage::_leaveGroup()
{
    if (!m_group) return;
    // The id is copied and the dialog's action captures no this, so confirming works even if the
    // page has closed meanwhile.
    const QString gid = QString::number(m_group->groupId);
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikConfirmDialog::push(
        ctx, [&ctx, gid] { GroupInviteController::of(ctx).leaveGroup(gid); },
        "Are you sure you want to leave this group?", "Leave Group");
}

// The controller names groups by decimal text, so the numeric id is converted before the
// comparison; news of other groups is ignored.
void GroupViewPage::onGroupPendingInvitesLoaded(const QString& groupId)
{
    if (m_group && QString::number(m_group->groupId) == groupId) redrawIfChanged();
}

void GroupViewPage::redrawIfChanged()
{
    // The roles from before the refresh are kept for the comparison. Without a live view the page
    // is updated in any case.
    const bool member = m_isMember, owner = m_isOwner;
    refreshRoles();
    if (m_view && member == m_isMember && owner == m_isOwner &&
        GroupView::shownFor(m_ctx, m_group, m_view->membersCount()) == m_view->shown())
        return;
    update();
}

} // namespace Tallik::Groups
