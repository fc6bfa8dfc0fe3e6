#pragma once
// DBusNotifier: notifications over the session bus's org.freedesktop.Notifications, each with a
// "default" action; "suppress-sound" when silent. ActionInvoked of that action for one of ours
// runs its click handler. Thread: the GUI thread.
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

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    std::map<uint, OnClicked> m_open;
};
