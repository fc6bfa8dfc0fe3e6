#pragma once
// Tallik::Style::IconView: a control of a fixed size that shows one picture of the assets,
// stretched to its size (or, fitted, scaled to fit inside it with its proportions kept and
// centred), in its own colours or tinted. It draws the window's cached pixmap at the screen's
// pixel ratio.
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Style {

class IconView : public QWidget {
public:
    IconView(TKD::UiContext& ctx, QString name, QSize size, std::optional<QColor> tint, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    const std::optional<QColor>& tint() const { return m_tint; }
    void setFitted(bool fitted);
    bool fitted() const { return m_fitted; }
    // Where the picture is drawn: the whole control, or the fitted rectangle.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    QString m_name;
    std::optional<QColor> m_tint;
    bool m_fitted = false;
};

} // namespace Tallik::Style
