#pragma once
// Tallik::Pnv::FittedText: one line of plain text that never wraps, scaled down (never up) to the
// width it gets, aligned to its end.
#include "Tallik/Widgets/Text/TextLook.h"

#include <QWidget>

namespace Tallik::Pnv {

class FittedText : public QWidget {
public:
    FittedText(const QString& text, const Widgets::TextLook& look, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The scale the text is drawn at, at most 1.
    qreal scale() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    Widgets::TextLook m_look;
};

} // namespace Tallik::Pnv
