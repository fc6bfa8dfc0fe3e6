#include "Tallik/CallFlow/TimeTextInputFormatter.h"

#include <QRegularExpression>

namespace Tallik::CallFlow {

QString TimeTextInputFormatter::formatEditUpdate(const QString& oldValue, const QString& newValue)
{
    static const QRegularExpression digits(kPattern);
    QString text = newValue;
    text.remove(':');
    if (!digits.match(text).hasMatch()) return oldValue;
    if (text.size() > 4) text = text.right(4);
    if (text.size() < 4) {
        text = text.leftJustified(4, '0');
        if (oldValue.endsWith('0'))
            for (int i = 3; i >= 0; --i)
                if (text[i] != '0') {
                    text[i] = '0';
                    break;
                }
    }
    return text.left(2) + ':' + text.right(2);
}

} // namespace Tallik::CallFlow
