#include "TKD/Rest/TkdRESTName.h"

namespace TKD::Rest {

TkdRESTName TkdRESTName::split(const QString& fullName)
{
    const QString text = fullName.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isSpace()) return {text.left(i).trimmed(), text.mid(i + 1).trimmed()};
    return {text, QString()};
}

} // namespace TKD::Rest
