#pragma once
// Tallik::CallFlow::TimeTextInputFormatter: the input rule of a working-hours time field: an edit
// keeps the last four of its digits as "HH:MM" (a digit typed at the end pushes the others left,
// deleting the last character clears the rightmost digit that is not zero); an edit that leaves
// no digits, or anything but digits and ":", is refused. The cursor then stands at kCursor.
#include <QString>

namespace Tallik::CallFlow {

class TimeTextInputFormatter {
public:
    static constexpr const char* kPattern = "^[0-9]+$";
    static constexpr int kCursor = 5;

    // The field's text after the edit from oldValue to newValue; oldValue when refused.
    static QString formatEditUpdate(const QString& oldValue, const QString& newValue);
};

} // namespace Tallik::CallFlow
