/*
 * Builds a list of capture devices once, in the constructor, and answers the lookups from it
 * afterwards. Node paths come from the caller or from videoNodes; readDevice opens each in turn,
 * keeps those that QueryCapture accepts and turns their native formats into capabilities. The node
 * path is the key by which find matches a device, while GetDeviceName goes by position in the
 * list. V4l2CaptureModule uses some of the static helpers on its own open node.
 */
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "Media/Video/Capture/V4l2NativeFormat.h"

#include "Log/Log.h"
#include "Media/Video/Capture/TestPatternCamera.h"

#include <fcntl.h>
#include <libudev.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Media::Video::Capture {

namespace {

// Fills out from a node that is opened just for this and closed again. False means the node could
// not be opened or does not stream video; a capture node without usable formats still gives true,
// with no capabilities.
bool readDevice(const std::string& node, V4l2DeviceInfo::Device& out)
{
    V4l2Io& io = *V4l2Io::machine();
    const int fd = io.open(node, O_RDWR | O_NONBLOCK);
    if (fd < 0) return false;
    const bool ok = V4l2DeviceInfo::QueryCapture(io, fd, &out.name, &out.bus);
    if (ok) {
        out.uniqueId = node;
        // The rate is the interval turned over and rounded down: 1/30 gives 30, 1001/30000 gives
        // 29. An interval with numerator 0 is skipped, since it would divide by zero.
        for (const V4l2NativeFormat& f : ListNativeFormats(io, fd, false)) {
            const VideoType type = V4l2DeviceInfo::typeOfFourcc(f.fourcc);
            if (type == VideoType::kUnknown) continue;
            const int32_t w = int32_t(f.width), h = int32_t(f.height);
            // Each rate of a size is its own capability: the device manager orders and chooses.
            if (!f.intervalListed)
                out.capabilities.push_back({w, h, 30, type, false}); // no intervals told
            else if (f.intervalNumerator != 0)
                out.capabilities.push_back({w, h, int(f.intervalDenominator / f.intervalNumerator), type, false});
        }
    }
    io.close(fd);
    return ok;
}

} // namespace

bool V4l2DeviceInfo::QueryCapture(V4l2Io& io, int fd, std::string* card, std::string* bus)
{
    v4l2_capability cap{};
    if (io.ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
    // capabilities covers the whole physical device, device_caps the opened node alone. Without
    // the distinction a camera's metadata node could pass for a capture node.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    // The driver's text fields hold 32 bytes; strnlen stops there even when no terminator is
    // found.
    if (card)
        card->assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), 32));
    if (bus)
        bus->assign(reinterpret_cast<const char*>(cap.bus_info),
                    strnlen(reinterpret_cast<const char*>(cap.bus_info), 32));
    return true;
}

// Asks for the number of the current input first, then for that input's status. A driver that
// refuses either question counts as not flipped.
bool V4l2DeviceInfo::InputFlipped(V4l2Io& io, int fd)
{
    v4l2_input input{};
    int index = 0;
    if (io.ioctl(fd, VIDIOC_G_INPUT, &index) != 0) return false;
    input.index = uint32_t(index);
    if (io.ioctl(fd, VIDIOC_ENUMINPUT, &input) != 0) return false;
    return (input.status & V4L2_IN_ST_VFLIP) != 0;
}

VideoType V4l2DeviceInfo::typeOfFourcc(uint32_t fourcc)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return VideoType::kYUY2;
    case V4L2_PIX_FMT_UYVY: return VideoType::kUYVY;
    case V4L2_PIX_FMT_NV12: return VideoType::kNV12;
    case V4L2_PIX_FMT_YUV420: return VideoType::kI420;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG: return VideoType::kMJPEG;
    default: return VideoType::kUnknown;
    }
}

uint32_t V4l2DeviceInfo::fourccOfType(VideoType type)
{
    switch (type) {
    case VideoType::kYUY2: return V4L2_PIX_FMT_YUYV;
    case VideoType::kUYVY: return V4L2_PIX_FMT_UYVY;
    case VideoType::kNV12: return V4L2_PIX_FMT_NV12;
    case VideoType::kI420: return V4L2_PIX_FMT_YUV420;
    case VideoType::kMJPEG: return V4L2_PIX_FMT_MJPEG;
    // 0 stands for no fourcc; StartCapture refuses such a type before it opens the node.
    default: return 0;
    }
}

