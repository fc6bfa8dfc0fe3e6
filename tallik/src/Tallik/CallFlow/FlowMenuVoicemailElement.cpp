#include "Tallik/CallFlow/FlowMenuVoicemailElement.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowNames.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrExtension;

FlowMenuVoicemailElement::FlowMenuVoicemailElement(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow,
                                                   IvrExtension option, FlowPanelNavigator navigator, OnChange onChange,
                                                   QWidget* parent)
    : FlowContactsCard(ctx, "flow.voicemail.element", parent),
      m_option(std::move(option)),
      m_navigator(std::move(navigator)),
      m_onChange(std::move(onChange))
{
    m_flowUser.userId = flow.widgetId > 0 ? uint64_t(flow.widgetId) : 0;
    if (auto own = FlowMeetingOwner::contactFor(ctx, m_flowUser.userId)) {
        m_flowUser.name = own->displayName();
        m_flowUser.avatarUrl = own->avatarUrl();
    }
    if (m_flowUser.name.isEmpty()) m_flowUser.name = subscriptionName(m_flowUser.userId);
    const auto& numbers = m_option.phoneNumbers.numbers;
    const int64_t id = numbers.empty() ? 0 : numbers.front().subscriptionId;
    const QString url = numbers.empty() ? QString("0") : numbers.front().meetingUrl;
    if (id > 0) {
        m_ownerId = uint64_t(id);
        m_voicemailContact = FlowMeetingOwner::contactFor(ctx, m_ownerId);
    } else if (!url.isEmpty()) {
        QPointer<FlowMenuVoicemailElement> self(this);
        m_voicemailContact = FlowMeetingOwner::lookUp(ctx, url, self.get(), [self](uint64_t owner) {
            if (!self) return;
            self->m_ownerId = owner;
            self->m_voicemailContact = FlowMeetingOwner::contactFor(self->m_ctx, owner);
            self->redraw();
        });
        if (m_voicemailContact) m_ownerId = m_voicemailContact->userId();
    }
    redraw();
}

QString FlowMenuVoicemailElement::subscriptionName(uint64_t id) const
{
    const FlowNames names = FlowNames::forWindow(m_ctx);
    return names.subscriptionName ? names.subscriptionName(id) : QString();
}

IvrExtension FlowMenuVoicemailElement::withOwner(IvrExtension option, uint64_t userId)
{
    option.phoneNumbers = FlowMenuUtils::recordVoicemail(static_cast<int64_t>(userId)).phoneNumbers;
    return option;
}

void FlowMenuVoicemailElement::redraw()
{
    QPointer<FlowMenuVoicemailElement> self(this);
    const auto& owner = m_voicemailContact;
    TKD::TkdAvatarInfo avatar = owner ? Widgets::ContactAvatar::avatarInfo(*owner) : TKD::TkdAvatarInfo{};
    QString name = owner ? owner->displayName() : QString();
    if (name.isEmpty() && m_ownerId) {
        // A box of one of the account's own subscriptions (the flow itself) before its contact loads.
        name = subscriptionName(m_ownerId);
        avatar.initials = TallikUtils::TextUtils::extractInitials(name);
    }
    // An owner shows its chip, its name still empty too; no owner at all shows the caption alone.
    const bool hasOwner = owner || m_ownerId;
    const Shows shows{avatar, name, hasOwner};
    if (m_shows == shows && m_card) return;
    const bool chipShown = m_card && m_shows && m_shows->hasOwner;
    if (chipShown && hasOwner && FlowUi::showChoice(m_ctx, m_card, avatar, name)) {
        m_shows = shows;
        return;
    }
    m_shows = shows;
    FlowUi::clear(m_layout);
    QWidget* card = FlowUi::choiceCard(m_ctx, "Voicemail to", avatar,
                                       hasOwner ? std::optional<QString>(name) : std::nullopt, [self] {
        if (self) self->_chooseVoicemailDestination();
    });
    card->setObjectName("flow.voicemail.card");
    m_layout->addWidget(card);
    m_card = card;
}

void FlowMenuVoicemailElement::_chooseVoicemailDestination()
{
    m_navigator.pushView(std::make_shared<FlowMenuChooseTallikUser>(
        m_ctx,
        m_navigator.popThen<uint64_t>(
            m_option, [](IvrExtension& o, uint64_t id) { o = withOwner(o, id); }, m_onChange),
        m_flowUser));
}

void FlowMenuVoicemailElement::onContactChanged(tkd_zaz_cnt*)
{
    // The owner shown stays, however it was found (the number's user, or its meeting link's owner).
    m_voicemailContact = m_ownerId ? FlowMeetingOwner::contactFor(m_ctx, m_ownerId) : nullptr;
    redraw();
}

} // namespace Tallik::CallFlow
