/*
 * Connects one MFDevice to one registered sink. create builds the module and init looks the device
 * up in a list the module owns, after which start, stop and the queries are passed to that device.
 * Samples come back on the device's stream thread through incomingFrame, which converts them and
 * calls the sink while holding m_lock.
 */
#include "ViE/MFCaptureModule.h"

#include "Log/Log.h"
#include "Media/Video/Convert.h"
#include "VoIPException.h"

#include <chrono>
#include <cstdlib>

namespace qv::ViE {

using Media::Video::VideoType;

RefObj::Ptr<MFCaptureModule> MFCaptureModule::create(const std::string& uniqueId)
{
    RefObj::Ptr<MFCaptureModule> module = makeRef<MFCaptureModule>();
    // On the throw the local reference goes out of scope and releases the module with whatever
    // init had set up.
    if (module->init(uniqueId) != 0) throw VoIPException("Failed to init MF module for device(" + uniqueId + ")");
    return module;
}

MFCaptureModule::MFCaptureModule()
{
    LOG_MA1("MFCaptureModule::MFCaptureModule(%p)", static_cast<void*>(this));
}

MFCaptureModule::~MFCaptureModule()
{
    std::unique_ptr<MFDeviceInfo> info;
    {
        Utils::MutexLock lock(m_lock);
        // Cleared before the device ends, so a sample still on its way finds no sink.
        m_callback = nullptr;
        m_device = nullptr;
        info = std::move(m_info);
    }
    // Destroying the list destroys the device, ending its capture; its samples take the module lock.
    info.reset();
    LOG_MA1("MFCaptureModule::~MFCaptureModule(%p)", static_cast<void*>(this));
}

int32_t MFCaptureModule::init(const std::string& uniqueId)
{
    Utils::MutexLock lock(m_lock);
    m_info = MFDeviceInfo::create();
    if (!m_info) {
        LOG_FLT("[mf] Failed to create device info");
        return -1;
    }
    // A borrowed pointer: m_info owns the device, so the two are set and given up together.
    m_device = m_info->findDevice(uniqueId);
    if (!m_device) {
        LOG_FLT("[mf] Failed to find device(%s)", uniqueId.c_str());
        return -1;
    }
    return 0;
}

// Gives the pointer out with m_lock already released. A sample takes the device lock and then
// m_lock; calling the device with m_lock held would reverse that order and could deadlock.
MFDevice* MFCaptureModule::device() const
{
    Utils::MutexLock lock(m_lock);
    return m_device;
}

void MFCaptureModule::RegisterCaptureDataCallback(Media::Video::VideoSinkInterface* dataCallback)
{
    Utils::MutexLock lock(m_lock);
    m_callback = dataCallback;
}

void MFCaptureModule::DeRegisterCaptureDataCallback()
{
    Utils::MutexLock lock(m_lock);
    m_callback = nullptr;
}

int32_t MFCaptureModule::StartCapture(const VideoCaptureCapability& capability)
{
    MFDevice* d = device();
    return d ? d->startCapture(this, capability) : -1;
}

int32_t MFCaptureModule::StopCapture()
{
    MFDevice* d = device();
    return d ? d->stopCapture() : -1;
}

const char* MFCaptureModule::CurrentDeviceName() const
{
    MFDevice* d = device();
    return d ? d->name().c_str() : nullptr;
}

bool MFCaptureModule::CaptureStarted()
{
    MFDevice* d = device();
    return d && d->isCapturing();
}

int32_t MFCaptureModule::CaptureSettings(VideoCaptureCapability& settings)
{
    MFDevice* d = device();
    if (!d || !d->isCapturing()) return -1;
    settings = d->currentCapability();
    return 0;
}

int32_t MFCaptureModule::incomingFrame(const uint8_t* data, size_t length, const VideoCaptureCapability& capability,
                                       bool flipped)
{
    Utils::MutexLock lock(m_lock);
    const int w = capability.width;
    const int h = capability.height;
    const int absH = std::abs(h);
    // A compressed picture has no fixed length, so MJPEG skips the check. A raw one must match:
    // I420 at 640x480 takes 460800 bytes, also when the height is given as -480.
    if (capability.videoType != VideoType::kMJPEG && length != Media::Video::CalcBufferSize(capability.videoType, w, absH))
        return -1;
    // Bottom-up rows are turned by 180 degrees, not only flipped.
    Media::Video::ConvertResult converted =
        Media::Video::ConvertToI420(capability.videoType, data, length, w, h, 0,
                                    flipped ? Media::Video::VideoRotation::kRotation180
                                            : Media::Video::VideoRotation::kRotation0);
    if (!converted.buffer) {
        LOG_FLT("[mf] Failed to convert capture frame from type(%d) to I420", int(capability.videoType));
        return -1;
    }
    // The time is taken after the conversion and cut to whole milliseconds: 12.3456 s becomes
    // 12345 ms and then 12345000 us.
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    Media::Video::VideoFrame frame;
    frame.buffer = std::move(converted.buffer);
    frame.timestamp_us = nowMs * 1000;
    // Without a sink the converted picture is discarded and the result is still 0.
    if (m_callback) m_callback->OnFrame(frame);
    return 0;
}

} // namespace qv::ViE
