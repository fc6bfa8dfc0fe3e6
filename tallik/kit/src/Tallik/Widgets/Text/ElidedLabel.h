#pragma once
// Tallik::Widgets::ElidedLabel: a one-line plain-text label that takes the width its layout gives
// it (asking for the whole text's width, shrinking to none) and ends a text too wide for that width with an ellipsis; fullText keeps the whole text.
#include <QLabel>

namespace Tallik::Widgets {

class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, const QFont& font, QColor color, QWidget* parent = nullptr);

    const QString& fullText() const { return m_full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
};

} // namespace Tallik::Widgets
