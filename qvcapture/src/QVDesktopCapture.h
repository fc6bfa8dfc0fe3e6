#pragma once
// QVCapture::QVDesktopCapture: the capture front. Takes one image of one shared-items configuration per call
// (grab), choosing the back end from the ordered engine list (composite 2, damage 3, image 1),
// dropping one that fails while not ready for the next, scoring them and every 50 grabs trying an
// earlier one with a score of 0 or more again; ZN_QVCAPTURE_METHOD ("GDI", "MAG", "DUP") makes one
// the first tried. Owns the monitor list, the shared-items list, the main configuration and the
// list of every configuration, and the set of windows kept out of every image. The capture thread
// holds it; the capture lock serialises grabs with list refreshes and configuration changes; the
// cursor-area lock is taken briefly and always after the capture lock.
#include "IQVCapture.h"
#include "MonitorsList.h"
#include "RefObj.h"
#include "SharedItemsList.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace QVCapture {

class SILConfig;
class XDisplay;

class QVDesktopCapture : public RefObj {
public:
    // What the front is built from; platform() gives the X11 forms.
    struct Platform {
        std::shared_ptr<XDisplay> display;
        EngineList engines;
        std::function<MonitorsList*(XDisplay*)> createMonitors;
        std::function<SharedItemsList*(QVDesktopCapture*)> createItems;
        std::function<IQVCapture*(XDisplay*, const MonitorsList::Monitor&, uint32_t id, bool scaleTo96Dpi)>
            createEngine;
    };
    static Platform platform();

    struct CursorPos {
        int32_t x = 0, y = 0;
        bool shapeChanged = false;
    };

    QVDesktopCapture();
    explicit QVDesktopCapture(Platform platform);
    ~QVDesktopCapture() override;

    CaptureFrame* grab(SILConfig* config);
    SILConfig* createConfig();
    void removeConfig(SILConfig* config);
    void updateLists();
    void addExcludedWindow(unsigned long window);
    void removeExcludedWindow(unsigned long window);
    void resetEngines();
    void translateCursorPos(CursorPos& pos);
    void setCursorArea(const MonitorsList::Monitor& m);

    MonitorsList* monitors() const noexcept { return m_monitors; }
    SILConfig* mainConfig() const noexcept { return m_mainConfig; }
    SharedItemsList* sharedItems() const noexcept { return m_sharedItems; }
    const std::vector<SILConfig*>& configs() const noexcept { return m_configs; }
    std::recursive_mutex& captureLock() noexcept { return m_captureLock; }
    XDisplay* display() const noexcept { return m_platform.display.get(); }
    bool scaleTo96Dpi() const noexcept { return m_scaleTo96Dpi; }

    // Inspection for the console and tests.
    const EngineList& engines() const noexcept { return m_engines; }
    uint32_t forcedEngine() const noexcept { return m_forcedEngine; }
    uint32_t currentEngineId() const noexcept { return m_currentEngineId; }
    IQVCapture* engine() const noexcept { return m_engine; }

    static constexpr int kAttemptLimit = 8;

private:
    int32_t forcedPosition() const;
    void dropEngines();
    void setDropped(IQVCapture* engine);

    Platform m_platform;
    EngineList m_engines;
    uint32_t m_forcedEngine = 0;
    uint32_t m_currentEngineId = IQVCapture::kNone;
    int32_t m_engineIndex = -1;
    bool m_scaleTo96Dpi = true;
    int32_t m_reviewCountdown = -1;
    SharedItemsList* m_sharedItems = nullptr;
    MonitorsList* m_monitors = nullptr;
    SILConfig* m_mainConfig = nullptr;
    std::vector<SILConfig*> m_configs;
    uint32_t m_engineMonitorNumber = 0;
    IQVCapture* m_engine = nullptr;
    IQVCapture* m_droppedEngine = nullptr;
    std::recursive_mutex m_captureLock;
    struct {
        int32_t left = 0, top = 0, right = 0, bottom = 0, dpi = 96;
    } m_cursorArea;
    std::mutex m_cursorAreaLock;
};

} // namespace QVCapture
