#include "Tallik/Groups/GroupMembersPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"

#include <QHBoxLayout>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Groups {

using namespace Widgets;
using TallikRest::Group::GroupInvite;

namespace {

// A row that opens its contact on a click and offers its context menu on a secondary press.
class MemberRow : public QWidget {
public:
    MemberRow(std::function<void()> onTap, std::function<void(QPointF)> onMenu = nullptr)
        : m_onTap(std::move(onTap)), m_onMenu(std::move(onMenu))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton && m_onMenu) m_onMenu(e->scenePosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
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

constexpr uint32_t kVerifiedFlag = 2;

} // namespace

GroupMembersPage::GroupMembersPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : GroupPage(ctx, std::move(group))
{}

GroupMembersPage::Headers GroupMembersPage::headers(size_t requests, size_t invitations, size_t members, bool isOwner)
{
    Headers h;
    if (requests) h.requests = "Join requests";
    if (invitations) h.invitations = "Invited by you";
    if (members) h.members = GroupWidget::membersText(uint32_t(members));
    if (isOwner) h.linkAt = requests ? 0 : invitations ? 1 : members ? 2 : -1;
    return h;
}

QString GroupMembersPage::indexLetter(const QString& sortKey, const QString& previousKey)
{
    if (sortKey.isEmpty()) return {};
    const QString letter = sortKey.left(1);
    return !previousKey.isEmpty() && previousKey.left(1) == letter ? QString() : letter;
}

void GroupMembersPage::onGroupPendingInvitesLoaded(const QString& groupId)
{
    if (m_group && QString::number(m_group->groupId) == groupId) update();
}

void GroupMembersPage::onUserChanged(tkd_zaz_user*)
{
    if (m_redrawPending) return;
    m_redrawPending = true;
    m_ctx.scheduler().after(0, [weak = weak_from_this()] {
        auto self = std::static_pointer_cast<GroupMembersPage>(weak.lock());
        if (!self) return;
        self->m_redrawPending = false;
        self->update();
    });
}

void GroupMembersPage::_removeMember(const QString& userId)
{
    if (!m_group) return;
    const QString gid = QString::number(m_group->groupId);
    TKD::UiContext& ctx = m_ctx;
    TallikConfirmDialog::push(
        ctx, [&ctx, gid, userId] { GroupInviteController::of(ctx).deleteMember(gid, userId); },
        "Are you sure you want to remove this member?", "Remove from Group");
}

QWidget* GroupMembersPage::inviteRow(const GroupInvite& invite, bool withApprove)
{
    TKD::UiContext& ctx = m_ctx;
    const uint64_t uid = invite.member.subscriptionId.toULongLong();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // A click beside the buttons opens the contact of the member's user.
    auto* row = new MemberRow([this, weak, uid] {
        if (!weak.lock() || !controller() || uid == 0) return;
        auto* client = TKD::Zaz::ZazClient::single(m_ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        if (!persona || !persona->contactsList()) return;
        if (auto contact = persona->contactsList()->needForUser(uid))
            controller()->pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
    });
    row->setObjectName("groupInviteRow");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 6, 16, 6);
    l->setSpacing(12);
    QString name = invite.member.subscriptionId;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    if (persona && persona->usersList()) user = persona->usersList()->needUser(uid);
    if (user) {
        user->load();
        if (!user->name().isEmpty()) name = user->name();
        l->addWidget(UserAvatar::build(ctx, user, 40, 40, UserAvatar::Options{}));
    }
    l->addWidget(nameText(name), 1);
    const QString id = invite.id;
    const bool request = invite.isJoinRequest();
    if (withApprove) {
        auto* ok = new AssetIcon(ctx, "assets/img/chevron-check.svg", {24, 24}, QColor::fromRgba(KitColors::green),
                                 [&ctx, id, request] {
                                     auto& c = GroupInviteController::of(ctx);
                                     if (request)
                                         c.setInviteStatus(id, GroupInvite::Confirmed);
                                     else
                                         c.deleteInvite(id);
                                 });
        ok->setObjectName("groupInviteApprove");
        l->addWidget(ok);
    }
    auto* no =
        new AssetIcon(ctx, "assets/img/close.svg", {24, 24}, QColor::fromRgba(KitColors::red), [&ctx, id, request] {
            auto& c = GroupInviteController::of(ctx);
            if (request)
                c.setInviteStatus(id, GroupInvite::Rejected);
            else
                c.deleteInvite(id);
        });
    no->setObjectName("groupInviteDecline");
    l->addWidget(no);
    return row;
}

QWidget* GroupMembersPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    takeFreshGroup();
    auto* view = new QWidget(parent);
    view->setObjectName("groupMembersView");
    view->setMaximumWidth(500);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);

    SearchInputOptions so;
    so.hintText = "Search";
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    so.onChanged = [this, weak](const QString& text) {
        if (!weak.lock()) return;
        m_search = SearchInput::removeSpecialChars(text);
        m_ctx.scheduler().after(0, [this, weak] {
            if (weak.lock()) update();
        });
    };
    auto* search = new SearchInput(m_ctx, so, view);
    search->field()->setText(m_search);
    auto* sw = new QWidget(view);
    auto* sl = new QVBoxLayout(sw);
    sl->setContentsMargins(16, 0, 16, 8);
    sl->addWidget(search);
    column->addWidget(sw);

    // The sections scroll under the search field.
    auto* scroll = new QScrollArea(view);
    scroll->setObjectName("groupMembersScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName("groupMembersBody");
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!m_group) {
        column->addStretch();
        return view;
    }
    const QString gid = QString::number(m_group->groupId);
    auto& invites = GroupInviteController::of(m_ctx);
    const auto requests = invites.findGroupRequestsByMemberName(gid, m_search);
    const auto invitations = invites.findGroupInvitationsByMemberName(gid, m_search);

    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> members;
    bool isOwner = false;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (persona && persona->contactsList()) {
        if (auto filter = persona->contactsList()->createGroupFilter(m_group->groupId)) {
            filter->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, m_search);
            for (uint32_t i = 0; i < filter->size(); ++i)
                if (auto c = filter->localObjAt(i)) {
                    c->loadFullInfo();
                    members.push_back(c);
                }
            filter->destroy();
        }
    }
    if (persona && persona->usersList()) isOwner = persona->usersList()->groupOwner(m_group->groupId) == myUid(m_ctx);

    const Headers h = headers(requests.size(), invitations.size(), members.size(), isOwner);
    auto header = [&](const QString& text, int index) {
        auto* row = new QWidget(view);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(16, 14, 16, 6);
        auto* label = KitLabel::make(text, KitFont::semibold(13), QColor::fromRgba(KitColors::grey));
        label->setObjectName("groupMembersSection");
        l->addWidget(label);
        l->addStretch();
        if (h.linkAt == index) {
            auto* link =
                new Widgets::TapBox(KitLabel::make("+ Invite members", KitFont::semibold(13),
                                                   QColor::fromRgba(KitColors::accent)),
                                    [this, weak] {
                                        if (weak.lock() && controller())
                                            controller()->pushPage(std::make_shared<GroupInvitePage>(m_ctx, m_group));
                                    });
            link->setObjectName("groupInviteLink");
            l->addWidget(link);
        }
        column->addWidget(row);
    };
    if (!h.requests.isEmpty()) {
        header(h.requests, 0);
        for (const auto& i : requests) column->addWidget(inviteRow(i, true));
    }
    if (!h.invitations.isEmpty()) {
        header(h.invitations, 1);
        for (const auto& i : invitations) column->addWidget(inviteRow(i, false));
    }
    if (!h.members.isEmpty()) {
        header(h.members, 2);
        const uint64_t me = myUid(m_ctx);
        for (size_t i = 0; i < members.size(); ++i) {
            const auto& c = members[i];
            const uint64_t uid = c->userId();
            auto* row = new MemberRow(
                [this, weak, c] {
                    if (weak.lock() && controller())
                        controller()->pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, c));
                },
                [this, weak, isOwner, uid, me](QPointF at) {
                    if (!weak.lock() || !isOwner || uid == me) return;
                    ContextMenu::showAt(m_ctx,
                                        {CMItem("Remove from Group",
                                                [this, weak, uid] {
                                                    if (weak.lock()) _removeMember(QString::number(uid));
                                                })},
                                        at);
                });
            row->setObjectName("groupMemberRow");
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(8, 6, 16, 6);
            l->setSpacing(8);
            auto* letter = KitLabel::make(indexLetter(c->sortKey(), i ? members[i - 1]->sortKey() : QString()),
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
            column->addWidget(row);
        }
    }
    column->addStretch();
    if (!m_asked) {
        m_asked = true;
        m_ctx.scheduler().after(0, [this, weak, gid] {
            if (weak.lock()) GroupInviteController::of(m_ctx).loadPendingInvites(gid);
        });
    }
    return view;
}

} // namespace Tallik::Groups
