#include "QVDesktopCapture.h"

#include "Log/Log.h"
#include "SILConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace QVCapture {

QVDesktopCapture::QVDesktopCapture() : QVDesktopCapture(platform()) {}

QVDesktopCapture::QVDesktopCapture(Platform platform) : m_platform(std::move(platform)), m_engines(m_platform.engines)
{
    LOG_MA1("QVDesktopCapture::QVDesktopCapture(%p)", static_cast<void*>(this));
    if (const char* method = std::getenv("ZN_QVCAPTURE_METHOD")) {
        LOG_INF("Found ZN_QVCAPTURE_METHOD: [%s]", method);
        uint32_t id = IQVCapture::kNone;
        if (std::strcmp(method, "GDI") == 0) {
            id = IQVCapture::kGDI;
        } else if (std::strcmp(method, "MAG") == 0) {
            id = IQVCapture::kMAG;
        } else if (std::strcmp(method, "DUP") == 0) {
            id = IQVCapture::kDUP;
        } else {
            LOG_FLT("Unknown ZN_QVCAPTURE_METHOD [%s]. (supported values MAG,GDI,DUP)", method);
        }
        const bool known =
            std::any_of(m_engines.begin(), m_engines.end(), [id](const auto& e) { return e.first == id; });
        if (known) {
            m_forcedEngine = id;
        } else {
            LOG_FLT("Screen capture engine %u not supported by this platform", id);
        }
    }
    m_sharedItems = m_platform.createItems(this);
    m_monitors = m_platform.createMonitors(display());
    m_mainConfig = new SILConfig(this, true);
    m_configs.push_back(m_mainConfig);
}

QVDesktopCapture::~QVDesktopCapture()
{
    LOG_MA1("QVDesktopCapture::~QVDesktopCapture(%p)", static_cast<void*>(this));
    dropEngines();
    setDropped(nullptr);
    SILConfig* main = m_mainConfig;
    m_mainConfig = nullptr;
    m_configs.clear();
    // Items go before the configuration that may still name them is released.
    m_configs.push_back(main);
    SharedItemsList::release(m_sharedItems);
    m_configs.clear();
    if (main) main->release();
    MonitorsList::release(m_monitors);
}

int32_t QVDesktopCapture::forcedPosition() const
{
    for (size_t i = 0; i < m_engines.size(); ++i)
        if (m_forcedEngine != 0 && m_engines[i].first == m_forcedEngine) return static_cast<int32_t>(i);
    return 0;
}

void QVDesktopCapture::setDropped(IQVCapture* engine)
{
    if (m_droppedEngine) m_droppedEngine->release();
    m_droppedEngine = engine;
}

void QVDesktopCapture::dropEngines()
{
    if (m_engine) setDropped(std::exchange(m_engine, nullptr));
    for (auto& e : m_engines) e.second = 0;
    m_currentEngineId = IQVCapture::kNone;
    m_engineIndex = 1000000;
    m_reviewCountdown = -1;
}

CaptureFrame* QVDesktopCapture::grab(SILConfig* config)
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    if (!config) config = m_mainConfig;
    setDropped(nullptr);
    if (!config->refreshMonitor()) {
        LOG_WRN("QVC:: fail fix selected monitor");
        return nullptr;
    }
    if (config->monitor().number != m_engineMonitorNumber) {
        if (m_forcedEngine == 0) dropEngines();
        m_engineMonitorNumber = config->monitor().number;
    }
    if (config == m_mainConfig) setCursorArea(config->monitor());

    CaptureFrame* frame = nullptr;
    int attempts = 0;
    for (;;) {
        if (!m_engine) {
            if (m_engines.empty()) return nullptr;
            ++m_engineIndex;
            const int32_t forced = forcedPosition();
            if (m_engineIndex >= static_cast<int32_t>(m_engines.size()) || m_engineIndex < forced)
                m_engineIndex = forced;
            m_currentEngineId = m_engines[m_engineIndex].first;
            LOG_EVT("Create QV Capture engine %i (%i) ...", static_cast<int>(m_currentEngineId), m_engineIndex);
            m_engine = m_platform.createEngine(display(), config->monitor(), m_currentEngineId, m_scaleTo96Dpi);
            m_reviewCountdown = 50;
            m_monitors->refresh();
            if (!m_engine) return nullptr;
        }
        frame = m_engine->grab(m_sharedItems, config);
        if (frame || m_engine->ready) break;
        LOG_WRN("Capture engine %u failed, drop it ...", m_engine->engineId);
        setDropped(std::exchange(m_engine, nullptr));
        auto& entry = m_engines[m_engineIndex];
        --entry.second;
        LOG_EVT("Mark capture engine %u as bad (%i)", entry.first, entry.second);
        if (++attempts >= kAttemptLimit) {
            LOG_FLT("Can't capture screen in %i attempts!", attempts);
            break;
        }
    }
    if (--m_reviewCountdown == 0) {
        m_reviewCountdown = 50;
        if (frame && m_engineIndex >= 0 && m_engineIndex < static_cast<int32_t>(m_engines.size())) {
            auto& entry = m_engines[m_engineIndex];
            ++entry.second;
            LOG_EVT("Mark capture engine %u as good (%i)", entry.first, entry.second);
            if (m_engineIndex > forcedPosition()) {
                for (int32_t i = 0; i < m_engineIndex; ++i) {
                    if (m_engines[i].second < 0) continue;
                    LOG_INF("Retry engine %u (%i) on next capture", m_engines[i].first, m_engines[i].second);
                    setDropped(std::exchange(m_engine, nullptr));
                    m_engineIndex = i - 1;
                    break;
                }
            }
        }
    }
    return frame;
}

SILConfig* QVDesktopCapture::createConfig()
{
    auto* config = new SILConfig(this, false);
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    config->assign(*m_mainConfig);
    m_configs.push_back(config);
    return config;
}

void QVDesktopCapture::removeConfig(SILConfig* config)
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    auto it = std::find(m_configs.begin(), m_configs.end(), config);
    if (it != m_configs.end()) m_configs.erase(it);
}

void QVDesktopCapture::updateLists()
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    m_sharedItems->update();
    m_monitors->refresh();
    for (SILConfig* c : m_configs) c->refreshMonitor();
}

void QVDesktopCapture::addExcludedWindow(unsigned long window)
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    m_sharedItems->excludedWindows().insert(window);
}

void QVDesktopCapture::removeExcludedWindow(unsigned long window)
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    m_sharedItems->excludedWindows().erase(window);
}

void QVDesktopCapture::resetEngines()
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    dropEngines();
    setDropped(nullptr);
}

void QVDesktopCapture::setCursorArea(const MonitorsList::Monitor& m)
{
    std::lock_guard<std::mutex> guard(m_cursorAreaLock);
    m_cursorArea.left = m.left;
    m_cursorArea.top = m.top;
    m_cursorArea.right = m.right;
    m_cursorArea.bottom = m.bottom;
    m_cursorArea.dpi = static_cast<int32_t>(m.dpiX);
}

void QVDesktopCapture::translateCursorPos(CursorPos& pos)
{
    std::lock_guard<std::mutex> guard(m_cursorAreaLock);
    pos.x -= m_cursorArea.left;
    pos.y -= m_cursorArea.top;
    if (m_scaleTo96Dpi && m_cursorArea.dpi != 0 && m_cursorArea.dpi != 96) {
        pos.x = pos.x * 96 / m_cursorArea.dpi;
        pos.y = pos.y * 96 / m_cursorArea.dpi;
    }
}

} // namespace QVCapture
