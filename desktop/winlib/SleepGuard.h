#pragma once
// SleepGuard: keeps the session from idling into the screen saver or sleep while on, through
// org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus. Thread: the GUI thread.
#include <QDBusConnection>

#include <cstdint>

class SleepGuard {
public:
    explicit SleepGuard(QDBusConnection bus = QDBusConnection::sessionBus()) : m_bus(std::move(bus)) {}
    ~SleepGuard() { set(false); }
    SleepGuard(const SleepGuard&) = delete;
    SleepGuard& operator=(const SleepGuard&) = delete;

    // Repeated calls with the same value change nothing.
    void set(bool on);
    bool isOn() const { return m_on; }

private:
    QDBusConnection m_bus;
    uint32_t m_cookie = 0;
    bool m_on = false;
};
