#pragma once
// Tallik::Widgets::OutlinedAddButton: a flat area with rounded corners (radius 8) and a thin pale
// border around a centred row of the add icon (16 × 16) and a one-line text, both in the accent
// colour; the text fades out at its end when the row does not fit. A left click on it runs the
// tap action with the button itself (the element a menu opens at). Its height is fixed.
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class OutlinedAddButton : public QWidget {
public:
    static constexpr int kIcon = 16;
    static constexpr int kGap = 8;
    static constexpr int kRadius = 8;

    OutlinedAddButton(TKD::UiContext& ctx, QString text, int height, std::function<void(QWidget*)> onTap,
                      QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    QString m_text;
    std::function<void(QWidget*)> m_onTap;
};

} // namespace Tallik::Widgets
