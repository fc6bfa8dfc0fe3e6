#pragma once
// Fakes under the capture front for tests without an X server: monitors given by the test, an
// empty shared-items list, and back ends whose grabs follow a script per engine id (ready or not, a
// frame or none). A frame is 16 x 8 pixels of one grey, the engine id; every creation is recorded.
#include "QVDesktopCapture.h"
#include "SILConfig.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QVCaptureTest {

using namespace QVCapture;

struct EngineScript {
    bool ready = true;
    bool frames = true;
};

struct FakeWindow {
    unsigned long handle = 0;
    uint32_t pid = 0;
    std::string title;
    std::string path;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct FakeWorld {
    std::vector<MonitorsList::Monitor> monitors;
    // Listed windows, in order; read by each refresh of the item list.
    std::vector<FakeWindow> windows;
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
    FakeItems(QVDesktopCapture* c, FakeWorld& w) : SharedItemsList(c), m_world(w) {}

protected:
    void enumerateWindows() override
    {
        for (const FakeWindow& w : m_world.windows)
            addWindowItem(w.handle, w.pid, 0, w.title, w.path.substr(w.path.rfind('/') + 1), w.path);
    }
    void addFallbackWindow(Item*, Item*) override {}
    bool itemRect(const Item& item, int32_t& l, int32_t& t, int32_t& r, int32_t& b) override
    {
        for (const FakeWindow& w : m_world.windows) {
            if (w.handle != item.window) continue;
            l = w.left, t = w.top, r = w.right, b = w.bottom;
            return true;
        }
        return false;
    }

private:
    FakeWorld& m_world;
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
    p.createItems = [&w](QVDesktopCapture* c) { return new FakeItems(c, w); };
    p.createEngine = [&w](XDisplay*, const MonitorsList::Monitor&, uint32_t id, bool) {
        w.created.push_back(id);
        return new FakeEngine(w, id);
    };
    auto capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture(std::move(p)));
    capture->updateLists();
    return capture;
}

} // namespace QVCaptureTest
