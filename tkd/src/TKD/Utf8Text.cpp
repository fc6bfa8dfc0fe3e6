#include "TKD/Utf8Text.h"

namespace TKD::Utf8Text {

namespace {

// Index of the first surrogate half without its partner, or -1.
qsizetype firstUnpaired(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

QByteArray encode(const QString& text)
{
    qsizetype i = firstUnpaired(text);
    if (i < 0) return text.toUtf8();
    QString mended = text;
    while (i < mended.size()) {
        const QChar c = mended[i];
        if (c.isHighSurrogate() && i + 1 < mended.size() && mended[i + 1].isLowSurrogate())
            i += 2;
        else if (c.isSurrogate())
            mended[i++] = QChar(QChar::ReplacementCharacter);
        else
            ++i;
    }
    return mended.toUtf8();
}

} // namespace TKD::Utf8Text
