/*
 * Lets process-wide date and time settings be answered by whichever window is still running. The
 * live contexts and the installed flag are shared by attach and detach, which must be paired for
 * each context, since the provider dereferences the stored pointers.
 */
#include "TKD/TkdSystemClock.h"

#include "TKD/UiContext.h"

#include <algorithm>
#include <vector>

namespace TKD {

namespace {

struct Live {
    std::vector<UiContext*> contexts;
    bool installed = false;
};

Live& live()
{
    static Live l;
    return l;
}

} // namespace

TallikUtils::SystemClockSettings TkdSystemClock::read(UiContext& ctx)
{
    TallikUtils::SystemClockSettings s;
    s.is24Hour = ctx.main.is24HourFormat() == 1;
    s.weekStartsMonday = ctx.main.isWeekStartFromMonday() == 1;
    // An empty answer leaves the pattern that SystemClockSettings starts with.
    const QString pattern = Tkd::str(ctx.main.getDateFormat(ctx.tkd.scratch(1)));
    if (!pattern.isEmpty()) s.shortDatePattern = pattern;
    return s;
}

void TkdSystemClock::attach(UiContext& ctx)
{
    Live& l = live();
    // Registered before the early return, so a later window can take over: with A and B attached,
    // detaching A makes B the front one.
    if (std::find(l.contexts.begin(), l.contexts.end(), &ctx) == l.contexts.end()) l.contexts.push_back(&ctx);
    if (l.installed || TallikUtils::DateTimeUtils::hasSettingsProvider()) return;
    TallikUtils::DateTimeUtils::setSettingsProvider([] {
        const Live& now = live();
        return now.contexts.empty() ? TallikUtils::SystemClockSettings{} : read(*now.contexts.front());
    });
    l.installed = true;
}

void TkdSystemClock::detach(UiContext& ctx)
{
    Live& l = live();
    std::erase(l.contexts, &ctx);
    // If attach found another provider in place, installed is false and that provider stays.
    if (!l.contexts.empty() || !l.installed) return;
    l.installed = false;
    TallikUtils::DateTimeUtils::setSettingsProvider({});
}

} // namespace TKD
