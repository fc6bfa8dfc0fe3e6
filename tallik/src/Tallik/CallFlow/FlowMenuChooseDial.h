#pragma once
// Tallik::CallFlow::FlowMenuChooseDial: the "Whom to dial" page: a contact picker over all the
// persona's contacts (the current recipients ticked) and a next button that acts while something
// is ticked. Next hands one pick per distinct picked number, digits only, in picking order; picks
// without a number are left out. The caller pops the page; the picker's filter goes with it.
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/CallFlow/FlowContactsPickerPage.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tallik::CallFlow {

class FlowMenuChooseDial : public FlowContactsPickerPage {
public:
    using Done = std::function<void(const std::vector<FlowDialPick>&)>;
    // Number text → the contact shown for it, in the card's order.
    using Recipients = std::vector<std::pair<QString, std::shared_ptr<TKD::Zaz::ZazContact>>>;

    FlowMenuChooseDial(TKD::UiContext& ctx, Done done, const Recipients& recipients);

    QString title() const override { return "Whom to dial"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    // The picks of the model as next hands them.
    static std::vector<FlowDialPick> picksOf(const TKD::Zaz::ZazContactsSelectorModel& model);
    void onNext() override;

private:
    Done m_done;
};

} // namespace Tallik::CallFlow
