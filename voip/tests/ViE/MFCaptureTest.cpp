// Capture engine 0 over scripted V4L2 nodes: the device list (native formats as capabilities,
// unsupported ones skipped, rates and interlacing, excluded names, nodes that do not open) and the
// capture module (the exact native type or nothing, the failures that leave the capture stalled,
// samples of the wrong length, flipped inputs, padded rows, an unknown id).
#include "LumaSink.h"
#include "ScriptedV4l2Device.h"

#include "Media/Video/Capture/V4l2NativeFormat.h"
#include "ViE/ExcludedDevices.h"
#include "ViE/Factory.h"
#include "ViE/MFCaptureModule.h"
#include "ViE/MFDeviceInfo.h"
#include "ViE/MFHelper.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"
#include "VoIPException.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

using namespace qv::ViE;
using Media::Video::VideoType;
using Media::Video::Capture::V4l2NativeFormat;

namespace {

// The width must be even, since YUY2 packs two pixels into four bytes. A frame without padding is
// 2 * 8 * 4 = 64 bytes, the length the sample tests below work against.
constexpr int kW = 8, kH = 4;

// Taking the literal as an array of five chars admits exactly four characters plus the terminator,
// so a shorter or longer code does not compile.
uint32_t code(const char (&c)[5])
{
    return v4l2_fourcc(c[0], c[1], c[2], c[3]);
}

// The last numbers give the frame interval as V4L2 states it, in seconds per frame: 1 over 30
// means 30 frames per second, not the other way round.
V4l2NativeFormat native(const char (&fourcc)[5], uint32_t w, uint32_t h, uint32_t num, uint32_t den,
                        uint32_t field = V4L2_FIELD_NONE)
{
    return {code(fourcc), w, h, true, num, den, field};
}

// Several scripted nodes behind one V4l2Io, by path and by descriptor.
class Nodes final : public Media::Video::Capture::V4l2Io {
public:
    // Adding a path again replaces its device for later opens, while descriptors already open keep
    // going to the old one. The map of paths has no lock, so nodes are added before anything
    // enumerates or captures. The returned pointer lets the test feed and inspect the device
    // behind the module's back.
    std::shared_ptr<ScriptedV4l2Device> add(const std::string& node, ScriptedV4l2Device::Script script)
    {
        auto device = std::make_shared<ScriptedV4l2Device>(std::move(script));
        m_nodes[node] = device;
        return device;
    }
    // An unknown path fails as open(2) does, with -1 and errno set to ENOENT.
    int open(const std::string& node, int flags) override
    {
        const auto it = m_nodes.find(node);
        if (it == m_nodes.end()) {
            errno = ENOENT;
            return -1;
        }
        const int fd = it->second->open(node, flags);
        std::lock_guard lock(m_mutex);
        // Only a successful open is recorded, and the entry outlives the close. Two nodes open at
        // once need different descriptors, because a later open with the same number would send
        // the earlier node's calls to the new one.
        if (fd >= 0) m_byFd[fd] = it->second;
        return fd;
    }
    // The lock is held only while the device is looked up, so a call that blocks inside one device
    // does not hold up the others. A descriptor that was never opened makes at() throw.
    int close(int fd) override { return of(fd)->close(fd); }
    int ioctl(int fd, unsigned long request, void* arg) override { return of(fd)->ioctl(fd, request, arg); }
    void* mmap(size_t length, int fd, int64_t offset) override { return of(fd)->mmap(length, fd, offset); }
    // An unmap carries no descriptor, so it goes to the device with the lowest descriptor
    // recorded. That needs an earlier successful open, and it fits these tests because each set of
    // nodes streams from a single camera.
    int munmap(void* start, size_t length) override
    {
        std::lock_guard lock(m_mutex);
        return m_byFd.begin()->second->munmap(start, length);
    }
    // The map sorts by path, so /dev/video0 comes before /dev/video1 whatever the order of the add
    // calls. The caller passes the owning pointer in because the class has no way to make one from
    // this.
    std::vector<MFDevice::Activation> sources(const std::shared_ptr<Nodes>& self) const
    {
        std::vector<MFDevice::Activation> out;
        for (const auto& [node, device] : m_nodes) out.push_back({node, self});
        return out;
    }

private:
    std::shared_ptr<ScriptedV4l2Device> of(int fd)
    {
        std::lock_guard lock(m_mutex);
        return m_byFd.at(fd);
    }
    std::map<std::string, std::shared_ptr<ScriptedV4l2Device>> m_nodes;
    // Guards m_byFd alone; m_nodes is filled before use and then only read.
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<ScriptedV4l2Device>> m_byFd;
};

// YUY2 with luma top in the upper half and bottom in the lower; rows padded to stride with 0xFF.
std::vector<uint8_t> yuy2(int w, int h, uint8_t top, uint8_t bottom, int stride = 0)
{
    std::vector<uint8_t> out;
    for (int r = 0; r < h; ++r) {
        // With an odd height the middle row belongs to the lower half. rows() splits in the same
        // way, so the two can be compared.
        const uint8_t l = r < h / 2 ? top : bottom;
        // The byte order is Y U Y V, and chroma 0x80 is neutral grey, so only luma carries the
        // pattern.
        for (int x = 0; x < w; x += 2) out.insert(out.end(), {l, 0x80, l, 0x80});
        // The maximum keeps a stride of 0 from giving a negative count. For w = 8, stride 0 adds
        // nothing and stride 24 adds 24 - 16 = 8 bytes. Padding of 0xFF differs from the luma
        // values in use, so it would show if it leaked into a picture.
        out.insert(out.end(), size_t(std::max(stride, 2 * w) - 2 * w), 0xFF);
    }
    return out;
}

// The luma plane expected at the sink for a yuy2() frame with the same arguments: w bytes per row
// and no padding. Swapping top and bottom gives the plane of the flipped picture.
std::vector<uint8_t> rows(int w, int h, uint8_t top, uint8_t bottom)
{
    std::vector<uint8_t> y;
    for (int r = 0; r < h; ++r) y.insert(y.end(), size_t(w), r < h / 2 ? top : bottom);
    return y;
}

// The factory, the excluded names and the source provider are shared by the whole process, so they
// are reset both before and after each test.
class ViEMFCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Factory::resetForTests();
        ExcludedDevices::set({});
        // The lambda reads the nodes member when it is called, not now. A test can therefore
        // replace nodes and have the next enumeration see the new set.
        MFDeviceInfo::setSourcesForTests([this] { return nodes->sources(nodes); });
    }
    void TearDown() override
    {
        // The provider captured this fixture, so it has to be removed before the fixture is
        // destroyed.
        MFDeviceInfo::setSourcesForTests({});
        ExcludedDevices::set({});
        Factory::resetForTests();
    }
    // One camera at /dev/video0 listing YUY2 8x4 at 30 and 15 frames.
    std::shared_ptr<ScriptedV4l2Device> camera(ScriptedV4l2Device::Script script = {})
    {
        // Formats set in the script by the caller are overwritten here; its other fields, such as
        // size or input status, are kept.
        script.formats = {native("YUYV", kW, kH, 1, 30), native("YUYV", kW, kH, 1, 15)};
        return nodes->add("/dev/video0", std::move(script));
    }
    // Returns null when the factory makes no module, so callers assert on it first. The sink is
    // registered before any start, so the first frame already has somewhere to go.
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> module()
    {
        auto m = Factory::createCaptureModule(false, "/dev/video0");
        if (m) m->RegisterCaptureDataCallback(&sink);
        return m;
    }

    std::shared_ptr<Nodes> nodes = std::make_shared<Nodes>();
    LumaSink sink;
    // Equal in every field to the first format of camera(); the second format differs from it only
    // in the rate.
    const VideoCaptureCapability listed{kW, kH, 30, VideoType::kYUY2, false};
};

} // namespace

