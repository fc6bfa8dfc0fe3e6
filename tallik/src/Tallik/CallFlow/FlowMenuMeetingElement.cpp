/*
 * Draws the host card of a meeting option, finds the host's contact and lets the user pick
 * another. The option stores just a subscription id: _getMeetingContact turns it into a contact,
 * from which build and showHost take the picture and name. A picked user's id is written into the
 * option copy taken when the card was built, and that copy goes to onChange.
 */
#include "Tallik/CallFlow/FlowMenuMeetingElement.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowMenuChooseTallikUser.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"

namespace Tallik::CallFlow {

using TKL::Ivr::IvrExtension;

bool FlowMenuMeetingElement::showHost(TKD::UiContext& ctx, QWidget* card,
                                      const std::shared_ptr<TKD::Zaz::ZazContact>& host)
{
    // The object name set in build tells a meeting card from the cards of other option types that
    // may stand in its place.
    const bool ours = card && host && card->objectName() == "flow.meeting.element";
    return ours && FlowUi::showChoice(ctx, card, Widgets::ContactAvatar::avatarInfo(*host), host->displayName());
}

std::shared_ptr<TKD::Zaz::ZazContact> FlowMenuMeetingElement::_getMeetingContact(TKD::UiContext& ctx,
                                                                                 const IvrExtension& option)
{
    // Checked before the cast to unsigned: an id of -1 would otherwise become 18446744073709551615
    // and be looked up.
    if (option.subscriptionId < 1) return nullptr;
    return FlowMeetingOwner::contactFor(ctx, uint64_t(option.subscriptionId));
}

void FlowMenuMeetingElement::_chooseMeetingUser(TKD::UiContext& ctx, const IvrExtension& option,
                                                const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuChooseTallikUser>(
        ctx, navigator.popThen<uint64_t>(
                 option, [](IvrExtension& o, uint64_t id) { o.subscriptionId = static_cast<int64_t>(id); },
                 std::move(onChange))));
}

QWidget* FlowMenuMeetingElement::build(TKD::UiContext& ctx, const IvrExtension& option,
                                       const FlowPanelNavigator& navigator, OnChange onChange,
                                       const std::shared_ptr<TKD::Zaz::ZazContact>& host)
{
    // A host whose name has not arrived yet still shows its chip.
    QWidget* card = FlowUi::choiceCard(
        ctx, "Meeting with", host ? Widgets::ContactAvatar::avatarInfo(*host) : TKD::TkdAvatarInfo{},
        host ? std::optional<QString>(host->displayName()) : std::nullopt,
        [&ctx, option, navigator, onChange] { _chooseMeetingUser(ctx, option, navigator, onChange); });
    // showHost recognizes the card by this name, so the two must change together.
    card->setObjectName("flow.meeting.element");
    return card;
}

} // namespace Tallik::CallFlow