std::vector<std::string> V4l2DeviceInfo::videoNodes(int* error)
{
    std::vector<std::string> nodes;
    int failure = 0;
    // /dev is read only when no udev context can be made; a failed enumeration leaves the list
    // empty and reports its error.
    if (udev* u = udev_new()) {
        udev_enumerate* e = udev_enumerate_new(u);
        int r = e ? udev_enumerate_add_match_subsystem(e, "video4linux") : -ENOMEM;
        if (r >= 0) r = udev_enumerate_scan_devices(e);
        if (r < 0) {
            failure = -r;
        } else {
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
            {
                if (udev_device* d = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry))) {
                    // A device may have no node. The name belongs to d, so it is copied before d
                    // is released.
                    if (const char* node = udev_device_get_devnode(d)) nodes.emplace_back(node);
                    udev_device_unref(d);
                }
            }
        }
        if (e) udev_enumerate_unref(e);
        udev_unref(u);
    } else {
        std::error_code ec;
        for (auto& f : std::filesystem::directory_iterator("/dev", ec))
            if (f.path().filename().string().rfind("video", 0) == 0) nodes.push_back(f.path().string());
        if (ec) failure = ec.value();
    }
    if (error) *error = failure;
    // /dev/video2 before /dev/video10.
    std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
        // Shorter paths first, then text order: video2 has fewer characters than video10, although
        // plain text order would put it after.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return nodes;
}

V4l2DeviceInfo::V4l2DeviceInfo(std::vector<std::string> nodes)
{
    if (nodes.empty()) nodes = videoNodes();
    for (const std::string& node : nodes) {
        Device d;
        // Rejected nodes take no place, so device numbers run without gaps and need not match the
        // N of /dev/videoN.
        if (readDevice(node, d)) m_devices.push_back(std::move(d));
    }
    LOG_EVT("V4L2: %zu capture devices", m_devices.size());
}

// The pointer stays good as long as this object, since the list does not change after
// construction.
const V4l2DeviceInfo::Device* V4l2DeviceInfo::find(const char* uniqueId) const
{
    if (!uniqueId) return nullptr;
    for (const Device& d : m_devices)
        if (d.uniqueId == uniqueId) return &d;
    return nullptr;
}

int32_t V4l2DeviceInfo::GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                                      char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length,
                                      char* productUniqueIdUTF8, uint32_t productUniqueIdUTF8Length)
{
    if (deviceNumber >= m_devices.size()) return -1;
    const Device& d = m_devices[deviceNumber];
    copyName(d.name.c_str(), deviceNameUTF8, deviceNameLength);
    copyName(d.uniqueId.c_str(), deviceUniqueIdUTF8, deviceUniqueIdUTF8Length);
    copyName(d.bus.c_str(), productUniqueIdUTF8, productUniqueIdUTF8Length);
    return 0;
}

int32_t V4l2DeviceInfo::NumberOfCapabilities(const char* deviceUniqueIdUTF8)
{
    const Device* d = find(deviceUniqueIdUTF8);
    return d ? int32_t(d->capabilities.size()) : 0;
}

int32_t V4l2DeviceInfo::GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                                      VideoCaptureCapability& capability)
{
    const Device* d = find(deviceUniqueIdUTF8);
    if (!d || deviceCapabilityNumber >= d->capabilities.size()) return -1;
    capability = d->capabilities[deviceCapabilityNumber];
    return 0;
}

int32_t V4l2DeviceInfo::GetOrientation(const char*, VideoRotation& orientation)
{
    orientation = VideoRotation::kRotation0;
    return -1;
}

int32_t V4l2DeviceInfo::GetBestMatchedCapability(const char*, const VideoCaptureCapability&, VideoCaptureCapability&)
{
    return -1;
}

} // namespace Media::Video::Capture