TEST_F(ViEMFCapture, NativeFormatsBecomeCapabilitiesAndUnsupportedOnesAreSkipped)
{
    ScriptedV4l2Device::Script script;
    script.card = "Desk Cam";
    script.formats = {
        native("YUYV", 640, 480, 1, 30),
        native("YUYV", 640, 480, 1001, 30000),                 // 29.97 frames
        native("YUYV", 640, 480, 0, 30),                       // no interval length
        native("NV12", 1280, 720, 1, 30, V4L2_FIELD_INTERLACED),
        native("BGR3", 320, 240, 1, 15, V4L2_FIELD_ANY),       // RGB24, field unknown
        native("YV12", 640, 480, 1, 30),
        native("XR24", 640, 480, 1, 30),
        native("ABCD", 640, 480, 1, 30),
    };
    // Eight native formats go in and five capabilities must come out, which leaves three to be
    // skipped.
    nodes->add("/dev/video0", script);
    TestSupport::LogCapture log;
    auto info = MFDeviceInfo::create();
    ASSERT_EQ(info->NumberOfDevices(), 1u);
    char name[256] = {}, id[1024] = {};
    ASSERT_EQ(info->GetDeviceName(0, name, 255, id, 1023, nullptr, 0), 0);
    EXPECT_STREQ(name, "Desk Cam");
    EXPECT_STREQ(id, "/dev/video0");
    // The driver's order is kept. 30000 / 1001 is cut to 29 rather than rounded to 30, an interval
    // numerator of 0 gives rate 0 instead of a division by zero, and an unknown field order counts
    // as not interlaced.
    const std::vector<VideoCaptureCapability> expected{
        {640, 480, 30, VideoType::kYUY2, false}, {640, 480, 29, VideoType::kYUY2, false},
        {640, 480, 0, VideoType::kYUY2, false},  {1280, 720, 30, VideoType::kNV12, true},
        {320, 240, 15, VideoType::kRGB24, false},
    };
    EXPECT_EQ(info->findDevice("/dev/video0")->capabilities(), expected);
    ASSERT_EQ(info->NumberOfCapabilities("/dev/video0"), int32_t(expected.size()));
    // The line names the converted type, not the fourcc: XR24 is reported as RGB32, and ABCD,
    // which has no known type, as UNKNOWN.
    for (const char* skipped : {"YV12", "RGB32", "UNKNOWN"})
        EXPECT_EQ(log.count(Log::WRN, std::string("[mf] Skipping unsupported media format: ") + skipped), 1u)
            << skipped;
    // The id has to match in full; a prefix of a listed path finds nothing.
    EXPECT_EQ(info->findDevice("/dev/video"), nullptr);
    EXPECT_FALSE(info->isDirectShow("/dev/video0"));
}

