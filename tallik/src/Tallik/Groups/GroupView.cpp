/*
 * Draws one group as a column of name, bio, member tiles, action buttons, social media and content
 * cards. The constructor runs init() first, which settles the membership and makes the members
 * filter, then buildInfo(), whose parts read both, and last notes in m_shown what was drawn. The
 * filter feeds the tiles and the count alike and ends with the view. The cards have a slot of
 * their own, so refreshCards() can replace them without touching the rest. Button taps look up the
 * chat or the pending request anew, since either may have changed since drawing.
 */
#include "Tallik/Groups/GroupView.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactSocialIds.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Contacts/ContactsRow.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/Chain.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Groups {

using namespace Widgets;

namespace {

// scales: the button shrinks while pressed (the join button).
QWidget* actionButton(TKD::UiContext& ctx, const QString& icon, const QString& text, QRgb fill, QRgb ink,
                      std::function<void()> onTap, bool scales = false)
{
    auto* box = new QWidget;
    // A plain QWidget does not paint its palette's window colour by itself; without this the fill
    // would not show.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(fill));
    box->setPalette(pal);
    box->setFixedHeight(44);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(12, 0, 12, 0);
    // The stretches on both sides keep icon and text together in the middle, however wide the
    // button grows.
    l->addStretch();
    l->addWidget(new AssetIcon(ctx, icon, {18, 18}, QColor::fromRgba(ink)));
    l->addWidget(KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(ink)));
    l->addStretch();
    QWidget* tap = scales ? static_cast<QWidget*>(new ScaleAnimationButton(ctx, box, std::move(onTap)))
                          : new Widgets::TapBox(box, std::move(onTap));
    // The name carries the text shown: "Join group" gives "groupAction.Join group", so it differs
    // between the join button's states.
    tap->setObjectName("groupAction." + text);
    return tap;
}

} // namespace

// An empty text means no join button. The order of the checks matters: membership wins over all,
// and an own request comes before the policy, so an invite-only group with a pending request still
// reads "Requested" and can be withdrawn from. A policy that is neither invite-only nor on request
// falls through to "Join group".
QString GroupView::joinText(bool isMember, uint32_t policy, bool ownRequest)
{
    if (isMember) return {};
    if (ownRequest) return "Requested";
    if (policy == kPolicyInviteOnly) return {};
    return policy == kPolicyRequest ? "Request to join" : "Join group";
}

QWidget* GroupView::buildAvatar(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group,
                                double width, double height)
{
    // Without a group an empty avatar info is used, and the style still names the users icon.
    const TKD::TkdAvatarInfo info = group ? group->avatarInfo() : TKD::TkdAvatarInfo{};
    Avatar2Style style;
    style.borderRadius = 16;
    style.icon = Avatar2::kUsersIcon;
    QWidget* picture = Avatar2::buildWidget(ctx, info, height, width, style);
    picture->setObjectName("groupViewAvatar");
    return picture;
}

// Takes a snapshot of what the drawing depends on: the record, the chat, membership, the members
// count and an own pending request. The count comes from the caller, because it belongs to the
// view's filter. Without a group all fields keep their defaults; without a persona, member is
// false.
GroupView::Shown GroupView::shownFor(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group,
                                     uint32_t members)
{
    Shown s;
    if (!group) return s;
    s.info = group->info;
    s.chatId = group->chatId;
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    auto user = persona ? persona->user() : nullptr;
    s.member = user && user->isInGroup(group->groupId);
    s.members = members;
    // Pending requests are looked up by the group id as decimal text: group 42 is found under
    // "42".
    s.requested = GroupInviteController::of(ctx).myPendingRequests().find(QString::number(group->groupId)) != nullptr;
    return s;
}

uint32_t GroupView::membersCount() const
{
    return m_members ? m_members->size() : 0;
}

GroupView::~GroupView()
{
    destroy();
}

// Must run before buildInfo(): the member tiles and the buttons read m_isMember and m_members.
// Without a group or a persona nothing is set, so the view has no filter and counts 0 members.
void GroupView::init()
{
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (m_group && persona) {
        auto user = persona->user();
        m_isMember = user && user->isInGroup(m_group->groupId);
        // The filter is made for non-members too; buildMembers() decides whether its contacts are
        // shown.
        if (persona->contactsList()) m_members = persona->contactsList()->createGroupFilter(m_group->groupId);
    }
}

