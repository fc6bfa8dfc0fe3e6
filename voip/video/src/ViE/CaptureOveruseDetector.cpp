/*
 * Turns three frame rates into two losses in percent, before and after encoding, and steps one
 * shared level when a detector reports a change. update feeds pre and post, combines their states
 * into one verdict, then rearms whichever reported and marks both. It returns true when the level
 * took a step, so the caller need not compare levels.
 */
#include "ViE/CaptureOveruseDetector.h"

#include "Log/Log.h"

#include <cmath>

namespace qv::ViE {

bool CaptureOveruseDetector::update(int32_t src, int32_t preRate, int32_t postRate)
{
    if (src >= 0 && preRate < 0) return false;
    // A negative rate means unknown and skips its detector. With 30 frames from the source and 24
    // reaching the encoder this gives 80, so pre is fed a loss of 20.
    const int32_t prePct = src < 0    ? -1
                           : src == 0 ? 0
                                      : int32_t(std::trunc(double(float(preRate) / float(src)) * 100.0));
    const int32_t postPct = postRate < 0   ? -1
                            : preRate <= 0 ? 0
                                           : int32_t(std::trunc(double(float(postRate) / float(preRate)) * 100.0));
    bool preChanged = false, postChanged = false;
    if (prePct >= 0 && (preChanged = pre.add(100 - prePct))) {
        if (pre.state == OveruseState::Overused)
            LOG_EVT("Capture pre-encoding overuse detected: %d%%", pre.value);
        else
            LOG_EVT("Capture pre-encoding returned to normal state: %d%%", pre.value);
    }
    if (postPct >= 0 && (postChanged = post.add(100 - postPct))) {
        if (post.state == OveruseState::Overused)
            LOG_EVT("Capture post-encoding overuse detected: %d%%", post.value);
        else
            LOG_EVT("Capture post-encoding returned to normal state: %d%%", post.value);
    }
    if (!preChanged && !postChanged) return false;
    const int32_t now = (pre.state == OveruseState::Overused || post.state == OveruseState::Overused) ? 1 : 0;
    // The verdict stands: level moves further only above zero and, with a limit of zero or more,
    // below that limit.
    if (now == overused) {
        if (level <= 0) return false;
        if (limit >= 0 && level >= limit) return false;
        level += now == 1 ? 1 : -1;
    } else if (now == 1 && pre.lowLength < 300 && post.lowLength < 300) {
        pre.lowLength *= 2;
        post.lowLength *= 2;
        LOG_EVT("Increased capturing low length to %u", pre.lowLength);
        ++level;
    } else {
        level += now == 1 ? 1 : -1;
    }
    overused = now;
    if (preChanged) pre.state = OveruseState::Rearmed;
    if (postChanged) post.state = OveruseState::Rearmed;
    pre.mark();
    post.mark();
    return true;
}

} // namespace qv::ViE
