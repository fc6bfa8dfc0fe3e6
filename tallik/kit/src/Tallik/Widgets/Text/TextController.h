#pragma once
// Tallik::Widgets::TextController: the text of an editor field that outlives the field's widgets:
// a rebuilt page binds a new field to it, which shows the text and, when the old field had the
// focus, takes the focus and the cursor over. Made with std::make_shared.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <memory>

namespace Tallik::Widgets {

class TextController : public std::enable_shared_from_this<TextController> {
public:
    explicit TextController(QString text = {}) : m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // Called from the bound field's own edit, before a host that hides the old widgets first
    // rebuilds: the next bound field takes the focus when this one has it now.
    void keepFocus() { m_takeFocus = m_field && m_field->hasFocus(); }

    // Shows the text in field, keeps it in step with what is typed; a multi-line field is held
    // to maxLength characters.
    void bind(QLineEdit* field);
    void bind(QPlainTextEdit* field, int maxLength);

private:
    QString m_text;
    QPointer<QWidget> m_field;
    int m_cursor = -1;
    bool m_takeFocus = false;
};

} // namespace Tallik::Widgets
