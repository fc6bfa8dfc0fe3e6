/*
 * Bridges the two notification flags straight to the native configuration through the section's
 * handle, keeping no copy here. Flags are written as 1 or 0, and a non-zero answer reads as true.
 * The setters do not flush; that is a separate call.
 */
#include "TKD/TkdNotifications.h"

namespace TKD {

bool TkdNotifications::chatNotifications() const
{
    return m_ctx.main.cfg_notifications_getChatNotifications(m_handle) != 0;
}
void TkdNotifications::setChatNotifications(bool on)
{
    m_ctx.main.cfg_notifications_setChatNotifications(m_handle, on ? 1 : 0);
}
bool TkdNotifications::ringOnIncomingCall() const
{
    return m_ctx.main.cfg_notifications_getRingOnIncomingCall(m_handle) != 0;
}
void TkdNotifications::setRingOnIncomingCall(bool on)
{
    m_ctx.main.cfg_notifications_setRingOnIncomingCall(m_handle, on ? 1 : 0);
}
void TkdNotifications::flush()
{
    m_ctx.main.cfg_notifications_flush(m_handle);
}

} // namespace TKD
