/*
 * Shows the group an option points to and lets the user choose another. _getGroupInfo turns the
 * option's subscription id into group details, which the caller passes to build; build does no
 * lookup of its own. A tap goes through _chooseGroup, which writes the chosen id into the option
 * before onChange receives it.
 */
#include "Tallik/CallFlow/FlowMenuGroupElement.h"

#include "TallikUtils/TextUtils.h"
#include "Tallik/CallFlow/FlowMenuChooseGroup.h"
#include "Tallik/CallFlow/FlowUi.h"


namespace Tallik::CallFlow {

using TKL::Ivr::IvrExtension;

std::optional<TKD::Zaz::ZazGroupInfo> FlowMenuGroupElement::_getGroupInfo(TKD::UiContext& ctx,
                                                                          const IvrExtension& option)
{
    // Must come before the cast: the id is signed, and -1 would turn into 18446744073709551615.
    if (option.subscriptionId <= 0) return std::nullopt;
    auto groups = FlowMenuChooseGroup::ownedGroups(ctx, static_cast<uint64_t>(option.subscriptionId));
    if (groups.empty()) return std::nullopt;
    return groups.front();
}

void FlowMenuGroupElement::_chooseGroup(TKD::UiContext& ctx, const IvrExtension& option,
                                        const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuChooseGroup>(
        ctx, navigator.popThen<uint64_t>(
                 option, [](IvrExtension& o, uint64_t id) { o.subscriptionId = static_cast<int64_t>(id); },
                 std::move(onChange))));
}

QWidget* FlowMenuGroupElement::build(TKD::UiContext& ctx, const IvrExtension& option,
                                     const FlowPanelNavigator& navigator, OnChange onChange,
                                     const std::optional<TKD::Zaz::ZazGroupInfo>& group)
{
    // Without a group the avatar keeps its defaults and the card gets no name, which is distinct
    // from a group with an empty name.
    TKD::TkdAvatarInfo avatar;
    if (group) {
        avatar.url = group->info.avatarUrl;
        avatar.initials = TallikUtils::TextUtils::extractInitials(group->info.displayName());
        avatar.isTallik = true;
    }
    // An owned group shows its chip even when its name is empty.
    QWidget* card =
        FlowUi::choiceCard(ctx, "Group", avatar,
                           group ? std::optional<QString>(group->info.displayName()) : std::nullopt,
                           [&ctx, option, navigator, onChange] { _chooseGroup(ctx, option, navigator, onChange); });
    card->setObjectName("flow.group.element");
    return card;
}

} // namespace Tallik::CallFlow
