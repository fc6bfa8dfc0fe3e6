#pragma once
// Tallik::Widgets::Tag: the small status pill of notification entries and meeting attendee
// rows: "ACCEPTED" in green, "DECLINED" and "CANCELED" in red, or any text.
#include <QColor>
#include <QString>

class QWidget;

namespace Tallik::Widgets {

class Tag {
public:
    static QWidget* build(QColor background, QColor text, const QString& label);
    static QWidget* accepted();
    static QWidget* declined();
    static QWidget* canceled();
};

} // namespace Tallik::Widgets
