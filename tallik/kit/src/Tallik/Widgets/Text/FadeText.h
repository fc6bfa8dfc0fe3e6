#pragma once
// Tallik::Widgets::FadeText: one line of plain text that never wraps and fades out at the end
// where it is longer than its place; paint() serves lists that draw into their own painter.
#include "Tallik/Widgets/Text/TextLook.h"

#include <QPainter>
#include <QWidget>

namespace Tallik::Widgets {

class FadeText : public QWidget {
public:
    // Width of the fade at the end of an overflowing line.
    static constexpr int kFadeWidth = 24;

    FadeText(const QString& text, const TextLook& look, QWidget* parent = nullptr);

    static void paint(QPainter& p, const QRectF& rect, const QString& text, const TextLook& look);
    // Whether text is wider than width in look.
    static bool overflows(const QString& text, const TextLook& look, double width);

    const QString& text() const { return m_text; }
    const TextLook& look() const { return m_look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    TextLook m_look;
};

} // namespace Tallik::Widgets
