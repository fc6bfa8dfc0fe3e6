/*
 * Chooses between the in-call screen and the dialler when the page is built, and on a refresh
 * tells the caller whether the widget on show can stay.
 */
#include "Tallik/Calls/PhoneHomePage.h"

#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/DialerWidget.h"

#include <utility>

namespace Tallik::Calls {

QWidget* PhoneHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (session && session->activeCall()) {
        m_dialer = nullptr;
        return new CallWidget(m_ctx, parent);
    }
    auto* dialer = new DialerWidget(m_ctx, pendingDial, parent);
    pendingDial.clear();
    m_dialer = dialer;
    return dialer;
}

bool PhoneHomePage::refreshWidget()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!m_dialer || (session && session->activeCall())) return false;
    // pendingDial is emptied before takeDial runs, so a call back into this page finds no number
    // to dial twice.
    if (!pendingDial.isEmpty()) m_dialer->takeDial(std::exchange(pendingDial, QString()));
    return true;
}

} // namespace Tallik::Calls
