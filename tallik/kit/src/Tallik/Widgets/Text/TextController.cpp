#include "Tallik/Widgets/Text/TextController.h"

#include <QTextCursor>

namespace Tallik::Utils {

void TextController::bind(QLineEdit* field)
{
    const bool takeFocus = m_field && m_field->hasFocus();
    const int cursor = m_cursor;
    field->setText(m_text);
    std::weak_ptr<TextController> weak = weak_from_this();
    QObject::connect(field, &QLineEdit::textEdited, field, [weak](const QString& t) {
        if (auto self = weak.lock()) self->m_text = t;
    });
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [weak](int, int now) {
        if (auto self = weak.lock()) self->m_cursor = now;
    });
    if (takeFocus) {
        field->setFocus();
        if (cursor >= 0) field->setCursorPosition(cursor);
    }
    m_field = field;
}

void TextController::bind(QPlainTextEdit* field, int maxLength)
{
    const bool takeFocus = m_field && m_field->hasFocus();
    field->setPlainText(m_text);
    std::weak_ptr<TextController> weak = weak_from_this();
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [weak, field, maxLength] {
        QString text = field->toPlainText();
        if (text.size() > maxLength) {
            text.truncate(maxLength);
            field->setPlainText(text);
            field->moveCursor(QTextCursor::End);
            return; // setPlainText comes back here
        }
        if (auto self = weak.lock()) self->m_text = text;
    });
    if (takeFocus) {
        field->setFocus();
        field->moveCursor(QTextCursor::End);
    }
    m_field = field;
}

} // namespace Tallik::Utils
