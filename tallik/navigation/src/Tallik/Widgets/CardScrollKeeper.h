#pragma once
// Tallik::Widgets::CardScrollKeeper: a page's scroll offset across the CardLayoutWidgets it builds.
// keep() hands the last offset to the next card's config and has only that card record its offset:
// an older card may still report while it goes. A new keeper starts at the top.
#include "Tallik/Widgets/CardLayoutWidget.h"

#include <cstdint>
#include <memory>

namespace Tallik::Widgets {

class CardScrollKeeper {
public:
    void keep(CardLayoutWidget::Config& config)
    {
        const uint64_t generation = ++m_state->generation;
        config.initialScrollOffset = m_state->offset;
        config.onScroll = [weak = std::weak_ptr<State>(m_state), generation](double offset) {
            if (auto state = weak.lock(); state && state->generation == generation) state->offset = offset;
        };
    }
    double offset() const { return m_state->offset; }

private:
    struct State {
        double offset = 0;
        uint64_t generation = 0; // cards built so far
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Tallik::Widgets
