#pragma once
// Tallik::App::MWHomePage: the main window's home page: the root widget of the selected page.
// The chat page is the chat tab; the other pages' screens come with their areas, until then each
// is a titled placeholder named "page.<name>". Pages other than the Phone tab sit under the call bar.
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
    // The selected page's own screen.
    QWidget* pageWidget(Utils::ViewController& controller, QWidget* parent);

    TKD::UiContext& m_ctx;
};

} // namespace Tallik::App
