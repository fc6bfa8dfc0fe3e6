#pragma once
// Tallik::Chat::Messages::TextElement: a text of a history row in one font and colour, wrapped to
// the width it is given (or one line that fades out at the end), laid out by QTextLayout, LTR.
// It carries the chat text key (message ts and part code) that the selection addresses it by.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>
#include <QFont>
#include <QTextLayout>

#include <cstdint>
#include <memory>

namespace Tallik::Chat::Messages {

class TextElement : public Elements::Element {
public:
    TextElement(QString text, QFont font, QColor color);

    TextElement& oneLine(bool fade = true) { m_oneLine = true; m_fade = fade; return *this; }
    TextElement& key(uint64_t ts, uint64_t part) { m_ts = ts; m_part = part; return *this; }
    // The colour the fade runs into (the ground under the text).
    TextElement& fadeTo(QColor ground) { m_fadeTo = ground; return *this; }
    TextElement& centred() { m_centred = true; return *this; }

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }
    QColor color() const { return m_color; }
    uint64_t keyTs() const { return m_ts; }
    uint64_t keyPart() const { return m_part; }
    // Laid-out lines (after layout).
    int lineCount() const { return m_layout ? m_layout->lineCount() : 0; }
    // The text's first baseline from the element's top.
    double baseline() const;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    bool m_oneLine = false, m_fade = false, m_centred = false, m_clipped = false;
    QColor m_fadeTo = Qt::white;
    uint64_t m_ts = 0, m_part = 0;
    std::unique_ptr<QTextLayout> m_layout;
    double m_width = -1;
};

} // namespace Tallik::Chat::Messages
