/*
 * Answers device queries from stored records and fills such records from another back end. Queries
 * by id go through find, and all record access goes through recordCount and recordAt, so a
 * subclass that overrides these two gets the same behaviour for its own storage. readRecord and
 * readCapabilities take a snapshot, so later changes in the back end do not show up in a record.
 */
#include "ViE/ListedDeviceInfo.h"

#include <cstring>

namespace qv::ViE {

int32_t ListedDeviceInfo::GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                                        char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length, char*, uint32_t)
{
    if (deviceNumber >= recordCount()) return -1;
    const Record& r = recordAt(deviceNumber);
    // strncpy zero-fills the remainder when the name is shorter than the length, so a 6-character
    // name ends in a zero only if the length is at least 7. A null buffer skips that field.
    if (deviceNameUTF8) std::strncpy(deviceNameUTF8, r.name.c_str(), deviceNameLength);
    if (deviceUniqueIdUTF8) std::strncpy(deviceUniqueIdUTF8, r.uniqueId.c_str(), deviceUniqueIdUTF8Length);
    return 0;
}

// Returns the first exact match, or null for a null or unknown id. The pointer refers into the
// list and must not be kept across a change to it.
const ListedDeviceInfo::Record* ListedDeviceInfo::find(const char* uniqueId) const
{
    if (!uniqueId) return nullptr;
    for (size_t i = 0; i < recordCount(); ++i)
        if (recordAt(i).uniqueId == uniqueId) return &recordAt(i);
    return nullptr;
}

int32_t ListedDeviceInfo::NumberOfCapabilities(const char* deviceUniqueIdUTF8)
{
    const Record* r = find(deviceUniqueIdUTF8);
    return r ? int32_t(r->capabilities.size()) : 0;
}

int32_t ListedDeviceInfo::GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                                        VideoCaptureCapability& capability)
{
    const Record* r = find(deviceUniqueIdUTF8);
    if (!r || deviceCapabilityNumber >= r->capabilities.size()) return -1;
    capability = r->capabilities[deviceCapabilityNumber];
    return 0;
}

int32_t ListedDeviceInfo::GetOrientation(const char*, Media::Video::VideoRotation& orientation)
{
    // The output is set even though the call reports failure, so the caller's variable holds a
    // defined rotation.
    orientation = Media::Video::VideoRotation::kRotation0;
    return -1;
}

bool ListedDeviceInfo::isDirectShow(const char* uniqueId)
{
    const Record* r = find(uniqueId);
    return r && r->directShow;
}

ListedDeviceInfo::Record ListedDeviceInfo::readRecord(Media::Video::Capture::DeviceInfo& backEnd, uint32_t index,
                                                      bool directShow)
{
    char name[256] = {}, id[1024] = {}, product[128] = {};
    // The lengths are one below the buffer sizes, which leaves the last zero byte untouched and
    // the strings terminated.
    backEnd.GetDeviceName(index, name, 255, id, 1023, product, 127);
    Record r;
    r.name = name;
    r.uniqueId = id;
    r.directShow = directShow;
    r.capabilities = readCapabilities(backEnd, id);
    return r;
}

std::vector<VideoCaptureCapability> ListedDeviceInfo::readCapabilities(Media::Video::Capture::DeviceInfo& backEnd,
                                                                       const char* uniqueId)
{
    std::vector<VideoCaptureCapability> caps;
    const int32_t count = backEnd.NumberOfCapabilities(uniqueId);
    for (int32_t i = 0; i < count; ++i) {
        VideoCaptureCapability cap;
        // A failed entry is kept as a blank one and not skipped, so position i in the list still
        // means capability i of the back end.
        if (backEnd.GetCapability(uniqueId, uint32_t(i), cap) != 0) cap = {};
        caps.push_back(cap);
    }
    return caps;
}

} // namespace qv::ViE
