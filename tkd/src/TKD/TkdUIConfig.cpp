/*
 * Reads and writes the ui section through the handle held by the base class. Button texts go
 * through the base class's readText and writeText, which are given the native function to use,
 * while numbers are passed directly. Storing a splitter size flushes at once; the other setters
 * leave that to a call of flush.
 */
#include "TKD/TkdUIConfig.h"

#include <cmath>

namespace TKD {

QString TkdUIConfig::callButton3() const
{
    return readText(m_ctx.main.cfg_ui_getCallButton3);
}
void TkdUIConfig::setCallButton3(const QString& value)
{
    writeText(m_ctx.main.cfg_ui_setCallButton3, value);
}
QString TkdUIConfig::callButton4() const
{
    return readText(m_ctx.main.cfg_ui_getCallButton4);
}
void TkdUIConfig::setCallButton4(const QString& value)
{
    writeText(m_ctx.main.cfg_ui_setCallButton4, value);
}
QString TkdUIConfig::callButton5() const
{
    return readText(m_ctx.main.cfg_ui_getCallButton5);
}
void TkdUIConfig::setCallButton5(const QString& value)
{
    writeText(m_ctx.main.cfg_ui_setCallButton5, value);
}
uint32_t TkdUIConfig::inviteTab() const
{
    return m_ctx.main.cfg_ui_getInviteTab(m_handle);
}
void TkdUIConfig::setInviteTab(uint32_t value)
{
    m_ctx.main.cfg_ui_setInviteTab(m_handle, value);
}

// Each page has its own native setting. A new page needs a case here and in setSplitterTabSize, or
// it would read as 0 and store nothing.
uint32_t TkdUIConfig::getSplitterTabSize(Pages page) const
{
    TkdFfiMain& m = m_ctx.main;
    switch (page) {
    case Pages::home: return m.cfg_ui_getSplitterHomeTab(m_handle);
    case Pages::phone: return m.cfg_ui_getSplitterPhoneTab(m_handle);
    case Pages::contacts: return m.cfg_ui_getSplitterContactsTab(m_handle);
    case Pages::chat: return m.cfg_ui_getSplitterChatTab(m_handle);
    case Pages::group: return m.cfg_ui_getSplitterGroupTab(m_handle);
    case Pages::confAttendee: return m.cfg_ui_getSplitterConfAttendee(m_handle);
    }
    // Reached only when page holds a value outside the cases above.
    return 0;
}

void TkdUIConfig::setSplitterTabSize(Pages page, double size)
{
    // Zero, negative and NaN sizes all fail the test and are stored as 0, so no negative number is
    // converted to unsigned. 249.5 is stored as 250, and 0.4 as 0.
    const uint32_t value = size > 0 ? static_cast<uint32_t>(std::lround(size)) : 0;
    TkdFfiMain& m = m_ctx.main;
    switch (page) {
    case Pages::home: m.cfg_ui_setSplitterHomeTab(m_handle, value); break;
    case Pages::phone: m.cfg_ui_setSplitterPhoneTab(m_handle, value); break;
    case Pages::contacts: m.cfg_ui_setSplitterContactsTab(m_handle, value); break;
    case Pages::chat: m.cfg_ui_setSplitterChatTab(m_handle, value); break;
    case Pages::group: m.cfg_ui_setSplitterGroupTab(m_handle, value); break;
    case Pages::confAttendee: m.cfg_ui_setSplitterConfAttendee(m_handle, value); break;
    }
    // Makes a separate flush call unnecessary here; it also writes out changes left pending by the
    // other setters.
    flush();
}

void TkdUIConfig::flush()
{
    m_ctx.main.cfg_ui_flush(m_handle);
}

} // namespace TKD
