#pragma once
// Tallik::Chat::Elements::ProgressRing: the kit's circular progress as an element: an arc of
// the value's fraction that keeps turning, or without a value the indeterminate arc (a spinner),
// drawn by CircularProgressPainter with the stroke inside the diameter. Animates while it lies
// in the host's cache area. Its turn may live in a Key that its owner keeps across rebuilds, so a
// ring made again goes on from where the last one stood.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Elements/FrameTicker.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>

namespace Tallik::Chat::Elements {

class ProgressRing : public Element {
public:
    // The ring's own state: the time its controller has run.
    struct Key {
        uint64_t ms = 0;
    };

    ProgressRing(TKD::UiContext& ctx, double diameter, double stroke, QColor color,
                 std::optional<double> value = std::nullopt, QColor background = Qt::transparent,
                 std::shared_ptr<Key> key = nullptr);
    ~ProgressRing() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    // The shown fraction (0..1, clamped); none turns the ring into a spinner.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_value; }
    const FrameTicker& ticker() const { return m_ticker; }
    const std::shared_ptr<Key>& key() const { return m_key; }
    // The frame painted now (before the stroke inset).
    virtual Widgets::CircularProgressPainter painter() const;

protected:
    // Whether the ring turns; a ring that does not stands still where it is.
    virtual bool animates() const { return true; }
    double diameter() const { return m_diameter; }
    // The controller's time now (the key's when the ring took it over, and its own since); written
    // back into the key.
    uint64_t elapsedMs() const;
    const QColor& color() const { return m_color; }

private:
    double m_diameter;
    double m_stroke;
    QColor m_color;
    QColor m_background;
    std::optional<double> m_value;
    mutable FrameTicker m_ticker;
    std::shared_ptr<Key> m_key;
    uint64_t m_baseMs;
};

} // namespace Tallik::Chat::Elements
