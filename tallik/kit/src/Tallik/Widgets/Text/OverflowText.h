#pragma once
// Tallik::Widgets::OverflowText: a FadeText on a line of a fixed height with the text centred in
// it. An expanding one takes the room left in the row or the column whose box layout holds it
// (a column gives it the height, the line staying at the top).
#include "Tallik/Widgets/Text/FadeText.h"

namespace Tallik::Widgets {

class OverflowText : public FadeText {
public:
    OverflowText(const QString& text, const TextLook& look, int lineHeight, bool expanding, QWidget* parent = nullptr);

    int lineHeight() const { return m_lineHeight; }
    bool expanding() const { return m_expanding; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Sets the size policy for the direction of the box layout that holds this text.
    void followLayout();

    int m_lineHeight;
    bool m_expanding;
};

} // namespace Tallik::Widgets
