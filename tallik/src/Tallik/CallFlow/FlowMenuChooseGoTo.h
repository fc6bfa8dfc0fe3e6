#pragma once
// Tallik::CallFlow::FlowMenuChooseGoTo: the "Choose destination" page: the flow's menus, "+ Create
// menu", and with showFlows the account's flows under "Others"; a tap hands the target to the
// callback and the caller pops the page. A menu made here is added through the store and shown
// at once.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdSubscription.h"
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowMenuChooseGoToResult.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChooseGoTo : public Utils::ViewPage {
public:
    using Result = std::function<void(const FlowMenuChooseGoToResult&)>;
    static constexpr int kMenuCardHeight = 44;

    FlowMenuChooseGoTo(TKD::UiContext& ctx, TKL::Ivr::IvrWidget flow, Result result, bool showFlows);

    QString title() const override { return "Choose destination"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    const TKL::Ivr::IvrWidget& flow() const { return m_flow; }
    bool showFlows() const { return m_showFlows; }
    void choose(const FlowMenuChooseGoToResult& r) { m_result(r); }
    void _fetchSubs();
    void _addNewMenu();

    // The avatar of a flow on the "Others" list: its picture, else the initials of its name.
    static TKD::TkdAvatarInfo flowAvatar(const TKD::TkdSubscription& s);

private:
    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrWidget m_flow;
    Result m_result;
    bool m_showFlows;
    std::vector<TKD::TkdSubscription> m_subscriptions;
};

} // namespace Tallik::CallFlow
