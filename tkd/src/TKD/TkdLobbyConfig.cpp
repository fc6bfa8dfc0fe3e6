/*
 * Reads and writes the two lobby switches in the native configuration, taking any nonzero integer
 * as true and writing 1 or 0; the setters do not tell the listeners themselves.
 */
#include "TKD/TkdLobbyConfig.h"

namespace TKD {

bool TkdLobbyConfig::startVideo() const
{
    return m_ctx.main.cfg_lobby_getStartVideo(m_handle) != 0;
}
void TkdLobbyConfig::setStartVideo(bool on)
{
    m_ctx.main.cfg_lobby_setStartVideo(m_handle, on ? 1 : 0);
}
bool TkdLobbyConfig::muteMic() const
{
    return m_ctx.main.cfg_lobby_getMuteMic(m_handle) != 0;
}
void TkdLobbyConfig::setMuteMic(bool on)
{
    m_ctx.main.cfg_lobby_setMuteMic(m_handle, on ? 1 : 0);
}
void TkdLobbyConfig::flush()
{
    m_ctx.main.cfg_lobby_flush(m_handle);
}

} // namespace TKD
