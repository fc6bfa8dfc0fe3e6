#pragma once
// QVCapture::AppInfoProvider: who made a window: the process id from the X server's resource extension
// (XRes client ids, local clients), else the window's _NET_WM_PID; the image path from
// /proc/<pid>/exe and the application name as its base name ("Process #%u" with an empty path
// when the process cannot be opened, /proc/<pid> missing, or its image cannot be read, as for a
// process of another user). The thread id is the window's X client.
#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace QVCapture {

class XDisplay;

class AppInfoProvider {
public:
    static void getImageFileNameByPID(XDisplay& x, ::Window window, std::string& imagePath, std::string& appName,
                                      uint32_t& processId, uint32_t& threadId);
    static uint32_t processOf(XDisplay& x, ::Window window);
    // The image path and application name of a process; appName keeps what it held when the
    // process cannot be opened or its image cannot be read (each logged at FLT).
    static void imageOfProcess(uint32_t processId, std::string& imagePath, std::string& appName);
};

} // namespace QVCapture
