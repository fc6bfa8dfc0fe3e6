#pragma once
// TKD::Utf8Text: the UTF-8 form in which UI text reaches the native core (scratch strings, log
// lines). A surrogate half without its partner becomes U+FFFD, not the '?' that QString::toUtf8
// writes.
#include <QByteArray>
#include <QString>

namespace TKD::Utf8Text {

QByteArray encode(const QString& text);

} // namespace TKD::Utf8Text
