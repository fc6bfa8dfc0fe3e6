#pragma once
// Tallik::Widgets::KitLineEdit: the one-line text field of the kit: draws its hint itself, in the
// hint colour and a weight 400 steps below the text's (at least the thinnest).
#include <QLineEdit>

namespace Tallik::Widgets {

class KitLineEdit : public QLineEdit {
public:
    explicit KitLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    void setHint(const QString& hint, const QColor& color);
    const QString& hint() const { return m_hint; }
    QFont hintFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
    QColor m_hintColor;
};

} // namespace Tallik::Widgets
