#pragma once
// Tallik::VisualIvr::IvrFitText: one line of text that shrinks its font until it fits its width.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace Tallik::VisualIvr {

class IvrFitText : public QWidget {
public:
    IvrFitText(QString text, QFont font, QColor color, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
               QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The font's pixel size as drawn at the current width.
    int fittedPixelSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_align;
};

} // namespace Tallik::VisualIvr