TEST_F(ViEMFCapture, ExcludedNamesAndNodesThatDoNotAnswerAreLeftOut)
{
    ScriptedV4l2Device::Script a, excluded, metadata;
    a.card = "Cam A";
    excluded.card = "Virtual Cam";
    // The node offers metadata but no video capture, so no media source can be made from it.
    metadata.deviceCaps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
    nodes->add("/dev/video0", a);
    nodes->add("/dev/video1", metadata);
    nodes->add("/dev/video2", excluded);
    ExcludedDevices::set({"Virtual Cam"});
    TestSupport::LogCapture log;
    auto info = MFDeviceInfo::create();
    ASSERT_EQ(info->NumberOfDevices(), 1u);
    EXPECT_EQ(info->devices()[0]->name(), "Cam A");
    // Both counts are exactly one: the metadata node accounts for them, and the excluded camera is
    // left out without a failure line.
    EXPECT_EQ(log.countContaining("[mf] Failed to create a media source: "), 1u);
    EXPECT_EQ(log.count("[mf] Failed to create device(id=1): "), 1u);
}

TEST_F(ViEMFCapture, AnEnumerationThatFailsIsLoggedAndLeavesTheListEmpty)
{
    camera();
    const int32_t failed = resultOfErrno(EACCES);
    MFDeviceInfo::setSourcesForTests([this, failed] {
        // The enumeration carries a usable camera together with the failure code, so the empty
        // list below proves that the code decides and not the lack of sources.
        return MFDeviceInfo::Enumeration(nodes->sources(nodes), failed);
    });
    TestSupport::LogCapture log;
    auto info = MFDeviceInfo::create();
    EXPECT_EQ(info->NumberOfDevices(), 0u);
    EXPECT_EQ(info->findDevice("/dev/video0"), nullptr);
    EXPECT_EQ(log.count(Log::FLT, "[mf] Failed to enumerate devices sources: " + errorText(failed)), 1u);
    // No device may even be constructed from the sources of a failed enumeration.
    EXPECT_EQ(log.countContaining("MFDevice::MFDevice("), 0u);
}

