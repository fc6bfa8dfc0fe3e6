#pragma once
// Tallik::Home::HomePage: the home page of the Home tab's page stack: the home view.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Home {

class HomePage : public Utils::ViewPage {
public:
    explicit HomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    bool hideTitleBar() const override { return true; }

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Home
