#pragma once
// Tallik::Widgets::KitTextEdit: the multi-line text field of the kit: draws its hint itself as
// KitLineEdit does (hint colour, the base font 400 weight steps lighter), at the first line and
// aligned as the text.
#include <QFont>
#include <QPlainTextEdit>

#include <optional>

namespace Tallik::Widgets {

class KitTextEdit : public QPlainTextEdit {
public:
    explicit KitTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    void setHint(const QString& hint, const QColor& color);
    // The hint's font before its weight is lowered, whatever the text's font.
    void setHintBase(const QFont& base);
    const QString& hint() const { return m_hint; }
    QFont hintFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
    QColor m_hintColor;
    std::optional<QFont> m_hintBase;
};

} // namespace Tallik::Widgets