TEST_F(ViEMFCapture, TheListedCapabilityStreamsFramesOfItsSize)
{
    auto device = camera();
    auto m = module();
    ASSERT_TRUE(m);
    VideoCaptureCapability settings;
    EXPECT_EQ(m->CaptureSettings(settings), -1) << "idle";
    EXPECT_STREQ(m->CurrentDeviceName(), "Scripted Camera");
    // Asking for the second format makes a wrong choice visible: a module that took the first
    // entry would ask the driver for a denominator of 30 instead of 15.
    VideoCaptureCapability at15 = listed;
    at15.maxFPS = 15;
    ASSERT_EQ(m->StartCapture(at15), 0);
    EXPECT_TRUE(m->CaptureStarted());
    ASSERT_EQ(m->CaptureSettings(settings), 0);
    EXPECT_EQ(settings, at15);
    EXPECT_EQ(device->timePerFrameAsked().denominator, 15u);
    ASSERT_TRUE(device->fill(yuy2(kW, kH, 0x20, 0xE0)));
    // Delivery does not happen inside fill(), so the test has to wait for the sink before it reads
    // the frame.
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.count() == 1; }));
    EXPECT_EQ(sink.sizes[0], std::make_pair(kW, kH));
    EXPECT_EQ(sink.lumas[0], rows(kW, kH, 0x20, 0xE0));
    EXPECT_EQ(m->StopCapture(), 0);
    EXPECT_EQ(m->StopCapture(), 0) << "a second stop does nothing";
    EXPECT_FALSE(m->CaptureStarted());
    EXPECT_EQ(m->CaptureSettings(settings), -1);
    // Stopping must give back both the descriptor and the mapped buffers.
    EXPECT_EQ(device->openNow(), 0);
    EXPECT_EQ(device->mapped(), 0);
}

TEST_F(ViEMFCapture, WhatDoesNotStreamStillStartsAndStallsUntilStopped)
{
    // One way for a start to yield no stream. readerKept tells what the failed start leaves
    // behind: if true, a second start is refused with -1 until StopCapture; if false, the second
    // start goes through.
    struct Row {
        const char* name;
        VideoCaptureCapability requested;
        std::optional<std::pair<uint32_t, uint32_t>> driverSize;
        bool holdNode;
        const char* line; // FLT line, or nothing
        bool readerKept;
    };
    // 29 lies between the listed 15 and 30. No neighbouring rate is taken in its place.
    VideoCaptureCapability at29 = listed;
    at29.maxFPS = 29;
    const Row table[] = {
        {"no native type equals it", at29, std::nullopt, false, nullptr, true},
        {"the driver gives a nearby size", listed, std::make_pair(uint32_t(kW * 2), uint32_t(kH * 2)), false,
         "[mf] Failed to set output format for source reader: ", true},
        {"the node does not open", listed, std::nullopt, true, "[mf] Failed to created a source reader: ", false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // A fresh set per row keeps descriptors and devices of the previous row out of this one.
        nodes = std::make_shared<Nodes>();
        ScriptedV4l2Device::Script script;
        script.size = row.driverSize;
        auto device = camera(script);
        auto m = module();
        ASSERT_TRUE(m);
        // The node is occupied only after the module exists, because enumeration has to open it
        // too. The call goes straight to the device, so Nodes records no descriptor for it.
        const int held = row.holdNode ? device->open("/dev/video0", 0) : -1;
        TestSupport::LogCapture log;
        // The start reports success although nothing streams; only CaptureStarted and
        // CaptureSettings reveal the stall.
        EXPECT_EQ(m->StartCapture(row.requested), 0);
        EXPECT_FALSE(m->CaptureStarted());
        VideoCaptureCapability settings;
        EXPECT_EQ(m->CaptureSettings(settings), -1);
        EXPECT_FALSE(device->streaming());
        if (row.line) {
            EXPECT_EQ(log.countContaining(row.line), 1u);
        } else {
            EXPECT_EQ(log.count(Log::FLT, "[mf]"), 0u);
        }
        // Freeing the node before the second start is what lets the last row return 0 there.
        if (held >= 0) device->close(held);
        EXPECT_EQ(m->StartCapture(listed), row.readerKept ? -1 : 0);
        EXPECT_EQ(log.count("[mf] Capturing is already started: "), row.readerKept ? 1u : 0u);
        EXPECT_EQ(m->StopCapture(), 0);
        EXPECT_EQ(device->openNow(), 0);
        EXPECT_EQ(sink.count(), 0u);
    }
}

TEST_F(ViEMFCapture, SamplesOfTheWrongLengthAreDroppedAndPaddedRowsRepacked)
{
    ScriptedV4l2Device::Script script;
    // Each row takes 24 bytes, 16 of pixels and 8 of padding, so a full padded frame is 24 * 4 =
    // 96 bytes.
    script.bytesPerLine = 2 * kW + 8;
    auto device = camera(script);
    auto m = module();
    ASSERT_TRUE(m);
    TestSupport::LogCapture log;
    ASSERT_EQ(m->StartCapture(listed), 0);
    // 62 bytes, two fewer than even an unpadded frame of 64, so the sample fits neither layout.
    ASSERT_TRUE(device->fill(std::vector<uint8_t>(2 * kW * kH - 2, 0x10)));
    ASSERT_TRUE(device->fill(yuy2(kW, kH, 0x40, 0x40, 2 * kW + 8)));
    // The good frame is queued after the short one, so when it arrives as the only frame the short
    // one has been passed over. The count is checked again after the stop in case of a late
    // delivery.
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.count() == 1; }));
    EXPECT_EQ(sink.lumas[0], rows(kW, kH, 0x40, 0x40));
    EXPECT_EQ(m->StopCapture(), 0);
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(log.count(Log::FLT, "[mf]"), 0u) << "a short sample is dropped silently";
}

