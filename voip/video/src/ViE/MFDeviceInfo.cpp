#include "ViE/MFDeviceInfo.h"

#include "Log/Log.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"
#include "ViE/Engine.h"

namespace qv::ViE {

std::unique_ptr<MFDeviceInfo> MFDeviceInfo::create()
{
    auto backEnd = Media::Video::Capture::VideoCaptureFactory::CreateDeviceInfo();
    return std::make_unique<MFDeviceInfo>(*backEnd);
}

MFDeviceInfo::MFDeviceInfo(Media::Video::Capture::DeviceInfo& backEnd)
{
    LOG_MA1("MFDeviceInfo::MFDeviceInfo(%p)", static_cast<void*>(this));
    for (uint32_t i = 0; i < backEnd.NumberOfDevices(); ++i) {
        Record r = readRecord(backEnd, i, false);
        if (Engine::isExcludedDevice(r.name)) continue;
        m_records.push_back(std::move(r));
    }
}

MFDeviceInfo::~MFDeviceInfo()
{
    LOG_MA1("MFDeviceInfo::~MFDeviceInfo(%p)", static_cast<void*>(this));
}

} // namespace qv::ViE
