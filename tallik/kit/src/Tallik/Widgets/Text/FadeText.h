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
    // As paint(), with the first headLength characters in headColor and the rest in look's colour.
    static void paint(QPainter& p, const QRectF& rect, const QString& text, const TextLook& look, int headLength,
                      QRgb headColor);
    // Whether text is wider than width in look.
    static bool overflows(const QString& text, const TextLook& look, double width);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const TextLook& look() const { return m_look; }
    // Draws the first length characters in color; the rest keeps look's colour.
    void setHead(int length, QRgb color);
    int headLength() const { return m_headLength; }
    QRgb headColor() const { return m_headColor; }
    // The line lineHeight times the pixel size high, the text placed in it as the look's font
    // shares extra height; 0 (the default) is the font's own height.
    void setLineHeight(double lineHeight);
    double lineHeight() const { return m_lineHeight; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    TextLook m_look;
    int m_headLength = 0;
    QRgb m_headColor = 0;
    double m_lineHeight = 0;
};

} // namespace Tallik::Widgets
