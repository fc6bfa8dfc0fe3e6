#pragma once
// Tallik::CallFlow::FlowMenuVoicemailElement: the option editor's card of a voicemail option:
// "Voicemail to" and the box owner's picture and name; a tap opens "Select someone" with the
// flow's own user on top, and the chosen user's voicemail becomes the option's only number. It
// follows the shown owner's contact changes while it is shown; a late answer after it is gone is
// ignored.
#include "Tallik/CallFlow/FlowContactsCard.h"
#include "TKD/TkdAvatarInfo.h"
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowMenuChooseTallikUser.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"


#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::CallFlow {

class FlowMenuVoicemailElement : public FlowContactsCard {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    FlowMenuVoicemailElement(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow, TKL::Ivr::IvrExtension option,
                             FlowPanelNavigator navigator, OnChange onChange, QWidget* parent = nullptr);

    const FixedUser& flowUser() const { return m_flowUser; }
    const std::shared_ptr<TKD::Zaz::ZazContact>& voicemailContact() const { return m_voicemailContact; }
    void _chooseVoicemailDestination();
    // The extension whose only number is userId's voicemail.
    static TKL::Ivr::IvrExtension withOwner(TKL::Ivr::IvrExtension option, uint64_t userId);

    void onContactChanged(tkd_zaz_cnt* contact) override;

private:
    QString subscriptionName(uint64_t id) const;
    void redraw() override;

    TKL::Ivr::IvrExtension m_option;
    FlowPanelNavigator m_navigator;
    OnChange m_onChange;
    FixedUser m_flowUser;
    std::shared_ptr<TKD::Zaz::ZazContact> m_voicemailContact;
    // The user id of the owner shown: the first number's, else its meeting link's owner; 0 for none.
    uint64_t m_ownerId = 0;
    // What the card shows. The card stays while it shows an owner: another owner, or the same one
    // renamed, is shown in its chip in place, so a press on it outlasts the contacts list's events.
    struct Shows {
        TKD::TkdAvatarInfo avatar;
        QString name;
        bool hasOwner = false;
        bool operator==(const Shows&) const = default;
    };
    std::optional<Shows> m_shows;
    QPointer<QWidget> m_card;
};

} // namespace Tallik::CallFlow