TEST_F(ViEMFCapture, AFlippedInputIsTurnedOverAndLoggedOnce)
{
    ScriptedV4l2Device::Script script;
    script.inputStatus = V4L2_IN_ST_VFLIP;
    auto device = camera(script);
    auto m = module();
    ASSERT_TRUE(m);
    TestSupport::LogCapture log;
    ASSERT_EQ(m->StartCapture(listed), 0);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(device->fill(yuy2(kW, kH, 0x20, 0xE0)));
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.count() == 2; }));
    // The input has 0x20 on top and 0xE0 below; the sink must see the halves exchanged. The second
    // frame is checked as well, since turning over applies per frame while the log line appears
    // once.
    EXPECT_EQ(sink.lumas[0], rows(kW, kH, 0xE0, 0x20));
    EXPECT_EQ(sink.lumas[1], rows(kW, kH, 0xE0, 0x20));
    EXPECT_EQ(log.count("[mf] Selected capture capability means flipped(bottom-up) frames"), 1u);
}

TEST_F(ViEMFCapture, AnIdNotListedMakesNoModule)
{
    camera();
    TestSupport::LogCapture log;
    try {
        // create() throws for an unknown id, whereas the factory turns the same case into a null
        // result, as checked further down.
        MFCaptureModule::create("/dev/video9");
        ADD_FAILURE() << "no exception";
    } catch (const qv::VoIPException& e) {
        EXPECT_STREQ(e.what(), "Failed to init MF module for device(/dev/video9)");
    }
    // Counted before the factory is asked for the same id, because that attempt may log the line
    // again.
    EXPECT_EQ(log.count("[mf] Failed to find device(/dev/video9)"), 1u);
    EXPECT_FALSE(Factory::createCaptureModule(false, "/dev/video9"));
    EXPECT_TRUE(Factory::createCaptureModule(false, "/dev/video0"));
}

TEST_F(ViEMFCapture, EachBufferOfASampleIsAFrameAndAFailedReadLeavesTheDeviceCapturing)
{
    camera();
    auto info = MFDeviceInfo::create();
    MFDevice* device = info->findDevice("/dev/video0");
    ASSERT_NE(device, nullptr);
    // The test calls OnReadSample itself, so no scripted buffer is needed. startCapture gets a
    // bare pointer, and this reference keeps the consumer alive for the whole test.
    auto consumer = makeRef<MFCaptureModule>();
    consumer->RegisterCaptureDataCallback(&sink);
    ASSERT_EQ(device->startCapture(consumer.get(), listed), 0);
    const std::vector<uint8_t> first = yuy2(kW, kH, 0x30, 0x30), second = yuy2(kW, kH, 0x90, 0x90);
    MFDevice::Sample sample;
    // The buffers only point into the two vectors, which must outlive the OnReadSample calls. Each
    // one holds a whole 64-byte frame, hence two frames from one sample.
    sample.buffers = {{first.data(), first.size()}, {second.data(), second.size()}};
    EXPECT_EQ(device->OnReadSample(0, 0, 0, 0, &sample), 0);
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.lumas[0], rows(kW, kH, 0x30, 0x30));
    EXPECT_EQ(sink.lumas[1], rows(kW, kH, 0x90, 0x90));
    const int32_t failed = int32_t(0x80004005u);
    // The sample is still valid here, so the unchanged count shows that the status alone stops
    // delivery. The code is handed back and capturing goes on.
    EXPECT_EQ(device->OnReadSample(failed, 0, 0, 0, &sample), failed);
    EXPECT_EQ(sink.count(), 2u);
    EXPECT_TRUE(device->isCapturing());
    EXPECT_EQ(device->stopCapture(), 0);
    EXPECT_FALSE(device->isCapturing());
    EXPECT_EQ(device->OnReadSample(0, 0, 0, 0, &sample), 0);
    EXPECT_EQ(sink.count(), 2u) << "no consumer after stop";
}
