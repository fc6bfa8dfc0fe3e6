#pragma once
// qv::ViE::ListedDeviceInfo: a device list held as records (name, unique id, capabilities as the
// back end reported them, the DirectShow flag), answering with the copy contract of the engine's
// lists: an index past the end gives -1; names and ids are copied, at most the given length,
// without a terminator; the product id is never written. An id not in the list has 0 capabilities.

#include "ViE/DeviceInfo.h"

#include <string>
#include <vector>

namespace qv::ViE {

class ListedDeviceInfo : public DeviceInfo {
public:
    struct Record {
        std::string name;
        std::string uniqueId;
        std::vector<VideoCaptureCapability> capabilities;
        bool directShow = false;
    };

    uint32_t NumberOfDevices() override { return uint32_t(recordCount()); }
    int32_t GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                          char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length, char* productUniqueIdUTF8,
                          uint32_t productUniqueIdUTF8Length) override;
    int32_t NumberOfCapabilities(const char* deviceUniqueIdUTF8) override;
    int32_t GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                          VideoCaptureCapability& capability) override;
    int32_t GetOrientation(const char* deviceUniqueIdUTF8, Media::Video::VideoRotation& orientation) override;
    int32_t GetBestMatchedCapability(const char*, const VideoCaptureCapability&, VideoCaptureCapability&) override
    {
        return -1;
    }
    bool isDirectShow(const char* uniqueId) override;

    const std::vector<Record>& records() const { return m_records; }
    // The record of a back end's device at an index, asked with zero-filled buffers of 256, 1024 and
    // 128 bytes; a capability the back end fails to give is listed all zero.
    static Record readRecord(Media::Video::Capture::DeviceInfo& backEnd, uint32_t index, bool directShow);
    // The capabilities of the back end's device with that id, each asked from an all-zero one.
    static std::vector<VideoCaptureCapability> readCapabilities(Media::Video::Capture::DeviceInfo& backEnd,
                                                                const char* uniqueId);

protected:
    // The list's records; a list that keeps its records elsewhere answers through these.
    virtual size_t recordCount() const { return m_records.size(); }
    virtual const Record& recordAt(size_t index) const { return m_records[index]; }
    const Record* find(const char* uniqueId) const;
    std::vector<Record> m_records;
};

} // namespace qv::ViE
