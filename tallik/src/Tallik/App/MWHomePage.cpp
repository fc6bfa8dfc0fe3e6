#include "Tallik/App/MWHomePage.h"

#include "Tallik/App/MWStandInPage.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Chat/ChatMainWidget.h"
#include "Tallik/Chat/ChatScreenWiring.h"
#include "Tallik/Contacts/CntWidget.h"
#include "Tallik/Home/HomeWidget.h"
#include "Tallik/Profile/ProfileWidget.h"

namespace Tallik::App {

MWHomePage::MWHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

QWidget* MWHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    const MWPage page = MWState::page(m_ctx);
    if (page == MWPage::chat) {
        Chat::ChatScreenWiring::install(m_ctx);
        return new Chat::ChatMainWidget(m_ctx, parent);
    }
    if (page == MWPage::contacts) return new Contacts::CntWidget(m_ctx, parent);
    if (page == MWPage::home) return new Home::HomeWidget(m_ctx, parent);
    if (page == MWPage::profile) return new Profile::ProfileWidget(m_ctx, parent);
    return MWStandInPage::placeholder(nameOf(page), parent);
}

} // namespace Tallik::App
