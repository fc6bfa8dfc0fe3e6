/*
 * Narrows the capability list in three passes: the frame rate to require, the frame size among
 * entries reaching it, then the pixel format at exactly that size. Each pass relies on the result
 * of the one before, so their order matters.
 */
#include "TKE/Conf/CameraSelect.h"

#include "Log/Log.h"

#include <cstdint>

namespace TKE::Conf {

namespace {
constexpr int64_t kTargetArea = 1280 * 720;

int64_t distance(const qv::ViE::DevCapability& c)
{
    const int64_t d = kTargetArea - c.area();
    return d < 0 ? -d : d;
}

// Higher is better: I420, NV12, YUY2, MJPEG, then any other.
int formatRank(uint32_t format)
{
    switch (format) {
    case qv::ViE::PF_I420: return 4;
    case qv::ViE::PF_NV12: return 3;
    case qv::ViE::PF_YUY2: return 2;
    case qv::ViE::PF_MJPEG: return 1;
    default: return 0;
    }
}
} // namespace

// A result of 0 may mean the first device or no match, and with an empty list it is not a valid
// index.
size_t findDeviceIndex(const std::string& id, const std::vector<qv::ViE::Device>& devices)
{
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].uniqueId() == id) return i;
    LOG_PNC("TKE:: video device [%s] not found", id.c_str());
    return 0;
}

qv::ViE::DevCapability selectCaptureCapability(const std::vector<qv::ViE::DevCapability>& list)
{
    // Rates of 15 and 24 give 24, while any entry at 30 or more caps the requirement at 30.
    uint32_t fps = 0;
    for (const auto& c : list) {
        if (c.rate >= 30) {
            fps = 30;
            break;
        }
        if (c.rate > fps) fps = c.rate;
    }
    LOG_DBG("TKE: Select camera minimal FPS is %u", fps);

    const qv::ViE::DevCapability* size = nullptr;
    for (const auto& c : list) {
        if (c.rate < fps) continue;
        // The exact size must win outright, because distance compares areas only: 960 x 960 also
        // has 921600 pixels and would tie.
        if (c.width == 1280 && c.height == 720) {
            size = &c;
            break;
        }
        if (!size || distance(c) < distance(*size)) size = &c;
    }
    LOG_DBG("TKE: select camera resolution %u x %u", size ? size->width : 0u, size ? size->height : 0u);
    if (!size) {
        LOG_PNC("TKE:: unable find suitable device capabilities (total: %u)", static_cast<unsigned>(list.size()));
        return qv::ViE::DevCapability();
    }

    // The list size stands for "none yet". The entry that size points to passes the filter itself,
    // so chosen is a valid index after the loop.
    size_t chosen = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = list[i];
        if (c.rate < fps || c.width != size->width || c.height != size->height) continue;
        if (chosen == list.size()) {
            chosen = i;
            continue;
        }
        const auto& best = list[chosen];
        if (c.format == best.format) {
            // Within one format the lowest sufficient rate wins: of 60 and 30 fps, 30 is taken.
            if (c.rate < best.rate) chosen = i;
        } else if (formatRank(c.format) > formatRank(best.format)) {
            chosen = i;
        }
    }
    LOG_INF("TKE: Select camera capabilites #%u : %s", static_cast<unsigned>(chosen), list[chosen].toString().c_str());
    return list[chosen];
}

} // namespace TKE::Conf
