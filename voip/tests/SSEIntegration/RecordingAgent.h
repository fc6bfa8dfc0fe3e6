#pragma once
// A screen-share agent for tests that records what it is told, under a lock: stream starts and
// stops, the last picture (copied, R, G, B, A), cursors, properties and painters.
#include "SSE/ScreenSharingEngine.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace SSETest {

class RecordingAgent : public qv::ScreenSharingEngine::Agent {
public:
    struct Seen {
        int32_t started = 0, stopped = 0, images = 0, painters = 0, whiteBoardChanges = 0;
        uint32_t startedFor = 0;
        int32_t width = 0, height = 0;
        std::vector<uint8_t> pixels;
        std::vector<qv::ScreenSharingEngine::Cursor> cursors;
        uint32_t propertyId = 0;
        std::vector<uint8_t> property;
    };

    Seen seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    // True when the last picture is src (B, G, R, A) reduced to five bits a channel.
    bool shows(const std::vector<uint8_t>& src, int32_t w, int32_t h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_seen.width != w || m_seen.height != h) return false;
        for (size_t i = 0; i < src.size(); i += 4)
            if (m_seen.pixels[i] != (src[i + 2] & 0xF8) || m_seen.pixels[i + 1] != (src[i + 1] & 0xF8) ||
                m_seen.pixels[i + 2] != (src[i] & 0xF8))
                return false;
        return true;
    }

    void onQVStreamStarted(uint32_t sessionId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.started;
        m_seen.startedFor = sessionId;
    }
    void onRemotePainterID(uint32_t) override {}
    void onQVStreamStopped(uint32_t) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.stopped;
    }
    void onQVDataAvailable(const uint8_t*, uint32_t, uint32_t) override {}
    void onQVPropertyChanged(uint32_t id, const uint8_t* data, uint32_t size) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.propertyId = id;
        m_seen.property.assign(data, data + size);
    }
    void onCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& cursors) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.cursors = cursors;
    }
    void onScreenImage(const Qorvane::Decoder::Image& img) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.images;
        m_seen.width = img.width;
        m_seen.height = img.height;
        m_seen.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
        for (int32_t y = 0; y < img.height; ++y)
            std::memcpy(&m_seen.pixels[static_cast<size_t>(y) * img.width * 4], img.pixels + y * img.stride,
                        4 * static_cast<size_t>(img.width));
    }
    void onPainterReady(const qv::ScreenSharingEngine::Painter&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.painters;
    }
    void onWhiteBoardImageChanged() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen.whiteBoardChanges;
    }
    // The last picture's pixel (R, G, B, A as one little-endian word); 0 outside it.
    uint32_t pixel(int32_t x, int32_t y)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (x < 0 || y < 0 || x >= m_seen.width || y >= m_seen.height) return 0;
        uint32_t v;
        std::memcpy(&v, &m_seen.pixels[(static_cast<size_t>(y) * m_seen.width + x) * 4], 4);
        return v;
    }

private:
    std::mutex m_mutex;
    Seen m_seen;
};

} // namespace SSETest
