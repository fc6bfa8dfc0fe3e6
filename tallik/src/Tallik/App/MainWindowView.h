#pragma once
// Tallik::App::MainWindowView: the main window's page area, a page stack whose home page
// (MWHomePage) shows the selected page's root widget. One per window, made on first use.
#include "Tallik/Utils/ViewController.h"

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MainWindowView : public Utils::ViewController {
public:
    explicit MainWindowView(TKD::UiContext& ctx);
    static MainWindowView& instance(TKD::UiContext& ctx);

    // The area's widget: the home page alone, else the stack with its title bar.
    QWidget* createHomeContent(QWidget* context);

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::App
