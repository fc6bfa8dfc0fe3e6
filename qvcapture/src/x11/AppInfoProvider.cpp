/*
 * Finds the process behind a window and reads its executable path from /proc.
 * getImageFileNameByPID() first gets the pid through processOf(), then sets a placeholder name,
 * which imageOfProcess() replaces only once the image link has been read.
 */
#include "AppInfoProvider.h"

#include "Log/Log.h"
#include "Utils/Format.h"
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace QVCapture {

uint32_t AppInfoProvider::processOf(XDisplay& x, ::Window window)
{
    Display* dpy = x.get();
    int eventBase = 0, errorBase = 0;
    uint32_t pid = 0;
    if (XResQueryExtension(dpy, &eventBase, &errorBase)) {
        XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* values = nullptr;
        XErrorTrap trap(dpy);
        if (XResQueryClientIds(dpy, 1, &spec, &count, &values) == Success && !trap.failedBeforeReply()) {
            for (long i = 0; i < count; ++i) {
                const pid_t p = XResGetClientPid(&values[i]);
                if (p > 0) pid = static_cast<uint32_t>(p);
            }
        }
        if (values) XResClientIdsDestroy(count, values);
    }
    // The property is written by the client itself, so it is consulted only when the X server
    // could not name the process.
    if (pid == 0) {
        const auto v = x.cardinals(window, x.atom("_NET_WM_PID"), XA_CARDINAL, 1);
        if (!v.empty()) pid = static_cast<uint32_t>(v[0]);
    }
    return pid;
}

void AppInfoProvider::getImageFileNameByPID(XDisplay& x, ::Window window, std::string& imagePath, std::string& appName,
                                            uint32_t& processId, uint32_t& threadId)
{
    imagePath.clear();
    appName.clear();
    processId = processOf(x, window);
    threadId = x.clientOf(window);
    // Set before any early return, so the name is never empty: an unknown process reads "Process
    // #0".
    Utils::appendFormat(appName, "Process #%u", processId);
    if (processId == 0) return;
    imageOfProcess(processId, imagePath, appName);
}

void AppInfoProvider::imageOfProcess(uint32_t processId, std::string& imagePath, std::string& appName)
{
    const std::string proc = "/proc/" + std::to_string(processId);
    // The link is read relative to this descriptor, so it cannot come from a later process that
    // was given the same pid.
    const int dir = ::open(proc.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        LOG_FLT("Can't open process %u", processId);
        return;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlinkat(dir, "exe", link, sizeof link - 1);
    // Saved at once, because close may overwrite errno before it is logged.
    const int error = errno;
    ::close(dir);
    if (n <= 0) {
        LOG_FLT("Can't get process image file name for process %u. ERROR: %u", processId, unsigned(error));
        return;
    }
    // readlinkat writes no terminating zero, so the length must come from its result.
    imagePath.assign(link, static_cast<size_t>(n));
    // For example, "/usr/bin/viewer" gives the name "viewer".
    const size_t slash = imagePath.rfind('/');
    appName = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
}

} // namespace QVCapture