void GroupView::destroy()
{
    // There is no filter when init() found no group, persona or contacts list.
    if (m_members) m_members->destroy();
}

QWidget* GroupView::membersRow()
{
    Contacts::ContactsRow::Options options;
    options.restorationId = m_membersKey;
    // The tile's callback gets its own copy of push and the context, so it does not depend on the
    // view itself.
    const Push push = m_push;
    TKD::UiContext& ctx = m_ctx;
    auto* row = new Contacts::ContactsRow(
        ctx, m_members, 120, 96,
        [&ctx, push](const std::shared_ptr<TKD::Zaz::ZazContact>& c) {
            if (c) push(std::make_shared<Contacts::ContactInfoPage>(ctx, c));
        },
        false, options);
    row->setObjectName("groupViewMemberTiles");
    return row;
}

GroupView::GroupView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group, QWidget* parent,
                     std::function<QWidget*()> cards, std::optional<Privacy::AclPreviewLimits> aclPreview,
                     QString membersKey)
    : QWidget(parent),
      m_ctx(ctx),
      m_push(std::move(push)),
      m_group(std::move(group)),
      m_membersKey(std::move(membersKey))
{
    setObjectName("groupView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(10);
    init();
    // Has to be set before buildInfo(), which ends up in refreshCards() and calls it; set later,
    // the slot would start out hidden.
    m_cards = std::move(cards);
    buildInfo(column, aclPreview);
    // Taken last, so that the snapshot describes the sections just built.
    m_shown = shownFor(ctx, m_group, membersCount());
}

void GroupView::buildInfo(QVBoxLayout* column, const std::optional<Privacy::AclPreviewLimits>& aclPreview)
{
    TKD::UiContext& ctx = m_ctx;
    const QString name = m_group ? m_group->info.displayName() : QString();
    // The card's column: the name bold in at most 3 lines, the bio in at most 20, both ending in
    // an ellipsis when cut, selectable and centred (the card gives its info the factor 1).
    const QFont titleFont = KitFont::bold(22);
    // The text is cut to the line limit for the fixed column width first; word wrap then breaks
    // what is left into lines.
    auto* title =
        KitLabel::make(CardLayoutWidget::elideLines(name, titleFont, CardLayoutWidget::kColumnWidth, kTitleLines),
                       titleFont, QColor::fromRgba(KitColors::darkText));
    title->setObjectName("groupViewName");
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    // A group without a bio gets no label at all, so no empty row and no extra spacing.
    if (m_group && !m_group->info.bio.isEmpty()) {
        const QFont bioFont = KitFont::regular(14);
        const QString text = CardLayoutWidget::elideLines(m_group->info.bio, bioFont, CardLayoutWidget::kColumnWidth,
                                                          CardLayoutWidget::kBioLines);
        auto* bio = KitLabel::make(text, bioFont, QColor::fromRgba(KitColors::grey));
        bio->setObjectName("groupViewBio");
        bio->setWordWrap(true);
        bio->setAlignment(Qt::AlignHCenter);
        bio->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(bio);
    }

    buildMembers(column);
    column->addLayout(buildActions(aclPreview));
    if (m_group && !m_group->info.socialIds.empty()) {
        auto* header = KitLabel::make("Social media", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
        header->setObjectName("groupViewSocial");
        column->addWidget(header);
        column->addWidget(Contacts::ContactSocialIds::build(ctx, m_group->info.socialIds));
    }
    // The cards stand in a place of their own, hidden while there are none.
    auto* slot = new QWidget;
    slot->setObjectName("groupViewCards");
    auto* slotColumn = new QVBoxLayout(slot);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    // The slot and its layout must stand before refreshCards() runs, which returns at once without
    // a slot.
    m_cardsSlot = slot;
    column->addWidget(slot);
    refreshCards();
    // Takes up the spare height below, so the sections stay together at the top.
    column->addStretch();
}

void GroupView::buildMembers(QVBoxLayout* column)
{
    // The link counts the contacts of the members filter, and stands only over its row.
    const uint32_t members = m_members ? m_members->size() : 0;
    // Both conditions are needed: a non-member sees no members even if the filter holds some, and
    // a member whose filter is still empty gets neither link nor row. The count above 0 also
    // proves that m_members is set, which membersRow() relies on.
    if (m_isMember && members > 0) {
        auto* link = KitLabel::make(GroupWidget::membersText(members), KitFont::semibold(14),
                                    QColor::fromRgba(KitColors::accent));
        auto* tap = new Widgets::TapBox(link, [this] { m_push(std::make_shared<GroupMembersPage>(m_ctx, m_group)); });
        tap->setObjectName("groupViewMembers");
        column->addWidget(tap, 0, Qt::AlignHCenter);
        column->addWidget(membersRow());
    }
}

QHBoxLayout* GroupView::buildActions(const std::optional<Privacy::AclPreviewLimits>& aclPreview)
{
    TKD::UiContext& ctx = m_ctx;
    const bool isMember = m_isMember;
    const GroupInviteController::GroupInvite* own =
        m_group ? GroupInviteController::of(ctx).myPendingRequests().find(QString::number(m_group->groupId)) : nullptr;
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    // In a preview the limits alone decide about the chat button, so it can show for a non-member
    // or a group without a chat; otherwise it takes both membership and a chat.
    const bool chatShown = aclPreview ? aclPreview->messages : isMember && m_group && m_group->hasChat();
    if (m_group && chatShown) {
        // The button keeps its own copy of the record, so a tap selects the chat of the group as
        // it was drawn.
        const TKD::Zaz::ZazGroupInfo g = *m_group;
        actions->addWidget(actionButton(ctx, "assets/img/chat.svg", "Group chat", KitColors::lightAccent,
                                        KitColors::accent,
                                        [&ctx, g] {
                                            auto* c = TKD::Zaz::ZazClient::single(ctx);
                                            auto p = c ? c->selectedPersona() : nullptr;
                                            // If the persona, the chats list or the chat is
                                            // missing at the time of the tap, nothing happens.
                                            if (p && p->chatsList())
                                                if (auto chat = p->chatsList()->chatWithId(g.chatId))
                                                    TKD::Zaz::ZazState::of(ctx).selectChat(chat);
                                        }),
                           1);
    }
    QString join = m_group ? joinText(isMember, m_group->info.value, own != nullptr) : QString();
    if (m_group && aclPreview) {
        // A preview shows the group as an outsider would see it, so membership is passed as false.
        // With join allowed, a member previewing an invite-only group without a request of their
        // own gets an empty text from joinText(), which then becomes "Join group"; with join
        // denied, the text is cleared and no button appears.
        join = joinText(false, m_group->info.value, own != nullptr);
        if (!aclPreview->join)
            join.clear();
        else if (join.isEmpty())
            join = "Join group";
    }
    if (!join.isEmpty()) {
        const bool requested = own != nullptr;
        // Chat and join both have the stretch factor 1: together they share the width equally,
        // alone either takes all of it.
        actions->addWidget(actionButton(
                               ctx, requested ? "assets/img/clock.svg" : "assets/img/plus.svg", join,
                               requested ? KitColors::lightGreyFill : KitColors::lightAccent,
                               requested ? KitColors::grey : KitColors::accent, [this] { onJoin(); }, true),
                           1);
    }
    return actions;
}

void GroupView::refreshCards()
{
    if (!m_cardsSlot) return;
    // The old cards are removed before the new ones are made, so two sets never stand in the slot
    // together.
    Widgets::clearLayout(m_cardsSlot->layout());
    QWidget* made = m_cards ? m_cards() : nullptr;
    if (made) m_cardsSlot->layout()->addWidget(made);
    // Hiding the empty slot also spares the column's spacing around it.
    m_cardsSlot->setVisible(made != nullptr);
}

void GroupView::onJoin()
{
    if (!m_group) return;
    auto& invites = GroupInviteController::of(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    // Looked up again at the tap instead of trusting the button's text. With a request pending,
    // the tap asks to withdraw it by the request's own id, not the group's, and sends no second
    // one.
    if (const auto* own = invites.myPendingRequests().find(QString::number(m_group->groupId))) {
        GroupWidget::confirmWithdraw(ctx, own->id);
        return;
    }
    // The answer may come after the view has gone, so the callback holds the context and not this.
    // It acts on an error alone; a request that went through changes nothing here.
    invites.request2join(QString::number(m_group->groupId))->then([&ctx](const bool*, std::exception_ptr error) {
        if (!error) return;
        TallikWarningDialog::Options o;
        o.action = "Continue";
        TallikWarningDialog::show(ctx, TallikRest::errorText(error), "Join request failed", o);
    });
}

} // namespace Tallik::Groups
