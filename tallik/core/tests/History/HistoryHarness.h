#pragma once
// A history list without a toolkit: a model over a FakeChain, the real scroll controller over a
// fake position, the layout run whenever the model asks for an update or the position jumped,
// and a manual clock. settle() runs turns and timers until nothing is pending.
#include "FakeChain.h"

#include "TKD/ManualScheduler.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/MessageListLayout.h"
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace HistoryTest {

class FakePosition : public ScrollPositionPort {
public:
    explicit FakePosition(ChatHistoryScrollController& c) : m_controller(c) {}
    double pixels() const override { return px; }
    void setPixelsSilently(double p) override { px = p; }
    void jumpTo(double p) override
    {
        animating = false; // a jump ends the running animation
        px = p;
        moved = true;
        m_controller.notifyListeners();
    }
    void animateTo(double p, int ms) override
    {
        animations.push_back({p, ms});
        if (stallAnimations)
            animating = true;
        else
            jumpTo(p);
    }
    bool hasViewportDimension() const override { return dims; }
    bool isAnimating() const override { return animating; }
    // With stallAnimations an animation waits for its first frame until finishAnimation.
    void finishAnimation()
    {
        if (animating) jumpTo(animations.back().first);
    }

    double px = 0;
    bool dims = true;
    bool moved = false;
    bool stallAnimations = false;
    bool animating = false;
    std::vector<std::pair<double, int>> animations;

private:
    ChatHistoryScrollController& m_controller;
};

class Harness {
public:
    explicit Harness(int messages = 0) : chain(messages) {}

    MsgHistoryModel::Deps deps()
    {
        return MsgHistoryModel::Deps{chain,
                                     &controller,
                                     [this] {
                                         updateRequested = true;
                                         ++updates;
                                     },
                                     clock,
                                     [](MsgHandle h) { return std::make_shared<FakeItem>(h); },
                                     log};
    }
    void attach(MsgHistoryModel& m)
    {
        model = &m;
        layout.updateModel(&m);
        updateRequested = true; // the first build lays out
        controller.attach(&position);
    }

    double heightFor(int index, double /*width*/)
    {
        ++heightCalls;
        heightIndexes.push_back(index);
        return heightOfId(idOf(model->items()[index]->handle())) * heightScale;
    }

    MessageListLayout::Geometry layoutOnce()
    {
        updateRequested = false;
        position.moved = false;
        ++layouts;
        geometry = layout.performLayout(MessageListLayout::Constraints::forViewport(position.px, H, W),
                                        [this](int i, double w) { return heightFor(i, w); });
        return geometry;
    }

    // Runs turns, layouts and timers until nothing is pending.
    void settle(int maxSteps = 5000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            clock.advance(0);
            if (updateRequested || position.moved)
                layoutOnce();
            else if (clock.active() > 0)
                clock.advance(10);
            else
                return;
        }
        ADD_FAILURE() << "the history did not settle";
    }

    // A scroll by dy px (positive: toward older messages), clamped to the extent, laid out.
    void scrollBy(double dy)
    {
        const double maxOffset = std::max(0.0, geometry.scrollExtent - H);
        position.px = std::clamp(position.px + dy, 0.0, std::max(maxOffset, position.px));
        controller.notifyListeners();
        layoutOnce();
    }

    // The painted top of the message's row, when it is laid out.
    std::optional<double> yOf(MsgHandle h) const
    {
        for (const auto& ch : layout.children())
            if (model->items()[ch.index]->handle() == h) return H - (ch.layoutOffset - position.px) - ch.height;
        return std::nullopt;
    }
    // Outside message mode with the window measured, offset 0 is the window's first item's bottom:
    // every child lies at the summed heights of the window items below it. The index of the first
    // child that does not, or -1.
    int misplacedChild() const
    {
        if (model->messageMode() || !model->bottomFixed()) return -1;
        for (const auto& ch : layout.children()) {
            double sum = 0;
            for (int i = model->firstMsgIdx(); i < ch.index; ++i) sum += model->items()[i]->measuredHeight;
            if (std::abs(sum - ch.layoutOffset) > 1e-6) return ch.index;
        }
        return -1;
    }
    // The message of the lowest row whose top is at or above the viewport's bottom.
    MsgHandle firstShown() const
    {
        for (const auto& ch : layout.children())
            if (ch.layoutOffset + ch.height >= position.px) return model->items()[ch.index]->handle();
        return nullptr;
    }

    FakeChain chain;
    TKD::ManualScheduler clock;
    std::vector<std::string> panics, debugs;
    HistoryLog log{[this](const std::string& t) { panics.push_back(t); },
                   [this](const std::string& t) { debugs.push_back(t); }};
    ChatHistoryScrollController controller{log};
    FakePosition position{controller};
    MessageListLayout layout;
    MessageListLayout::Geometry geometry;
    MsgHistoryModel* model = nullptr;
    bool updateRequested = false;
    int updates = 0, layouts = 0, heightCalls = 0;
    std::vector<int> heightIndexes;
    double heightScale = 1;
    double H = 600, W = 400;
};

inline bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

} // namespace HistoryTest
