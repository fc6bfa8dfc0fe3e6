#pragma once
// Tallik::Meetings::MeetingTimePickerWidget: the start-time pop-up of the schedule dialog, 250
// high, with "more" / "less" at the top right between its two faces: the half hours 08:00 to
// 18:00 (a click reports the time and closes the pop-up; the chosen slot is highlighted and inert)
// and the wheels of hours, minutes and, on a 12-hour clock, AM/PM, every change reported at once.
// The picker opens on the list when the time is one of its slots, else on the wheels.
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class OverlayAnchor;
}

namespace Tallik::Meetings {

class AMPMWheelController;
class NumbersWheelController;

class MeetingTimePickerWidget : public QWidget {
public:
    using OnChange = std::function<void(int hour, int minute)>;
    static constexpr int kHeight = 250;
    static constexpr int kSlots = 21;
    static constexpr int kSlotHeight = 36;
    static constexpr int kSlotPadding = 4;

    MeetingTimePickerWidget(TKD::UiContext& ctx, int hour, int minute, OnChange onChange, QWidget* parent = nullptr);
    ~MeetingTimePickerWidget() override;

    // onGone runs once the pop-up is removed.
    static void showUnder(TKD::UiContext& ctx, int hour, const Widgets::OverlayAnchor& anchor, int minute,
                          OnChange onChange, std::function<void()> onGone = nullptr);

    bool advanced() const { return m_advanced; }
    void setAdvanced(bool advanced);
    // The simple list's scroll offset (it stays while the wheels show).
    int listScroll() const;
    // A click on slot i of the simple list.
    void chooseSlot(int index);
    NumbersWheelController& hourWheel() { return *m_hour; }
    NumbersWheelController& minuteWheel() { return *m_minute; }
    AMPMWheelController& ampmWheel() { return *m_ampm; }

private:
    void rebuild();
    QWidget* simpleFace();
    QWidget* advancedFace();
    void onHourOrAmPm();
    void onMinute();
    void report();

    TKD::UiContext& m_ctx;
    OnChange m_onChange;
    bool m_is24h;
    bool m_advanced = false;
    std::optional<int> m_selectedSlot; // seconds after midnight
    int m_initialScroll = 0;
    std::unique_ptr<NumbersWheelController> m_hour;
    std::unique_ptr<NumbersWheelController> m_minute;
    std::unique_ptr<AMPMWheelController> m_ampm;
    int m_lastAmPm;
    int m_lastHour;
    int m_lastMinute;
    QVBoxLayout* m_column = nullptr;
    QScrollArea* m_list = nullptr;
    QWidget* m_faceLink = nullptr; // "more" / "less"
    QLabel* m_faceText = nullptr;
    QWidget* m_slots = nullptr;  // the simple face, once made
    QWidget* m_wheels = nullptr; // the advanced face, once made
};

} // namespace Tallik::Meetings
