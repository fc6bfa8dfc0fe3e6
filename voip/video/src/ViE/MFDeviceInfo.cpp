#include "ViE/MFDeviceInfo.h"

#include "Log/Log.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"
#include "ViE/Engine.h"
#include "ViE/MFHelper.h"

#include <fcntl.h>

namespace qv::ViE {

namespace {

MFDeviceInfo::Sources& testSources()
{
    static MFDeviceInfo::Sources sources;
    return sources;
}

// The machine's nodes that capture video by streaming, in node order.
MFDeviceInfo::Enumeration machineSources()
{
    using Media::Video::Capture::V4l2DeviceInfo;
    const std::shared_ptr<Media::Video::Capture::V4l2Io> io = Media::Video::Capture::V4l2Io::machine();
    int error = 0;
    const std::vector<std::string> nodes = V4l2DeviceInfo::videoNodes(&error);
    if (error != 0) return {{}, resultOfErrno(error)};
    std::vector<MFDevice::Activation> out;
    for (const std::string& node : nodes) {
        const int fd = io->open(node, O_RDWR | O_NONBLOCK);
        if (fd < 0) continue;
        if (V4l2DeviceInfo::QueryCapture(*io, fd, nullptr, nullptr)) out.push_back({node, io});
        io->close(fd);
    }
    return out;
}

} // namespace

bool MFDeviceInfo::listsSyntheticCamera()
{
    return !testSources() && Media::Video::Capture::VideoCaptureFactory::TestCameraSelected();
}

void MFDeviceInfo::setSourcesForTests(Sources sources)
{
    testSources() = std::move(sources);
}

std::unique_ptr<MFDeviceInfo> MFDeviceInfo::create()
{
    if (listsSyntheticCamera()) {
        auto backEnd = Media::Video::Capture::VideoCaptureFactory::CreateDeviceInfo();
        return std::make_unique<MFDeviceInfo>(*backEnd);
    }
    auto info = std::make_unique<MFDeviceInfo>();
    info->refresh();
    return info;
}

MFDeviceInfo::MFDeviceInfo()
{
    LOG_MA1("MFDeviceInfo::MFDeviceInfo(%p)", static_cast<void*>(this));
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
    m_devices.clear();
    LOG_MA1("MFDeviceInfo::~MFDeviceInfo(%p)", static_cast<void*>(this));
}

void MFDeviceInfo::refresh()
{
    m_devices.clear();
    m_records.clear();
    const Enumeration found = testSources() ? testSources()() : machineSources();
    if (found.result < 0) {
        LOG_FLT("[mf] Failed to enumerate devices sources: %s", errorText(found.result).c_str());
        return;
    }
    const std::vector<MFDevice::Activation>& sources = found.sources;
    for (size_t i = 0; i < sources.size(); ++i) {
        std::unique_ptr<MFDevice> device = MFDevice::create(sources[i]);
        if (!device) {
            LOG_FLT("[mf] Failed to create device(id=%zu): ", i);
            continue;
        }
        if (Engine::isExcludedDevice(device->name())) continue;
        m_records.push_back({device->name(), device->uniqueId(), device->capabilities(), false});
        m_devices.push_back(std::move(device));
    }
}

MFDevice* MFDeviceInfo::findDevice(const std::string& uniqueId) const
{
    for (const auto& device : m_devices)
        if (device->uniqueId() == uniqueId) return device.get();
    return nullptr;
}

} // namespace qv::ViE
