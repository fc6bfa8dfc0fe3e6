#pragma once
// Tallik::CallFlow::FlowMenuChooseOptionType: the "Add option" page: the eight option types as
// cards; a tap hands the type to the callback and the caller pops the page.
#include "Tallik/CallFlow/FlowMenuOptionType.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChooseOptionType : public Utils::ViewPage {
public:
    using Result = std::function<void(FlowMenuOptionType)>;

    FlowMenuChooseOptionType(TKD::UiContext& ctx, Result result)
        : ViewPage(false), m_ctx(ctx), m_result(std::move(result))
    {}

    QString title() const override { return "Add option"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void addOptionHandler(FlowMenuOptionType type) { m_result(type); }

private:
    TKD::UiContext& m_ctx;
    Result m_result;
};

} // namespace Tallik::CallFlow
