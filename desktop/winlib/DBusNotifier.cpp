#include "DBusNotifier.h"

#include "Log/Log.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {
const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
} // namespace

DBusNotifier::DBusNotifier(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_bus.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
}

void DBusNotifier::closeAll()
{
    std::map<uint, OnClicked> open;
    open.swap(m_open);
    for (const auto& entry : open) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
        call << entry.first;
        m_bus.call(call, QDBus::NoBlock);
    }
}

void DBusNotifier::notify(const QString& title, const QString& text, bool silent, int timeoutMs, OnClicked onClicked)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QVariantMap hints;
    if (silent) hints.insert("suppress-sound", true);
    call << QString("Tallik") << uint(0) << QString() << title << text << QStringList{"default", "Open"} << hints
         << timeoutMs;
    QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        LOG_WRN("Notification not shown: %s", reply.error().message().toUtf8().constData());
        return;
    }
    m_open[reply.value()] = std::move(onClicked);
}

void DBusNotifier::onActionInvoked(uint id, const QString& action)
{
    auto it = m_open.find(id);
    if (it == m_open.end() || action != "default" || !it->second) return;
    OnClicked clicked = it->second;
    clicked();
}

void DBusNotifier::onClosed(uint id, uint) { m_open.erase(id); }
