/*
 * Lists what a capture node offers and streams one of its formats to a module. create questions
 * the node and fills the capability list, and startCapture finds the native format behind a chosen
 * capability by running the same conversion again. Filled buffers pass from the stream's thread
 * through deliver and OnReadSample to the consumer. m_lock covers the capture state, and
 * takeReader is the one way out of a capture: it clears that state under the lock and hands the
 * reader to a caller that destroys it unlocked.
 */
#include "ViE/MFDevice.h"

#include "Log/Log.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "ViE/MFCaptureModule.h"
#include "ViE/MFHelper.h"

#include <fcntl.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>

namespace qv::ViE {

using Media::Video::VideoType;
using Media::Video::Capture::V4l2NativeFormat;

namespace {

// Packs the first character into the lowest byte, as V4L2 does: "YU12" gives 0x32315559. The
// parameter type accepts only arrays of five characters, that is four and the terminator. The
// casts to uint8_t keep a negative char from filling the upper bytes.
constexpr uint32_t fourcc(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}

// UTF-8 text cut to at most max bytes, at a character boundary.
std::string cutUtf8(std::string text, size_t max)
{
    if (text.size() <= max) return text;
    // text[end] is the first byte to be dropped. While it is a continuation byte the cut would
    // split a character, so the end moves back: the bytes 61 C3 A9 cut to 2 become just 61.
    size_t end = max;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

} // namespace

// Rows with kUnknown serve only to name a format in the log. Giving such a row a video type makes
// the format appear among the capabilities and become startable, so incomingFrame must then be
// able to convert it. The array size is part of the declared type, so a new row needs a larger
// size there too.
const std::array<MFDevice::Subtype, 32>& MFDevice::subtypes()
{
    // The pixel format of each name; a name without a V4L2 format keeps its own four characters.
    static const std::array<Subtype, 32> table{{
        {fourcc("YU12"), VideoType::kI420, "I420"},    // V4L2_PIX_FMT_YUV420
        {fourcc("UYVY"), VideoType::kUYVY, "UYVY"},    // V4L2_PIX_FMT_UYVY
        {fourcc("YUYV"), VideoType::kYUY2, "YUY2"},    // V4L2_PIX_FMT_YUYV
        {fourcc("NV12"), VideoType::kNV12, "NV12"},    // V4L2_PIX_FMT_NV12
        {fourcc("BGR3"), VideoType::kRGB24, "RGB24"},  // V4L2_PIX_FMT_BGR24: B, G, R in memory
        {fourcc("AR24"), VideoType::kARGB, "ARGB32"},  // V4L2_PIX_FMT_ABGR32: B, G, R, A in memory
        {fourcc("RGBP"), VideoType::kRGB565, "RGB565"}, // V4L2_PIX_FMT_RGB565
        {fourcc("MJPG"), VideoType::kMJPEG, "MJPG"},   // V4L2_PIX_FMT_MJPEG
        {fourcc("RGB1"), VideoType::kUnknown, "RGB8"},  // V4L2_PIX_FMT_RGB332
        {fourcc("XR15"), VideoType::kUnknown, "RGB555"}, // V4L2_PIX_FMT_XRGB555
        {fourcc("XR24"), VideoType::kUnknown, "RGB32"}, // V4L2_PIX_FMT_XBGR32
        {fourcc("AI44"), VideoType::kUnknown, "AI44"},
        {fourcc("VUYA"), VideoType::kUnknown, "AYUV"},  // V4L2_PIX_FMT_VUYA32
        {fourcc("IYUV"), VideoType::kUnknown, "IYUV"},
        {fourcc("NV11"), VideoType::kUnknown, "NV11"},
        {fourcc("Y41P"), VideoType::kUnknown, "Y41P"},  // V4L2_PIX_FMT_Y41P
        {fourcc("Y41T"), VideoType::kUnknown, "Y41T"},
        {fourcc("Y42T"), VideoType::kUnknown, "Y42T"},
        {fourcc("YVU9"), VideoType::kUnknown, "YVU9"},  // V4L2_PIX_FMT_YVU410
        {fourcc("YV12"), VideoType::kUnknown, "YV12"},  // V4L2_PIX_FMT_YVU420
        {fourcc("YVYU"), VideoType::kUnknown, "YVYU"},  // V4L2_PIX_FMT_YVYU
        {fourcc("P010"), VideoType::kUnknown, "P010"},  // V4L2_PIX_FMT_P010
        {fourcc("P016"), VideoType::kUnknown, "P016"},
        {fourcc("P210"), VideoType::kUnknown, "P210"},
        {fourcc("P216"), VideoType::kUnknown, "P216"},
        {fourcc("v210"), VideoType::kUnknown, "v210"},
        {fourcc("v216"), VideoType::kUnknown, "v216"},
        {fourcc("v410"), VideoType::kUnknown, "v410"},
        {fourcc("Y210"), VideoType::kUnknown, "Y210"},  // V4L2_PIX_FMT_Y210
        {fourcc("Y216"), VideoType::kUnknown, "Y216"},
        {fourcc("Y410"), VideoType::kUnknown, "Y410"},
        {fourcc("Y416"), VideoType::kUnknown, "Y416"},
    }};
    return table;
}

const MFDevice::Subtype* MFDevice::findSubtype(uint32_t code)
{
    for (const Subtype& s : subtypes())
        if (s.fourcc == code) return &s;
    return nullptr;
}

// Listing and starting both use this conversion, so a listed capability finds its format again by
// plain equality. The rate is cut to whole frames: an interval of 1/30 gives 30, 1001/30000 gives
// 29, and a zero numerator gives 0.
VideoCaptureCapability MFDevice::readNativeMediaType(const V4l2NativeFormat& type)
{
    VideoCaptureCapability cap;
    const Subtype* subtype = findSubtype(type.fourcc);
    if (!subtype || subtype->type == VideoType::kUnknown) return cap;
    cap.width = int32_t(type.width);
    cap.height = int32_t(type.height);
    // Frames per second: the interval's denominator over its numerator.
    cap.maxFPS = type.intervalNumerator ? int32_t(type.intervalDenominator / type.intervalNumerator) : 0;
    // Any field order other than "any" and "none" counts as interlaced, including formats that
    // deliver single fields.
    cap.interlaced = type.field != V4L2_FIELD_ANY && type.field != V4L2_FIELD_NONE;
    cap.videoType = subtype->type;
    return cap;
}

MFDevice::Reader::~Reader()
{
    // The stream works on fd, so it ends first; closing fd earlier would leave its thread on a
    // closed or reused descriptor.
    stream.reset();
    if (fd >= 0) io->close(fd);
}

MFDevice::MFDevice(std::shared_ptr<Media::Video::Capture::V4l2Io> io) : m_io(std::move(io))
{
    LOG_MA1("MFDevice::MFDevice(%p)", static_cast<void*>(this));
}

std::unique_ptr<MFDevice> MFDevice::create(const Activation& activation)
{
    std::unique_ptr<MFDevice> device(new MFDevice(activation.io));
    const int fd = activation.io->open(activation.node, O_RDWR | O_NONBLOCK);
    // Saved at once, because the calls that follow may overwrite errno before the message is
    // built.
    const int openError = errno;
    std::string card;
    const bool capture =
        fd >= 0 && Media::Video::Capture::V4l2DeviceInfo::QueryCapture(*activation.io, fd, &card, nullptr);
    // The node is opened here only to be questioned. Enumeration and capture each open it again,
    // so an idle device holds no descriptor.
    if (fd >= 0) activation.io->close(fd);
    if (!capture) {
        const int32_t result = fd < 0 ? resultOfErrno(openError) : MFHelper::kNotSupported;
        LOG_FLT("[mf] Failed to create a media source: %s", errorText(result).c_str());
        return nullptr;
    }
    {
        Utils::MutexLock lock(device->m_lock);
        device->m_sourceActive = true;
    }
    device->m_name = cutUtf8(card, 255);
    device->m_uniqueId = cutUtf8(activation.node, 1023);
    // Comes last because it opens the node by m_uniqueId. If that open fails, the device still
    // exists with an empty list.
    device->enumerateCapabilities();
    return device;
}

MFDevice::~MFDevice()
{
    std::unique_ptr<Reader> reader;
    {
        Utils::MutexLock lock(m_lock);
        reader = takeReader();
        // takeReader clears this only when there was a reader, so a device that did not capture is
        // marked here.
        m_sourceActive = false;
    }
    reader.reset();
    LOG_MA1("MFDevice::~MFDevice(%p)", static_cast<void*>(this));
}

void MFDevice::enumerateCapabilities()
{
    // Emptied first, so a repeated call replaces the list instead of adding to it.
    m_capabilities.clear();
    const int fd = m_io->open(m_uniqueId, O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        LOG_FLT("[mf] Failed to created a source reader: %s", errorText(resultOfErrno(errno)).c_str());
        return;
    }
    for (const V4l2NativeFormat& type : Media::Video::Capture::ListNativeFormats(*m_io, fd, true)) {
        const VideoCaptureCapability cap = readNativeMediaType(type);
        if (cap.videoType != VideoType::kUnknown) {
            m_capabilities.push_back(cap);
        } else if (Log::enabled(Log::WRN)) {
            const Subtype* subtype = findSubtype(type.fourcc);
            LOG_WRN("[mf] Skipping unsupported media format: %s", subtype ? subtype->name : "UNKNOWN");
        }
    }
    m_io->close(fd);
}

int32_t MFDevice::setMediaType(const Reader& reader, const V4l2NativeFormat& type, uint32_t& stride)
{
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = type.width;
    fmt.fmt.pix.height = type.height;
    fmt.fmt.pix.pixelformat = type.fourcc;
    fmt.fmt.pix.field = type.field;
    // The driver writes what it really set back into fmt, which is why the fields are compared
    // after the call.
    if (m_io->ioctl(reader.fd, VIDIOC_S_FMT, &fmt) != 0) return resultOfErrno(errno);
    // The driver must keep the type as listed: a nearby size or another format is a refusal.
    if (fmt.fmt.pix.pixelformat != type.fourcc || fmt.fmt.pix.width != type.width ||
        fmt.fmt.pix.height != type.height)
        return MFHelper::kInvalidArgument;
    // The driver's row length, padding included; deliver needs it to find where each row starts.
    stride = fmt.fmt.pix.bytesperline;
    if (!type.intervalListed || type.intervalNumerator == 0) return MFHelper::kOk;
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = {type.intervalNumerator, type.intervalDenominator};
    // Drivers without rates refuse it; capture goes on. One that sets another rate refuses the type.
    if (m_io->ioctl(reader.fd, VIDIOC_S_PARM, &parm) != 0) return MFHelper::kOk;
    const v4l2_fract given = parm.parm.capture.timeperframe;
    if (given.numerator == 0) return MFHelper::kOk;
    // Rates are compared as whole frames, as in readNativeMediaType. For a listed 1/30, a driver
    // answer of 333333/10000000 also gives 30 and passes, while 1001/30000 gives 29 and is
    // refused.
    return given.denominator / given.numerator == type.intervalDenominator / type.intervalNumerator
               ? MFHelper::kOk
               : MFHelper::kInvalidArgument;
}

int32_t MFDevice::startCapture(MFCaptureModule* module, const VideoCaptureCapability& capability)
{
    // Held for the whole start: a first sample that arrives early waits in OnReadSample until the
    // capture fields are complete.
    Utils::MutexLock lock(m_lock);
    // Once a start has opened the reader, each later start ends here: m_reader is set until the
    // stop, and the stop clears m_sourceActive. A start that could not open the node leaves both
    // as they were and may be tried again.
    if (!m_sourceActive || m_reader) {
        LOG_FLT("[mf] Capturing is already started: ");
        return -1;
    }
    m_consumer = module;
    m_current = capability;
    auto reader = std::make_unique<Reader>();
    reader->io = m_io;
    reader->fd = m_io->open(m_uniqueId, O_RDWR | O_NONBLOCK);
    if (reader->fd < 0) {
        LOG_FLT("[mf] Failed to created a source reader: %s", errorText(resultOfErrno(errno)).c_str());
        return 0;
    }
    // Stored before the format is set, so a start that fails further down leaves the reader for
    // stopCapture or the destructor to release.
    m_reader = std::move(reader);
    Reader& r = *m_reader;
    for (const V4l2NativeFormat& type : Media::Video::Capture::ListNativeFormats(*m_io, r.fd, true)) {
        // The first equal format decides. If the driver refuses it or the stream does not start,
        // no other entry is tried.
        if (!(readNativeMediaType(type) == capability)) continue;
        m_flipped = Media::Video::Capture::V4l2DeviceInfo::InputFlipped(*m_io, r.fd);
        if (m_flipped) LOG_EVT("[mf] Selected capture capability means flipped(bottom-up) frames");
        uint32_t stride = 0;
        if (const int32_t result = setMediaType(r, type, stride); result < 0) {
            LOG_FLT("[mf] Failed to set output format for source reader: %s", errorText(result).c_str());
            break;
        }
        r.stream = std::make_unique<Media::Video::Capture::V4l2Stream>(m_io, r.fd, m_uniqueId);
        if (!r.stream->start()) {
            // Read before the stream is destroyed, since its cleanup may change errno.
            const int error = errno;
            r.stream.reset();
            LOG_FLT("[mf] Failed to start sample reading from media source: %s",
                    errorText(resultOfErrno(error)).c_str());
            break;
        }
        // The callbacks keep a bare this, which holds because the stream's thread is joined before
        // the device goes away. capability and stride are copied in, so deliver can use them
        // without the lock.
        r.stream->run([this, capability, stride](const uint8_t* data,
                                                 size_t bytesUsed) { deliver(data, bytesUsed, capability, stride); },
                      [this](int error) { OnReadSample(resultOfErrno(error), 0, 0, 0, nullptr); }, "MFCAP");
        m_capturing = true;
        break;
    }
    return 0;
}

// Removes row padding, because incomingFrame refuses a raw picture whose length is not exact. With
// a packed row of 1280 bytes, a stride of 1536 and 480 rows, a buffer of 737280 bytes becomes
// 614400.
void MFDevice::deliver(const uint8_t* data, size_t bytesUsed, const VideoCaptureCapability& capability,
                       uint32_t stride)
{
    const uint64_t row = Media::Video::PackedRowBytes(capability.videoType, capability.width);
    // Widened before the sign is turned, so even the smallest 32-bit height does not overflow;
    // -480 gives 480 rows.
    const uint64_t rows = uint64_t(capability.height < 0 ? -int64_t(capability.height) : capability.height);
    Sample sample;
    // Repacks only when the buffer holds exactly stride times rows. Anything else, including a
    // format with a row size of 0, goes on unchanged.
    if (row > 0 && stride > row && bytesUsed == uint64_t(stride) * rows) {
        // The driver pads each row: the sample carries the picture's rows without it.
        m_tight.resize(size_t(row * rows));
        for (uint64_t y = 0; y < rows; ++y)
            std::memcpy(m_tight.data() + y * row, data + y * uint64_t(stride), size_t(row));
        // The sample only points into m_tight. That is enough because OnReadSample finishes with
        // it before the next buffer can reuse the block.
        sample.buffers.emplace_back(m_tight.data(), m_tight.size());
    } else {
        sample.buffers.emplace_back(data, bytesUsed);
    }
    OnReadSample(0, 0, 0, 0, &sample);
}

int32_t MFDevice::OnReadSample(int32_t result, uint32_t, uint32_t, int64_t, const Sample* sample)
{
    if (result < 0) return result;
    Utils::MutexLock lock(m_lock);
    // The consumer is checked under the lock that takeReader needs to clear it, so a stop waits
    // for a picture in progress and later ones find null. The result of incomingFrame is not used:
    // a refused picture is skipped and the stream goes on.
    if (sample && m_consumer && !sample->buffers.empty())
        for (const auto& [data, length] : sample->buffers) m_consumer->incomingFrame(data, length, m_current, m_flipped);
    // The stream queues the buffer again for the next read.
    return MFHelper::kOk;
}

// Without a reader m_sourceActive stays as it is, so a stop before the first start does not use up
// the device's one capture.
std::unique_ptr<MFDevice::Reader> MFDevice::takeReader()
{
    m_consumer = nullptr;
    m_capturing = false;
    m_current = {};
    m_flipped = false;
    // The capture reader does not keep the media source running: it shuts down with the reader.
    if (m_reader) m_sourceActive = false;
    return std::move(m_reader);
}

// Gives 0 also when nothing runs. It must not be called from within a delivery: that thread holds
// m_lock for its sample and is the one being joined here.
int32_t MFDevice::stopCapture()
{
    std::unique_ptr<Reader> reader;
    {
        Utils::MutexLock lock(m_lock);
        reader = takeReader();
    }
    // Joins the stream's thread outside the lock its samples take.
    reader.reset();
    return 0;
}

bool MFDevice::isCapturing() const
{
    Utils::MutexLock lock(m_lock);
    return m_capturing;
}

VideoCaptureCapability MFDevice::currentCapability() const
{
    // Copied under the lock, since a stop on another thread may clear the fields meanwhile.
    Utils::MutexLock lock(m_lock);
    return m_current;
}

} // namespace qv::ViE
