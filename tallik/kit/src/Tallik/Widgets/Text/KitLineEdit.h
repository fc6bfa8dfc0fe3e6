#pragma once
// Tallik::Widgets::KitLineEdit: the one-line text field of the kit: draws its hint itself, in the
// hint colour and a weight 400 steps below its base font's (the text's unless one is set; at
// least the thinnest).
#include <QFont>
#include <QLineEdit>

#include <optional>

namespace Tallik::Widgets {

class KitLineEdit : public QLineEdit {
public:
    explicit KitLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    void setHint(const QString& hint, const QColor& color);
    // The hint's font before its weight is lowered, whatever the text's font.
    void setHintBase(const QFont& base);
    const QString& hint() const { return m_hint; }
    QFont hintFont() const;
    // base 400 weight steps lighter, at least the thinnest weight.
    static QFont thinned(QFont base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
    QColor m_hintColor;
    std::optional<QFont> m_hintBase;
};

} // namespace Tallik::Widgets
