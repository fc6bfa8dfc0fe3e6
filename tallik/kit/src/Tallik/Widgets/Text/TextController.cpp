#include "Tallik/Widgets/Text/TextController.h"

#include "Tallik/Widgets/Layout/FocusOnShow.h"
#include "Tallik/Widgets/Text/FieldFilter.h"

#include <QTextCursor>

#include <functional>
#include <utility>

namespace Tallik::Widgets {

void TextController::bind(QLineEdit* field)
{
    const bool takeFocus = std::exchange(m_takeFocus, false) || (m_field && m_field->hasFocus());
    // Bound again from the old field's own edit: its cursor has moved, the signal has not come yet.
    const auto* before = qobject_cast<QLineEdit*>(m_field.data());
    const int cursor = before ? before->cursorPosition() : m_cursor;
    field->setText(m_text);
    std::weak_ptr<TextController> weak = weak_from_this();
    QObject::connect(field, &QLineEdit::textEdited, field, [weak](const QString& t) {
        if (auto self = weak.lock()) self->m_text = t;
    });
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [weak](int, int now) {
        if (auto self = weak.lock()) self->m_cursor = now;
    });
    if (takeFocus) {
        auto take = [field, cursor] {
            field->setFocus();
            if (cursor >= 0) field->setCursorPosition(cursor);
        };
        // A field made while its page is not yet shown takes the keys once it shows; the old
        // field has given them up by then (its page was hidden).
        FocusOnShow::take(field, take);
    }
    m_field = field;
}

void TextController::bind(QPlainTextEdit* field, int maxLength)
{
    const bool takeFocus = m_field && m_field->hasFocus();
    field->setPlainText(m_text);
    std::weak_ptr<TextController> weak = weak_from_this();
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [weak, field, maxLength] {
        // At most maxLength characters as a reader counts them (an emoji is one).
        if (FieldFilter::apply(*field, maxLength, false)) return; // setPlainText comes back here
        if (auto self = weak.lock()) self->m_text = field->toPlainText();
    });
    if (takeFocus) {
        field->setFocus();
        field->moveCursor(QTextCursor::End);
    }
    m_field = field;
}

} // namespace Tallik::Widgets
