#pragma once
// Media::Video::Capture::V4l2DeviceInfo: the V4L2 cameras (video4linux nodes that capture video),
// read through libv4l2 when created: name = the driver's card name, unique id = the node's path,
// product id = the bus. Capabilities come from the driver's discrete frame sizes and intervals for
// the formats this layer converts (YUYV, UYVY, NV12, YUV420, MJPEG); a stepwise size range gives its
// largest size. A snapshot: create a new one when devices change.

#include "Media/Video/Capture/DeviceInfo.h"
#include "Media/Video/Capture/V4l2Io.h"

#include <string>
#include <vector>

namespace Media::Video::Capture {

class V4l2DeviceInfo final : public DeviceInfo {
public:
    struct Device {
        std::string name;
        std::string uniqueId; // the node, /dev/videoN
        std::string bus;
        std::vector<VideoCaptureCapability> capabilities;
    };

    // nodes empty: every video4linux node udev knows (or /dev/video* without udev).
    explicit V4l2DeviceInfo(std::vector<std::string> nodes = {});

    uint32_t NumberOfDevices() override { return uint32_t(m_devices.size()); }
    int32_t GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                          char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length, char* productUniqueIdUTF8,
                          uint32_t productUniqueIdUTF8Length) override;
    int32_t NumberOfCapabilities(const char* deviceUniqueIdUTF8) override;
    int32_t GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                          VideoCaptureCapability& capability) override;
    int32_t GetOrientation(const char* deviceUniqueIdUTF8, VideoRotation& orientation) override;
    int32_t GetBestMatchedCapability(const char* deviceUniqueIdUTF8, const VideoCaptureCapability& requested,
                                     VideoCaptureCapability& resulting) override;

    const std::vector<Device>& devices() const { return m_devices; }
    // The layer's type of a V4L2 fourcc; kUnknown for formats it does not convert.
    static VideoType typeOfFourcc(uint32_t fourcc);
    static uint32_t fourccOfType(VideoType type);
    // The machine's video4linux nodes; error (when given) gets the errno of an enumeration that
    // failed, 0 when it did not.
    static std::vector<std::string> videoNodes(int* error = nullptr);
    // True when the open node captures video by streaming; then its card and bus names (when asked).
    static bool QueryCapture(V4l2Io& io, int fd, std::string* card, std::string* bus);
    // True when the open node's current input reports vertically flipped (bottom-up) pictures.
    static bool InputFlipped(V4l2Io& io, int fd);

private:
    const Device* find(const char* uniqueId) const;

    std::vector<Device> m_devices;
};

} // namespace Media::Video::Capture
