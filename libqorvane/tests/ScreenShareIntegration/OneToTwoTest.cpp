// One presenter and two viewers, each a screen-share client with its own DP session in this
// process, against devservice's data-network server on loopback: the presenter's captured
// pictures (fed by a 40 ms timer, as a capture thread would) reach both viewers decoded.
#include "Qorvane/AClient.h"
#include "Qorvane/AHostStream.h"
#include "Qorvane/AParticipantStream.h"
#include "Qorvane/StdTaskThread.h"
#include "SSE/QVPacket.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "DevService/DataNet/Server.h"
#include "DevService/Server.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

namespace {

using TestSupport::pumpUntil;
using namespace std::chrono_literals;

// A flat picture with a box at a position that moves with the frame number: palette tiles only,
// so what a viewer shows equals the source reduced to 5 bits a channel.
std::vector<uint8_t> picture(int32_t w, int32_t h, int32_t frame)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool box = x >= 8 * frame && x < 8 * frame + 40 && y >= 20 && y < 60;
            p[0] = box ? 40 : 230;
            p[1] = box ? 120 : 230;
            p[2] = box ? 200 : 230;
            p[3] = 255;
        }
    return px;
}

// The viewer's side: remembers the last decoded picture.
class Viewer : public Qorvane::AParticipantStream {
public:
    using AParticipantStream::AParticipantStream;
    std::mutex mutex;
    std::vector<uint8_t> shown, cursorShape, cursorPositions;
    uint32_t cursorShapeKey = 0;
    int32_t width = 0, height = 0, decoded = 0, whiteBoardChanges = 0;
    WhiteBoard::LocalPainter::Nearest drawInfo;
    uint32_t announcedPainter = 0;

    bool shows(const std::vector<uint8_t>& src, int32_t w, int32_t h)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (width != w || height != h) return false;
        for (size_t i = 0; i < src.size(); i += 4) {
            if (shown[i] != (src[i + 2] & 0xF8) || shown[i + 1] != (src[i + 1] & 0xF8) ||
                shown[i + 2] != (src[i] & 0xF8) || shown[i + 3] != 255)
                return false;
        }
        return true;
    }

protected:
    void app_onProperty(uint32_t key, const uint8_t* data, uint32_t size) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        cursorShapeKey = key;
        cursorShape.assign(data, data + size);
    }
    void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        drawInfo = info;
    }
    void app_onWhiteBoardChanged() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++whiteBoardChanges;
    }
    void setRemotePainterID(uint32_t id) override
    {
        AParticipantStream::setRemotePainterID(id);
        std::lock_guard<std::mutex> lock(mutex);
        announcedPainter = id;
    }
    void app_onCursorPositions(const uint8_t* data, uint32_t size) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        cursorPositions.assign(data, data + size);
    }
    void app_onScreenDecoded() override
    {
        const auto& img = m_decoder.image();
        std::lock_guard<std::mutex> lock(mutex);
        width = img.width;
        height = img.height;
        shown.resize(static_cast<size_t>(img.width) * img.height * 4);
        for (int32_t y = 0; y < img.height; ++y)
            std::memcpy(&shown[static_cast<size_t>(y) * img.width * 4], img.pixels + y * img.stride, 4 * img.width);
        ++decoded;
    }
};

class Client : public Qorvane::AClient {
public:
    Client(ASIO::EventLoop& loop, DP::Net::SessionMgr& mgr, uint32_t id, const char* host, bool codecThread)
        : AClient(loop, &mgr), m_codecThread(codecThread)
    {
        m_nodeId = id;
        m_nodeName = std::to_string(id) + ":" + host;
    }
    ~Client() override
    {
        if (m_thread) m_thread->stop(true);
    }
    Viewer* viewer = nullptr;
    int32_t errors = 0;

protected:
    RefObj::Ptr<Qorvane::ADPStream> createStream(DP::Net::QVStream* handle, uint32_t) override
    {
        auto v = RefObj::Ptr<Viewer>::adopt(new Viewer(*this));
        if (m_codecThread) {
            if (!m_thread) {
                m_thread = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC"));
                m_thread->start();
            }
            v->setTaskThread(m_thread);
        }
        v->attachQVStream(handle);
        viewer = v.get();
        return v;
    }
    void onError(uint32_t, int32_t, const char*) override { ++errors; }

private:
    bool m_codecThread;
    RefObj::Ptr<Qorvane::StdTaskThread> m_thread;
};

} // namespace

