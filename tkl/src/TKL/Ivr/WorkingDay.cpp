/*
 * Converts a time text to seconds by splitting it at the first colon.
 */
#include "TKL/Ivr/WorkingDay.h"

#include <stdexcept>

namespace TKL::Ivr {

namespace {

// whole is only for the error message, which then shows the full time and not just the half that
// failed.
int64_t number(const QString& text, const QString& whole)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok) throw std::invalid_argument(("Invalid time: " + whole).toStdString());
    return v;
}

} // namespace

int64_t WorkingDay::seconds(const QString& time)
{
    const qsizetype colon = time.indexOf(':');
    if (colon < 0) throw std::invalid_argument(("Invalid time: " + time).toStdString());
    return number(time.left(colon), time) * 3600 + number(time.mid(colon + 1), time) * 60;
}

} // namespace TKL::Ivr
