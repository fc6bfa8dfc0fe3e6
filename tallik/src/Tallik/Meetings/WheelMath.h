#pragma once
// Tallik::Meetings::WheelMath: the arithmetic of the meeting time picker: the wrapping value of a
// numbers wheel, the rows a click or a drag moves (24 px a row), the 12-hour conversions and the
// half-hour slots (08:00 to 18:00) of the simple list.
#include <cmath>
#include <optional>

namespace Tallik::Meetings {

struct WheelMath {
    static constexpr double kRow = 24;
    static constexpr double kStepOffset = 21.6;
    static constexpr double kSlotHeight = 36;

    // value moved by n steps within min..max, wrapping around.
    static int wrap(int value, int n, int min, int max)
    {
        value += n;
        const int span = max - min + 1;
        while (value < min) value += span;
        while (value > max) value -= span;
        return value;
    }
    // Steps of a click at y against the middle band.
    static int clickSteps(double y, double bandTop, double bandBottom)
    {
        if (y < bandTop) return -int(std::trunc((bandTop - y + 19.2) / kRow));
        if (y > bandBottom) return int(std::trunc((y - bandBottom + 19.2) / kRow));
        return 0;
    }
    // Rows a drag moved the drawing (the value changes by minus this).
    static int dragRows(double offset)
    {
        return offset >= 0 ? int(std::trunc((offset + 12) / kRow)) : int(std::trunc((offset - 12) / kRow));
    }
    // A press released within 16 px and before 2500 ms is a click.
    static bool isClick(double offset, int heldMs) { return offset > -16 && offset < 16 && heldMs < 2500; }
    // The wheel's hour for an hour of the day (1..12 on a 12-hour system).
    static int wheelHour(int hour, bool is24h)
    {
        if (is24h) return hour;
        if (hour == 0) return 12;
        return hour > 12 ? hour - 12 : hour;
    }
    // The hour of the day from the wheel's hour and AM (1) or PM (2).
    static int dayHour(int wheel, int ampm, bool is24h)
    {
        if (is24h) return wheel;
        if (ampm == 1) return wheel == 12 ? 0 : wheel;
        return wheel == 12 ? 12 : wheel + 12;
    }
    // The simple list's row of hour:minute, none when it is not a slot (08:00..18:00 by halves).
    static std::optional<int> slotIndex(int hour, int minute)
    {
        if ((minute != 0 && minute != 30) || hour < 8 || hour > 18 || (hour == 18 && minute == 30)) return std::nullopt;
        return (hour - 8) * 2 + (minute == 30 ? 1 : 0);
    }
    static double slotScroll(int index) { return index < 5 ? 0 : (std::min(index, 17) - 3) * kSlotHeight; }
};

} // namespace Tallik::Meetings
