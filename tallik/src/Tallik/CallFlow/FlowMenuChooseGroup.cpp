/*
 * Lists the groups owned by the selected persona's user and reports the id of the one tapped. The
 * constructor fills m_groups through ownedGroups(), and createWidget draws only from that stored
 * list, so a redraw does not read the groups again; _fetchGroups() does. ownedGroups() is static
 * and can also answer whether one given group is owned, without a page.
 */
#include "Tallik/CallFlow/FlowMenuChooseGroup.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKD::Zaz::ZazGroupInfo;

FlowMenuChooseGroup::FlowMenuChooseGroup(TKD::UiContext& ctx, Chosen chosen)
    : ViewPage(false), m_ctx(ctx), m_chosen(std::move(chosen))
{
    _fetchGroups();
}

std::vector<ZazGroupInfo> FlowMenuChooseGroup::ownedGroups(TKD::UiContext& ctx, std::optional<uint64_t> stopAt)
{
    std::vector<ZazGroupInfo> out;
    auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
    // No persona, or one without a users list, gives an empty result. A missing user is handled
    // below by a count of 0.
    if (!persona || !persona->usersList()) return out;
    auto user = persona->user();
    const uint32_t count = user ? user->groupsCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t id = user->groupId(i);
        // With stopAt, other ids are passed over before any lookup. For ids 5, 0, 9, 7 where 5 and
        // 7 are owned, the plain call returns 5 and 7, stopAt 7 returns just 7, and stopAt 9
        // returns nothing.
        if (id == 0 || (stopAt && id != *stopAt)) continue;
        ZazGroupInfo info = persona->usersList()->groupInfo(id);
        if (persona->usersList()->groupOwner(id) != persona->uid()) continue;
        // The id is written in here so that the entry carries it whatever groupInfo filled in; the
        // cards report this field when tapped.
        info.groupId = id;
        out.push_back(std::move(info));
        if (stopAt) break;
    }
    return out;
}

void FlowMenuChooseGroup::_fetchGroups()
{
    m_groups = ownedGroups(m_ctx);
    update();
}

QWidget* FlowMenuChooseGroup::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = FlowUi::vbox(10);
    body->setObjectName("flow.groups");
    body->layout()->setContentsMargins(0, 10, 0, 0); // 10 before every card, the first too
    if (m_groups.empty()) {
        auto* empty = static_cast<QLabel*>(FlowUi::text(
            QString::fromUtf8("You don\u2019t have any group. Create one to continue."), KitColors::grey, 14));
        empty->setWordWrap(true);
        empty->setObjectName("flow.groups.empty");
        body->layout()->addWidget(empty);
    }
    for (const ZazGroupInfo& g : m_groups) {
        TKD::TkdAvatarInfo avatar;
        avatar.url = g.info.avatarUrl;
        avatar.initials = TallikUtils::TextUtils::extractInitials(g.info.displayName());
        avatar.isTallik = true;
        // Copied out because g refers into m_groups, which _fetchGroups() replaces; the tap
        // handler must not depend on that element.
        const uint64_t id = g.groupId;
        QWidget* card = FlowUi::card(FlowUi::avatarRow(m_ctx, avatar, 68, g.info.displayName()), [weak, id] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseGroup>(weak.lock())) s->choose(id);
        });
        card->setObjectName("flow.group." + QString::number(id));
        body->layout()->addWidget(card);
    }
    return scrollContent(body, parent);
}

} // namespace Tallik::CallFlow
