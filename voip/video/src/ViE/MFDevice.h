#pragma once
// qv::ViE::MFDevice: one camera of capture engine 0 ("mf"), a video4linux capture node reached
// through the media layer's V4l2Io. Identity: the driver's card name, the node's path as unique id,
// the capabilities of the node's native formats (those of the subtype table with a video type;
// others skipped with a WRN line). Capture: startCapture walks the native formats for the one that
// equals the requested capability in all five fields (no nearest size), opens the node as the
// capture reader, sets the format and rate and streams (V4l2Stream); each filled buffer reaches
// OnReadSample on the stream's thread and goes to the consumer's incomingFrame. Only the first
// checks give -1; a reader that cannot open, a format the driver does not keep or a stream that
// does not start give 0 with nothing streaming. Releasing the capture reader shuts the media source
// down with it: a device captures once. Stop and destruction join the stream's thread outside the
// device lock, after the consumer is cleared under it: no sample reaches a stopped or destroyed
// device's consumer. The device lock guards the capture fields; a sample holds it while the
// consumer converts (device lock, then module lock).

#include "Media/Video/Capture/V4l2Io.h"
#include "Media/Video/Capture/V4l2NativeFormat.h"
#include "Media/Video/Capture/V4l2Stream.h"
#include "ViE/DeviceInfo.h"

#include "Utils/Mutex.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv::ViE {

class MFCaptureModule;

class MFDevice {
public:
    // A capture node the enumeration found and the calls that reach it.
    struct Activation {
        std::string node;
        std::shared_ptr<Media::Video::Capture::V4l2Io> io;
    };
    // A known V4L2 pixel format, the layer's video type it captures as (kUnknown: not supported)
    // and its name in log lines.
    struct Subtype {
        uint32_t fourcc;
        Media::Video::VideoType type;
        const char* name;
    };
    // What one read gives: its buffers, each its own picture.
    struct Sample {
        std::vector<std::pair<const uint8_t*, size_t>> buffers;
    };

    static const std::array<Subtype, 32>& subtypes();
    static const Subtype* findSubtype(uint32_t fourcc);
    // All zero for a format that is not in the table or not supported.
    static VideoCaptureCapability readNativeMediaType(const Media::Video::Capture::V4l2NativeFormat& type);
    // None when the node does not answer as a capture node.
    static std::unique_ptr<MFDevice> create(const Activation& activation);

    ~MFDevice();
    MFDevice(const MFDevice&) = delete;
    MFDevice& operator=(const MFDevice&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& uniqueId() const { return m_uniqueId; }
    const std::vector<VideoCaptureCapability>& capabilities() const { return m_capabilities; }

    void enumerateCapabilities();
    int32_t startCapture(MFCaptureModule* module, const VideoCaptureCapability& capability);
    int32_t stopCapture();
    bool isCapturing() const;
    // The capability of the current capture; all zero when idle.
    VideoCaptureCapability currentCapability() const;
    // A negative result is given back unchanged (the read loop ends); stream index, flags and time
    // stamp are not used.
    int32_t OnReadSample(int32_t result, uint32_t streamIndex, uint32_t streamFlags, int64_t timestamp,
                         const Sample* sample);

private:
    struct Reader {
        std::shared_ptr<Media::Video::Capture::V4l2Io> io;
        int fd = -1;
        std::unique_ptr<Media::Video::Capture::V4l2Stream> stream;
        ~Reader();
    };

    explicit MFDevice(std::shared_ptr<Media::Video::Capture::V4l2Io> io);
    // Takes the reader out with the capture fields cleared; the caller releases it unlocked.
    std::unique_ptr<Reader> takeReader() TK_REQUIRES(m_lock);
    // Sets the format and rate of a native type on the reader's node; an errno result on failure.
    int32_t setMediaType(const Reader& reader, const Media::Video::Capture::V4l2NativeFormat& type, uint32_t& stride);
    // On the stream's thread: one filled buffer as a sample of tight rows.
    void deliver(const uint8_t* data, size_t bytesUsed, const VideoCaptureCapability& capability, uint32_t stride);

    std::string m_name;
    std::string m_uniqueId;
    std::vector<VideoCaptureCapability> m_capabilities;
    const std::shared_ptr<Media::Video::Capture::V4l2Io> m_io;

    mutable Utils::Mutex m_lock;
    bool m_sourceActive TK_GUARDED_BY(m_lock) = false; // shut down with the capture reader
    std::unique_ptr<Reader> m_reader TK_GUARDED_BY(m_lock);
    MFCaptureModule* m_consumer TK_GUARDED_BY(m_lock) = nullptr;
    VideoCaptureCapability m_current TK_GUARDED_BY(m_lock);
    bool m_flipped TK_GUARDED_BY(m_lock) = false;
    bool m_capturing TK_GUARDED_BY(m_lock) = false;
    std::vector<uint8_t> m_tight; // the stream thread's: a padded sample's rows, repacked
};

} // namespace qv::ViE
