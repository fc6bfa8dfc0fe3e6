#pragma once
// Tallik::Widgets::ButtonWidget: a rounded rectangle in accent (dimmed accent when dimmed) with its
// text in white; never disabled: a dimmed one still runs its tap.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class ButtonWidget : public QWidget {
public:
    ButtonWidget(const QString& text, bool dimmed, int width, int height, qreal radius, std::function<void()> onTap,
                 QWidget* parent = nullptr);
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_dimmed;
    qreal m_radius;
};

} // namespace Tallik::Widgets
