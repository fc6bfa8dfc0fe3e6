#pragma once
// Tallik::App::MWHomePage: the main window's home page: the root widget of the selected page (the
// Home tab for any page without a screen of its own). Pages other than the Phone tab sit under the
// call bars.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MWHomePage : public Utils::ViewPage {
public:
    explicit MWHomePage(TKD::UiContext& ctx);
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::App
