#pragma once
// Tallik::Chat::Elements::GrowingProgressRing: the kit's GrowingCircularProgressIndicator as an
// element: an arc of 5 % + 95 % of the value (stroke size / 16) that keeps turning until the value
// is 1, where it stands still as a full ring. Its turn lives in a Key that its owner keeps across
// rebuilds, so a ring made again for the same progress goes on from where the last one stood.
#include "Tallik/Chat/Elements/ProgressRing.h"

#include <cstdint>
#include <memory>

namespace Tallik::Chat::Elements {

class GrowingProgressRing : public ProgressRing {
public:
    // The ring's own state: the time its controller has run.
    struct Key {
        uint64_t ms = 0;
    };

    GrowingProgressRing(TKD::UiContext& ctx, double size, std::optional<double> value, QColor color,
                        std::shared_ptr<Key> key = nullptr);
    ~GrowingProgressRing() override;

    Widgets::CircularProgressPainter painter() const override;
    const std::shared_ptr<Key>& key() const { return m_key; }

protected:
    bool animates() const override { return value() != 1.0; }

private:
    // The controller's time now; written back into the key.
    uint64_t elapsed() const;

    std::shared_ptr<Key> m_key;
    // The key's time when this ring took it over.
    uint64_t m_baseMs;
};

} // namespace Tallik::Chat::Elements
