#pragma once
// qv::ViE::MFCaptureModule: capture engine 0's capture module. It opens its own snapshot of the
// engine's device list and captures through the MFDevice with its unique id; every sample is
// converted to I420 (a raw one must have the exact length of its format and size) and handed to the
// data callback under the module lock, so a deregistration waits for a delivery in progress. The
// rotation is not applied; the settings are the requested capability while capturing, -1 otherwise.
// The module lock guards the callback and the device pointer and is released before the device is
// called. Reference-counted; the owner's thread starts and stops it.

#include "Media/Video/Capture/VideoCaptureModule.h"
#include "ViE/MFDevice.h"
#include "ViE/MFDeviceInfo.h"

#include "Utils/Mutex.h"

#include <memory>
#include <string>

namespace qv::ViE {

class MFCaptureModule final : public Media::Video::Capture::VideoCaptureModule {
public:
    // Throws qv::VoIPException when the device cannot be opened.
    static RefObj::Ptr<MFCaptureModule> create(const std::string& uniqueId);

    MFCaptureModule();
    ~MFCaptureModule() override;

    int32_t init(const std::string& uniqueId);

    void RegisterCaptureDataCallback(Media::Video::VideoSinkInterface* dataCallback) override;
    void DeRegisterCaptureDataCallback() override;
    int32_t StartCapture(const VideoCaptureCapability& capability) override;
    int32_t StopCapture() override;
    // The device's name; null without a device.
    const char* CurrentDeviceName() const override;
    bool CaptureStarted() override;
    int32_t CaptureSettings(VideoCaptureCapability& settings) override;
    int32_t SetCaptureRotation(Media::Video::VideoRotation) override { return 0; }

    // One picture of a sample: 0, or -1 when it is dropped.
    int32_t incomingFrame(const uint8_t* data, size_t length, const VideoCaptureCapability& capability, bool flipped);

private:
    MFDevice* device() const;

    mutable Utils::Mutex m_lock;
    Media::Video::VideoSinkInterface* m_callback TK_GUARDED_BY(m_lock) = nullptr;
    std::unique_ptr<MFDeviceInfo> m_info TK_GUARDED_BY(m_lock);
    MFDevice* m_device TK_GUARDED_BY(m_lock) = nullptr; // the list's
};

} // namespace qv::ViE
