#pragma once
// TKL::Ivr::WorkingDay: one row of the editor's working-hours page: the day, whether it is open, and
// its 24-hour times ("09:30").
#include <QString>

#include <cstdint>

namespace TKL::Ivr {

struct WorkingDay {
    QString day;
    bool enabled = false;
    QString from;
    QString to;

    // Seconds after midnight of "H:MM" (09:30 → 34200); throws std::invalid_argument otherwise.
    static int64_t seconds(const QString& time);
    int64_t fromSeconds() const { return seconds(from); }
    int64_t toSeconds() const { return seconds(to); }
};

} // namespace TKL::Ivr
