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
    // The corner radius of a tag whose text line is lineHeight high: half the tag's height.
    static constexpr int pillRadius(int lineHeight) { return (lineHeight + 2 * kPadding) / 2; }
    static constexpr int kPadding = 2;
};

} // namespace Tallik::Widgets
