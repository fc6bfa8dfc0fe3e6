#include "DBusNotifier.h"

#include "Log/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 2000;
} // namespace

DBusNotifier::DBusNotifier(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_bus.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QStringList> reply = *w;
        // No answer: the body stays escaped.
        if (reply.isValid()) m_bodyMarkup = reply.value().contains("body-markup");
        m_capabilitiesKnown = true;
    });
}

QString DBusNotifier::bodyText(const QString& text) const
{
    return m_bodyMarkup ? text.toHtmlEscaped() : text;
}

void DBusNotifier::close(uint id)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    call << id;
    m_bus.call(call, QDBus::NoBlock);
}

void DBusNotifier::closeAll()
{
    std::map<uint, OnClicked> open;
    open.swap(m_open);
    ++m_closings;
    for (const auto& entry : open) close(entry.first);
}

void DBusNotifier::notify(const QString& title, const QString& text, bool silent, int timeoutMs, OnClicked onClicked)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QVariantMap hints;
    if (silent) hints.insert("suppress-sound", true);
    call << QString("Tallik") << uint(0) << QString() << title << bodyText(text) << QStringList{"default", "Open"}
         << hints << timeoutMs;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const uint64_t closings = m_closings;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, closings, clicked = std::move(onClicked)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         QDBusPendingReply<uint> reply = *w;
                         if (!reply.isValid()) {
                             LOG_WRN("Notification not shown: %s", reply.error().message().toUtf8().constData());
                             return;
                         }
                         if (closings != m_closings)
                             close(reply.value());
                         else
                             m_open[reply.value()] = clicked;
                     });
}

void DBusNotifier::onActionInvoked(uint id, const QString& action)
{
    auto it = m_open.find(id);
    if (it == m_open.end() || action != "default" || !it->second) return;
    OnClicked clicked = it->second;
    clicked();
}

void DBusNotifier::onClosed(uint id, uint)
{
    m_open.erase(id);
}
