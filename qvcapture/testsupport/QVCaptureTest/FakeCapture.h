#pragma once
// Fakes under the capture front for tests without an X server: monitors given by the test, an
// empty shared-items list, and back ends whose grabs follow a script per engine id (ready or not, a
// frame or none). A frame is 16 x 8 pixels of one grey, the engine id; every creation is recorded.
#include "QVDesktopCapture.h"
#include "SILConfig.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace QVCaptureTest {

struct EngineScript {
    bool ready = true;
    bool frames = true;
};

struct FakeWorld {
    std::vector<MonitorsList::Monitor> monitors;
    std::map<uint32_t, EngineScript> scripts;
    std::vector<uint32_t> created;
    std::atomic<uint32_t> grabs{0};
};

class FakeMonitors : public MonitorsList {
public:
    explicit FakeMonitors(FakeWorld& w) : m_world(w) {}
    void refresh() override { m_monitors = m_world.monitors; }

private:
    FakeWorld& m_world;
};

class FakeItems : public SharedItemsList {
public:
    using SharedItemsList::SharedItemsList;

protected:
    void enumerateWindows() override {}
    void addFallbackWindow(Item*, Item*) override {}
    bool itemRect(const Item&, int32_t&, int32_t&, int32_t&, int32_t&) override { return false; }
};

class FakeEngine : public IQVCapture {
public:
    FakeEngine(FakeWorld& w, uint32_t id) : IQVCapture(id, true), m_world(w)
    {
        ready = m_world.scripts[id].ready;
        m_pixels.assign(16 * 8 * 4, static_cast<uint8_t>(id));
        m_frame.setImage(m_pixels.data(), 16, 8);
        m_frame.clipRight = 16;
        m_frame.clipBottom = 8;
    }
    CaptureFrame* grab(SharedItemsList*, SILConfig*) override
    {
        ++m_world.grabs;
        return m_world.scripts[engineId].frames ? &m_frame : nullptr;
    }

private:
    FakeWorld& m_world;
    std::vector<uint8_t> m_pixels;
    CaptureFrame m_frame;
};

inline MonitorsList::Monitor monitor(uint32_t number, int32_t left, int32_t width, uint32_t dpi = 96)
{
    MonitorsList::Monitor m;
    m.number = number;
    m.left = left;
    m.right = left + width;
    m.bottom = 1080;
    m.dpiX = m.dpiY = dpi;
    return m;
}

inline RefObj::Ptr<QVDesktopCapture> fakeCapture(FakeWorld& w)
{
    QVDesktopCapture::Platform p;
    p.engines = {{IQVCapture::kMAG, 0}, {IQVCapture::kDUP, 0}, {IQVCapture::kGDI, 0}};
    p.createMonitors = [&w](XDisplay*) { return new FakeMonitors(w); };
    p.createItems = [](QVDesktopCapture* c) { return new FakeItems(c); };
    p.createEngine = [&w](XDisplay*, const MonitorsList::Monitor&, uint32_t id, bool) {
        w.created.push_back(id);
        return new FakeEngine(w, id);
    };
    auto capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture(std::move(p)));
    capture->updateLists();
    return capture;
}

} // namespace QVCaptureTest
