#pragma once
// Tallik::CallFlow::FlowMenuDialRecepientsElement: the option editor's card of a dial option:
// "Click to set recipients" or "Recipients" opening the "Whom to dial" page, and one chip per
// distinct number (the contact's name, else the number) with a cross that removes that number.
// It follows contact changes while it is shown: the card and its first row stay, the chips are
// made again only when the numbers or names they show change; a late answer after it is gone is
// ignored.
#include "Tallik/CallFlow/FlowContactsCard.h"
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/CallFlow/FlowMenuChooseDial.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"


#include "TKD/TkdAvatarInfo.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuDialRecepientsElement : public FlowContactsCard {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    FlowMenuDialRecepientsElement(TKD::UiContext& ctx, TKL::Ivr::IvrExtension option, FlowPanelNavigator navigator,
                                  OnChange onChange, QWidget* parent = nullptr);

    const FlowMenuChooseDial::Recipients& recipients() const { return m_recipients; }
    void removeNumber(const QString& number);
    void _chooseRecipients();
    // The extension with exactly one detect number per pick, as the chooser's result makes it.
    static TKL::Ivr::IvrExtension withPicks(TKL::Ivr::IvrExtension option, const std::vector<FlowDialPick>& picks);

    void onContactChanged(tkd_zaz_cnt* contact) override;

private:
    void _fetchDialContactsInfo();
    void setContact(const QString& number, std::shared_ptr<TKD::Zaz::ZazContact> contact);
    void redraw() override;

    // What a chip shows of its recipient.
    struct Chip {
        QString number;
        QString name;
        TKD::TkdAvatarInfo avatar;
        QPointer<QWidget> widget;
    };
    std::vector<Chip> chipsNow() const;

    TKL::Ivr::IvrExtension m_option;
    FlowPanelNavigator m_navigator;
    OnChange m_onChange;
    FlowMenuChooseDial::Recipients m_recipients;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_box;
    QPointer<QLabel> m_heading;
    QPointer<QWidget> m_chipFlow;
    std::vector<Chip> m_chips;
};

} // namespace Tallik::CallFlow
