#pragma once
// Tallik::Calls::AnswerButton: one answer button of the incoming-call screen: a round button
// (80 px, 36 px icon) with a shadow, or a double button (two 60 px round buttons, 27 px icons, the
// second over the first's lower right, in 90 x 83), with its text under it. A click anywhere on it,
// the text included, runs its action. GUI thread only.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class AnswerButton : public QWidget {
public:
    struct Disc {
        QRgb fill;
        QString icon;
        QRgb iconColor;
    };

    AnswerButton(TKD::UiContext& ctx, const QString& text, std::function<void()> onTap, Disc first,
                 std::optional<Disc> second = std::nullopt, QWidget* parent = nullptr);

    bool isDouble() const { return m_second.has_value(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintDisc(QPainter& p, QRectF r, const Disc& d, double icon);

    TKD::UiContext& m_ctx;
    std::function<void()> m_onTap;
    Disc m_first;
    std::optional<Disc> m_second;
    QSize m_area;
    bool m_pressed = false;
};

} // namespace Tallik::Calls
