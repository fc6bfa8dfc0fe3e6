#include "SleepGuard.h"

#include "Log/Log.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {
const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";
} // namespace

void SleepGuard::set(bool on)
{
    if (on == isOn()) return;
    if (on) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
        call << QString("Tallik") << QString("A call is in progress");
        QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, 2000);
        if (!reply.isValid()) {
            LOG_WRN("Sleep guard not set: %s", reply.error().message().toUtf8().constData());
            return;
        }
        m_cookie = reply.value();
        m_on = true;
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
    call << m_cookie;
    m_cookie = 0;
    m_on = false;
    m_bus.call(call, QDBus::NoBlock);
}
