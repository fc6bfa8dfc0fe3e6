#pragma once
// A stand-in video engine for the video views' tests: render frames of known I420 content by
// source, lent out by lockFrame and counted back by releaseFrame.
#include "Media/Video/I420Buffer.h"
#include "TKE/UI/FrameLender.h"
#include "ViE/Frame.h"

#include <cstdint>
#include <map>
#include <memory>

namespace VideoTest {

// A picture whose three planes follow (x, y) so that a wrong stride or plane shows.
inline Media::Video::I420Buffer::Ptr pattern(int w, int h, uint8_t seed)
{
    auto p = Media::Video::I420Buffer::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->mutableY()[y * p->strideY() + x] = uint8_t(16 + (x * 3 + y * 5 + seed) % 220);
    for (int y = 0; y < p->chromaHeight(); ++y)
        for (int x = 0; x < p->chromaWidth(); ++x) {
            p->mutableU()[y * p->strideU() + x] = uint8_t(16 + (x * 7 + y + seed) % 224);
            p->mutableV()[y * p->strideV() + x] = uint8_t(16 + (x + y * 11 + seed * 3) % 224);
        }
    return p;
}

inline std::shared_ptr<qv::ViE::Frame> frameOf(Media::Video::I420Buffer::Ptr picture, uint32_t source)
{
    auto f = std::make_shared<qv::ViE::Frame>();
    f->setBuffer(std::move(picture), qv::ViE::PF_I420);
    f->setSourceType(source);
    return f;
}

inline std::shared_ptr<qv::ViE::Frame> bssFrame(uint32_t source)
{
    auto f = std::make_shared<qv::ViE::Frame>();
    f->setSourceType(source);
    f->setBss(true);
    return f;
}

class FakeFrames : public TKE::UI::FrameLender {
public:
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t source) override
    {
        ++locks;
        auto it = frames.find(source);
        return it == frames.end() ? nullptr : it->second;
    }
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>&) override { ++releases; }

    // What the engine reports: a marker frame per source; the pictures are lent by lockFrame.
    std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> report() const
    {
        std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> out;
        for (const auto& [source, f] : frames) {
            auto marker = std::make_shared<qv::ViE::Frame>();
            marker->setSourceType(source);
            out[source] = marker;
        }
        return out;
    }

    std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> frames;
    int locks = 0;
    int releases = 0;
};

} // namespace VideoTest
