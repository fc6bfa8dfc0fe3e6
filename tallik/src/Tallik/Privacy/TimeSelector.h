#pragma once
// Tallik::Privacy::TimeSelector: a time field, 75 × 40 with centred text on a light grey fill, the
// hint "00:00", its input kept as "HH:MM"; on the 12-hour clock the AM/PM toggle 20 to its right,
// on for PM. It draws the state it is given (its owner's key to it) at the initial time; refresh()
// slides the toggle to the period of the state's time.
#include <QWidget>

#include <cstdint>
#include <memory>

class QLineEdit;

namespace Tallik::Widgets {
class Toggle;
}

namespace Tallik::Privacy {

class TimeSelectorState;

class TimeSelector : public QWidget {
public:
    TimeSelector(std::shared_ptr<TimeSelectorState> state, int64_t initialSeconds, const QString& fieldName,
                 QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    void refresh();

private:
    std::weak_ptr<TimeSelectorState> m_state;
    QLineEdit* m_field;
    Widgets::Toggle* m_toggle = nullptr;
};

} // namespace Tallik::Privacy
