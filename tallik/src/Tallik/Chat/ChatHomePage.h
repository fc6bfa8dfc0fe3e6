#pragma once
// Tallik::Chat::ChatHomePage: the home page of the chat tab's page stack: the chat screen, with the
// standard title and back-button kinds (under the tab's tiny title bar like every page) and no inset.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatHomePage : public Utils::ViewPage {
public:
    explicit ChatHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Chat
