#include "Tallik/App/MWHomePage.h"

#include "Tallik/App/MWStandInPage.h"
#include "Tallik/App/MWState.h"

namespace Tallik::App {

MWHomePage::MWHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

QWidget* MWHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    return MWStandInPage::placeholder(nameOf(MWState::page(m_ctx)), parent);
}

} // namespace Tallik::App
