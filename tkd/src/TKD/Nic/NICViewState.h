#pragma once
// TKD::Nic::NICViewState: the state of one NICView: attached to the shared model of its address
// while shown, its own handle of the decoded picture, the placeholder while there is none, and the
// fade-in when the picture arrives late. Owned by its view. Thread: its UI thread only.
#include "TKD/Nic/NICFade.h"
#include "TKD/Nic/NICImageClient.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QPainter;

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class NICImage;
class NICView;

class NICViewState : public NICImageClient {
public:
    static constexpr int kFadeMs = 320;
    // A picture that arrives within this time of the placeholder shows without a fade.
    static constexpr uint64_t kNoFadeMs = 50;

    NICViewState(UiContext& ctx, NICView& view) : m_ctx(ctx), m_view(view) {}
    ~NICViewState() override;

    void attach();
    void detach();
    bool isAttached() const { return m_nicImage != nullptr; }
    // Paints the view's content (the drawing step).
    void draw(QPainter& painter);

    const std::shared_ptr<NICImage>& nicImage() const { return m_nicImage; }
    bool isPlaceholderShown() const { return m_placeholder; }
    uint64_t placeholderTime() const { return m_placeholderTime; }
    const QImage& ownImage() const { return m_ownImage; }
    bool isFading() const { return m_fade != nullptr; }
    // The fade's opacity, 1.0 without a fade.
    double opacity() const;

    double clientWidth() const override;
    double clientHeight() const override;
    void _update() override;
    void _failed() override;

private:
    UiContext& m_ctx;
    NICView& m_view;
    std::shared_ptr<NICImage> m_nicImage;
    bool m_placeholder = false;
    uint64_t m_placeholderTime = 0;
    QImage m_ownImage;
    std::unique_ptr<NICFade> m_fade;
};

} // namespace TKD::Nic
