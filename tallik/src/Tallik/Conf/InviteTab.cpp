/*
 * Reads the stored tab once at construction; set compares against that copy, so choosing the
 * current tab again leaves the configuration untouched.
 */
#include "Tallik/Conf/InviteTab.h"

#include "TKD/TkdAppConfig.h"

namespace Tallik::Conf {

InviteTab::InviteTab(TKD::UiContext& ctx) : m_ctx(ctx), m_tab(TKD::TkdAppConfig::of(ctx).ui.inviteTab()) {}

bool InviteTab::set(uint32_t tab)
{
    if (tab == m_tab) return false;
    m_tab = tab;
    TKD::TkdUIConfig& ui = TKD::TkdAppConfig::of(m_ctx).ui;
    ui.setInviteTab(tab);
    ui.flush();
    return true;
}

} // namespace Tallik::Conf
