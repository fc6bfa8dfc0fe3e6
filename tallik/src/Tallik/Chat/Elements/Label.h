#pragma once
// Tallik::Chat::Elements::Label: a plain text in one font and colour, on one line elided with
// "…" when it does not fit, or wrapped at word boundaries. Texts that take part in selection and
// copying are ChatParagraphs instead.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>
#include <QFont>

namespace Tallik::Chat::Elements {

class Label : public Element {
public:
    Label(QString text, QFont font, QColor color, bool wrap = false);

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    void setText(QString text);
    const QString& text() const { return m_text; }
    // The text as drawn after the last layout (elided on one line).
    const QString& shown() const { return m_shown; }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    bool m_wrap;
    QString m_shown;
};

} // namespace Tallik::Chat::Elements
