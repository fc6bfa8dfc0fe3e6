#pragma once
// Tallik::Privacy::TimeSelectorState: what a time field keeps across its drawings: the current time
// in seconds after midnight (0 until first shown), the text typed and not taken yet, the field on
// screen and the pause timer (at most one running). A typed time is taken 2 s after the last change
// of the text, an AM/PM choice at once; every time taken goes to the change handler.
#include "TKD/Scheduler.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace TKD {
class UiContext;
}

namespace Tallik::Privacy {

class TimeSelectorState : public std::enable_shared_from_this<TimeSelectorState> {
public:
    static constexpr int kPauseMs = 2000;
    using Handler = std::function<void(int64_t)>;

    TimeSelectorState(TKD::UiContext& ctx, bool is24h, Handler onChange);
    ~TimeSelectorState();
    TimeSelectorState(const TimeSelectorState&) = delete;
    TimeSelectorState& operator=(const TimeSelectorState&) = delete;

    bool is24h() const { return m_is24h; }
    int64_t currentSeconds() const { return m_seconds; }
    // The hour of the current time is above 11.
    bool isPm() const;
    // Held to 0 .. 86400, stored, written to the field, then handed to the change handler.
    void setCurrentSeconds(int64_t seconds);
    // The time as its owner holds it: stored and written to the field, the handler not called.
    void show(int64_t seconds);
    // The field's text: the one typed and not taken yet, else "HH:MM" of the current time.
    QString text() const;
    void cancelPause();

    // From the field on screen: it shows the state's text from now on.
    void attach(QLineEdit* field);
    // The formatted text after a change: restarts the pause, at whose end the text is taken.
    void handleTimeChanged(const QString& shown);
    // The AM/PM toggle: the field's text read in the period chosen.
    void handlePeriodChanged(bool pm);

private:
    void writeField();

    TKD::UiContext& m_ctx;
    bool m_is24h;
    Handler m_onChange;
    int64_t m_seconds = 0;
    std::optional<QString> m_pending;
    QPointer<QLineEdit> m_field;
    TKD::Scheduler::Id m_pause = 0;
};

} // namespace Tallik::Privacy
