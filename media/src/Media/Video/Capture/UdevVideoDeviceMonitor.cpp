/*
 * Passes udev's add and remove actions on as a bool, true for add, and drops events that name no
 * node.
 */
#include "Media/Video/Capture/UdevVideoDeviceMonitor.h"

namespace Media::Video::Capture {

bool UdevVideoDeviceMonitor::Start(Callback callback)
{
    return m_monitor.Start([callback = std::move(callback)](const std::string& action, const std::string& node) {
        if (!node.empty() && (action == "add" || action == "remove")) callback(action == "add", node);
    });
}

} // namespace Media::Video::Capture
