#pragma once
// Tallik::Chat::Elements::Icon: an asset picture ("assets/img/<name>.svg") of a fixed size,
// tinted or in its own colours, drawn through the window's AssetStore.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Elements {

class Icon : public Element {
public:
    Icon(TKD::UiContext& ctx, QString name, QSizeF size, std::optional<QColor> tint = std::nullopt);

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    void setTint(std::optional<QColor> tint);
    const QString& name() const { return m_name; }

private:
    TKD::UiContext& m_ctx;
    QString m_name;
    QSizeF m_fixed;
    std::optional<QColor> m_tint;
};

} // namespace Tallik::Chat::Elements