class OneToTwo : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto* c : {&presenter, &first, &second}) c->get()->disconnect();
        presenter.reset();
        first.reset();
        second.reset();
        // Released sessions reach the free list on the loop; clear it until all are gone.
        EXPECT_TRUE(pumpUntil(loop, [&] {
            mgr.doClearFreeList();
            return DP::Net::SessionImpl::liveCount() == 0;
        }));
    }

    TestSupport::TempDir dir;
    DevService::Server host{[this] {
        DevService::Server::Options o;
        o.dataDir = dir.path;
        return o;
    }()};
    std::unique_ptr<DevService::DataNet::Server> net = [this] {
        DevService::DataNet::Settings s;
        s.startTlsWindow = 0ms;
        auto n = std::make_unique<DevService::DataNet::Server>(host, s);
        host.start();
        return n;
    }();
    ASIO::EventLoop loop{false};
    DP::Net::SessionMgr mgr;
    RefObj::Ptr<Client> presenter = RefObj::Ptr<Client>::adopt(new Client(loop, mgr, 1, "presenter", false));
    RefObj::Ptr<Client> first = RefObj::Ptr<Client>::adopt(new Client(loop, mgr, 2, "first", false));
    RefObj::Ptr<Client> second = RefObj::Ptr<Client>::adopt(new Client(loop, mgr, 3, "second", true));
};

TEST_F(OneToTwo, BothViewersShowThePresentersScreen)
{
    TestSupport::LogCapture log;
    auto stream = RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*presenter, "1"));
    presenter->addStream(stream);
    for (auto* c : {&presenter, &first, &second}) c->get()->connect("127.0.0.1", net->port(), "VOIP_42");
    ASSERT_TRUE(pumpUntil(loop, [&] { return stream->dpStreamId() != 0; }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return first->viewer && second->viewer; }));
    EXPECT_EQ(first->viewer->name(), "1");
    // The conference's name is all a node needs to join, a node's key all it needs to speak as it.
    const std::string connecting =
        "Connect to dp server: [127.0.0.1:" + std::to_string(net->port()) + "], conference: [<7 bytes>] ...";
    EXPECT_GE(log.count(connecting), 3u);
    EXPECT_EQ(log.countContaining("VOIP_42"), 0u);
    EXPECT_GE(log.countContaining("My KEY ********"), 3u);
    EXPECT_EQ(log.countContaining("My KEY 0x"), 0u);

    // The capture: a picture every 40 ms on the loop, the box moving, ten pictures.
    constexpr int32_t kW = 200, kH = 120, kFrames = 10;
    int32_t frame = 0;
    std::vector<uint8_t> last;
    auto capture = RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(loop.ioContext()));
    capture->startRepeating(40, [&] {
        if (frame >= kFrames) return;
        last = picture(kW, kH, frame++);
        stream->app_onImage({last.data(), 4 * kW, kW, kH});
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return frame == kFrames; }));
    for (Client* c : {first.get(), second.get()}) {
        EXPECT_TRUE(pumpUntil(
            loop, [&] { return c->viewer->shows(last, kW, kH); }, 20s))
            << "viewer " << c->nodeId() << " decoded " << c->viewer->decoded;
    }
    capture->stop();

    // The cursor shape as a stream property, the cursor positions as kept application data.
    std::vector<uint8_t> shape;
    qv::SSE::QVPacket::writeCursorShape(shape, 3, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    stream->app_sendProperty(qv::SSE::QVPacket::kCursorShape, shape);
    const std::vector<uint8_t> positions{0x10, 0x00, 0x20, 0x00};
    stream->app_sendCursorPositions(positions);
    for (Client* c : {first.get(), second.get()}) {
        Viewer& v = *c->viewer;
        ASSERT_TRUE(pumpUntil(loop,
                              [&] {
                                  std::lock_guard<std::mutex> lock(v.mutex);
                                  return !v.cursorShape.empty() && v.cursorPositions == positions;
                              }))
            << "viewer " << c->nodeId();
        std::lock_guard<std::mutex> lock(v.mutex);
        EXPECT_EQ(v.cursorShapeKey, qv::SSE::QVPacket::kCursorShape);
        qv::SSE::QVPacket packet;
        ASSERT_TRUE(packet.open(v.cursorShape.data(), static_cast<uint32_t>(v.cursorShape.size())));
        qv::SSE::QVPacket::CursorShape cursor;
        ASSERT_TRUE(packet.getCursorShape(cursor));
        EXPECT_EQ(cursor.length, 8u);
        EXPECT_EQ(cursor.x, 3);
        EXPECT_EQ(cursor.y, 4);
    }
    EXPECT_EQ(stream->encoder().encodedImages(), static_cast<uint32_t>(kFrames));
    EXPECT_EQ(presenter->errors + first->errors + second->errors, 0);
    EXPECT_EQ(first->sessionOfNode(presenter->session()->getMyNodeId()), 1u);
}

