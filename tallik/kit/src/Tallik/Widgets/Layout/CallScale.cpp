#include "Tallik/Widgets/Layout/CallScale.h"

#include "TallikUtils/DateTimeUtils.h"

#include <algorithm>

namespace Tallik::Widgets {

CallScale CallScale::of(double w, double h)
{
    CallScale s;
    // A window not laid out yet (or tiny) still gets a size above zero.
    s.width = w >= 400 ? 1 : std::max(kMinScale, w / 400);
    s.height = h >= 800 ? 1 : std::max(kMinScale, (h - 100) / 700);
    s.scale = std::min(s.width, s.height);
    s.text = (s.scale + 1) / 2;
    s.avatar = s.scale < 1 ? 150 * s.scale : 150 * std::min(w / 400, (h - 400) / 400);
    return s;
}

QString CallScale::timeText(int64_t seconds)
{
    if (seconds < 0) seconds = 0;
    return TallikUtils::DateTimeUtils::d2(seconds / 60) + ":" + TallikUtils::DateTimeUtils::d2(seconds % 60);
}

} // namespace Tallik::Widgets
