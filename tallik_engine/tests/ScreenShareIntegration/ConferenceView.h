#pragma once
// The screen-share runs' conference view of the viewing side, and how near a seen colour is.
#include "TKE/UI/VideoViewer.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace ShareTest {

// B's conference view: takes each lent screen image as the UI's raster thread would (a copy,
// then drawn), and counts them.
struct ConferenceView : TKE::UI::VideoViewer {
    ConferenceView()
    {
        shareWait = [this](std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                           const std::function<bool()>& pred) {
            TKE::UI::SharedImage& shared = *screenShareTexture()->sharedImage;
            {
                std::lock_guard<std::mutex> lock(m_seenLock);
                m_width = shared.width;
                m_height = shared.height;
                m_pixels.resize(size_t(shared.width) * shared.height * 4);
                for (uint32_t y = 0; y < shared.height; ++y)
                    std::memcpy(&m_pixels[size_t(y) * shared.width * 4], shared.data + size_t(y) * shared.stride,
                                size_t(shared.width) * 4);
                ++m_images;
            }
            shared.drawn = true;
            return pred();
        };
    }
    TKE::UI::Texture::Ptr createTexture() override { return TKE::UI::Texture::Ptr::adopt(new TKE::UI::Texture()); }

    int images()
    {
        std::lock_guard<std::mutex> lock(m_seenLock);
        return m_images;
    }
    // Red, green and blue of the last image at (x, y); all -1 outside it.
    std::array<int, 3> rgb(uint32_t x, uint32_t y)
    {
        std::lock_guard<std::mutex> lock(m_seenLock);
        if (x >= m_width || y >= m_height) return {-1, -1, -1};
        const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    std::pair<uint32_t, uint32_t> size()
    {
        std::lock_guard<std::mutex> lock(m_seenLock);
        return {m_width, m_height};
    }
    TKE::UI::CursorShape::Ptr shape()
    {
        m_shareLock.lock();
        auto s = m_share.cursorShape;
        m_shareLock.unlock();
        return s;
    }

private:
    std::mutex m_seenLock;
    std::vector<uint8_t> m_pixels;
    uint32_t m_width = 0, m_height = 0;
    int m_images = 0;
};

// The colour is what the screen shows, within the five bits a channel the stream keeps.
inline bool near(const std::array<int, 3>& seen, int r, int g, int b)
{
    return std::abs(seen[0] - r) <= 8 && std::abs(seen[1] - g) <= 8 && std::abs(seen[2] - b) <= 8;
}

} // namespace ShareTest
