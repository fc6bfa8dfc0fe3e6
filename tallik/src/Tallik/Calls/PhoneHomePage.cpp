#include "Tallik/Calls/PhoneHomePage.h"

#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/DialerWidget.h"

namespace Tallik::Calls {

QWidget* PhoneHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (session && session->activeCall()) return new CallWidget(m_ctx, parent);
    auto* dialer = new DialerWidget(m_ctx, pendingDial, parent);
    pendingDial.clear();
    return dialer;
}

} // namespace Tallik::Calls