TEST_F(OneToTwo, AViewersStrokeReachesThePresentersWhiteboardAndIsUndone)
{
    auto stream = RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*presenter, "1"));
    presenter->addStream(stream);
    for (auto* c : {&presenter, &first, &second}) c->get()->connect("127.0.0.1", net->port(), "VOIP_43");
    ASSERT_TRUE(pumpUntil(loop, [&] { return stream->dpStreamId() != 0 && first->viewer && second->viewer; }));
    constexpr int32_t kW = 160, kH = 96;
    const std::vector<uint8_t> screen = picture(kW, kH, 0);
    // Through the test hooks: the presenter starts a whiteboard, the viewer asks for a painter.
    stream->requestPainterID(7);
    // The presenter's capture: the same screen every 40 ms, as a capture thread would grab it.
    auto capture = RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(loop.ioContext()));
    stream->app_onImage({screen.data(), 4 * kW, kW, kH});
    capture->startRepeating(40, [&] { stream->app_onImage({screen.data(), 4 * kW, kW, kH}); });
    first->viewer->requestPainterID(1);
    ASSERT_TRUE(pumpUntil(loop, [&] { return first->viewer->painter() != nullptr; }));
    WhiteBoard::RemotePainter& mine = *first->viewer->painter();
    EXPECT_EQ(mine.painterId(), 7u);
    mine.beginStroke(20, 20, 0xFF0000FFu);
    mine.extendStroke(80, 40);
    mine.extendStroke(120, 40);
    WhiteBoard::LocalPainter& board = *stream->painter();
    ASSERT_TRUE(pumpUntil(loop, [&] { return board.itemCount() == 1 && mine.hostState() == WhiteBoard::State{1, 2}; }));
    EXPECT_NE(board.picture().at(50, 30), 0u);
    EXPECT_TRUE(pumpUntil(loop, [&] {
        std::lock_guard<std::mutex> lock(first->viewer->mutex);
        return first->viewer->whiteBoardChanges > 0;
    })) << "the presenter's commit changed the viewer's whiteboard";
    // What lies under a point: the presenter answers with the stroke's author.
    mine.requestDrawInfo(80, 41);
    ASSERT_TRUE(pumpUntil(loop, [&] {
        std::lock_guard<std::mutex> lock(first->viewer->mutex);
        return first->viewer->drawInfo.x == 80;
    }));
    {
        std::lock_guard<std::mutex> lock(first->viewer->mutex);
        EXPECT_EQ(first->viewer->drawInfo.y, 41);
        EXPECT_EQ(first->viewer->drawInfo.owner, 2u);
        EXPECT_LT(first->viewer->drawInfo.distance, 5u);
    }
    // Undo waits for the presenter's commit, then the stroke is gone on both sides.
    ASSERT_TRUE(mine.undo());
    EXPECT_FALSE(mine.undo()) << "one request at a time";
    ASSERT_TRUE(pumpUntil(loop, [&] { return board.itemCount() == 0 && mine.pendingRequest() == 0; }));
    capture->stop();
    // A new painter id from the presenter reaches the viewer as an announcement.
    stream->requestPainterID(Qorvane::AHostStream::kNewPainterId);
    EXPECT_TRUE(pumpUntil(loop, [&] {
        std::lock_guard<std::mutex> lock(first->viewer->mutex);
        return first->viewer->announcedPainter == 8;
    }));
    // A new id comes with new painters: the references above are gone.
    WhiteBoard::LocalPainter* fresh = stream->painter();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->picture().at(50, 30), 0u);
    if (WhiteBoard::RemotePainter* again = first->viewer->painter()) {
        EXPECT_EQ(again->itemCount(), 0u);
    }
}

TEST_F(OneToTwo, LocalStreamsStartOneAtATimeAndOneDroppedMeanwhileIsStopped)
{
    TestSupport::LogCapture log;
    auto a = RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*presenter, "1"));
    auto b = RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*presenter, "11"));
    presenter->addStream(a);
    presenter->addStream(b);
    presenter->connect("127.0.0.1", net->port(), "VOIP_44");
    ASSERT_TRUE(pumpUntil(loop, [&] { return presenter->pendingOperation() == Qorvane::AClient::StartStream; }));
    EXPECT_TRUE(a->startRequested);
    EXPECT_FALSE(b->startRequested) << "the second waits for the first";
    ASSERT_TRUE(pumpUntil(loop, [&] { return a->dpStreamId() != 0 && b->dpStreamId() != 0; }));
    EXPECT_NE(a->dpStreamId(), b->dpStreamId());

    // A third stream dropped after its start was asked for is stopped when the server confirms it.
    auto c = RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*presenter, "111"));
    presenter->addStream(c);
    ASSERT_TRUE(pumpUntil(loop, [&] { return c->startRequested; }));
    presenter->removeStream(c.get());
    ASSERT_TRUE(pumpUntil(loop, [&] {
        for (const auto& r : log.records())
            if (r.text.find("My stream started, but APP close it. Stop stream now") != std::string::npos) return true;
        return false;
    }));
    EXPECT_EQ(c->dpStreamId(), 0u);
    EXPECT_EQ(presenter->streamCount(), 2u);
}
