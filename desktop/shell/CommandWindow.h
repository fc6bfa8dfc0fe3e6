#pragma once
// CommandWindow: the hidden object "TallikCMDWindow" on the GUI thread. A drain event runs the
// application's main-thread tasks; other events go to the handler set for them (the tray).
// Thread: the GUI thread; post() from any thread.
#include <QEvent>
#include <QObject>

#include <functional>

class CommandWindow : public QObject {
public:
    static const QEvent::Type kDrainEvent;
    using Drain = std::function<void()>;

    explicit CommandWindow(Drain drain);

    // Posts one drain event.
    void postDrain();

protected:
    bool event(QEvent* e) override;

private:
    Drain m_drain;
};
