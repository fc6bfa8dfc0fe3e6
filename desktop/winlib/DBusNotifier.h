#pragma once
// DBusNotifier: notifications over the session bus's org.freedesktop.Notifications, each with a
// "default" action; "suppress-sound" when silent. Calls never wait for the server: Notify's answer
// (the id) comes later, and ActionInvoked of the default action for one of ours runs its click
// handler. The body is outside text: escaped for servers that read markup in it ("body-markup" in
// the capabilities, asked once; escaped until they are known). Thread: the GUI thread.
#include "TrayBackend.h"

#include <QDBusConnection>
#include <QObject>

#include <map>

class DBusNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DBusNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    void notify(const QString& title, const QString& text, bool silent, int timeoutMs, OnClicked onClicked) override;
    void closeAll() override;

    // The body as sent: escaped unless the server is known to show it as plain text.
    QString bodyText(const QString& text) const;
    bool capabilitiesKnown() const { return m_capabilitiesKnown; }
    // Shown notifications whose id came back.
    size_t openCount() const { return m_open.size(); }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    void close(uint id);

    QDBusConnection m_bus;
    std::map<uint, OnClicked> m_open;
    bool m_capabilitiesKnown = false;
    bool m_bodyMarkup = true;
    // Counts closeAll calls: an id that comes back after one is closed at once.
    uint64_t m_closings = 0;
};
