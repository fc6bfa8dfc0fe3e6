#pragma once
// Tallik::Chat::Messages::PaintElement: a leaf of a fixed size drawn by a function (icons, the
// emoji pictures, avatars, rules, the wait indicator); a rule stretches to the width it gets.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

class PaintElement : public Elements::Element {
public:
    using Painter = std::function<void(QPainter&, const QSizeF&)>;
    PaintElement(QSizeF size, Painter painter = nullptr, bool stretch = false);

    // The asset picture "assets/img/<name>" at size, tinted when asked.
    static std::unique_ptr<PaintElement> icon(TKD::UiContext& ctx, QString name, QSizeF size,
                                              std::optional<QColor> tint = std::nullopt);
    // Free room.
    static std::unique_ptr<PaintElement> space(double w, double h) { return std::make_unique<PaintElement>(QSizeF(w, h)); }
    // A horizontal 1 px rule at y within a box of height h that takes the whole width.
    static std::unique_ptr<PaintElement> rule(double h, double y, QColor color);

    const QString& assetName() const { return m_asset; }

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

private:
    QSizeF m_natural;
    Painter m_painter;
    bool m_stretch;
    QString m_asset;
};

} // namespace Tallik::Chat::Messages
