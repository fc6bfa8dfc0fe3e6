/*
 * Stateless text helpers: size display, path splitting and joining, and loose checks of names and
 * e-mail addresses.
 */
#include "TallikUtils/CommonUtils.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace TallikUtils {

QString CommonUtils::formatSize(int64_t bytes)
{
    static constexpr std::array<const char*, 5> units{"B", "KB", "MB", "GB", "TB"};
    int i = 0;
    double limit = 1024.0;
    // Exactly 1,024 moves on to the next unit, and TB is the last one. 1,536 bytes stop at KB as
    // 1.5 and show as "2 KB"; 1,048,575 bytes are still below the MB limit and round up to "1024
    // KB".
    while (i < 4 && !(static_cast<double>(bytes) < limit)) {
        ++i;
        limit *= 1024.0;
    }
    const double value = static_cast<double>(bytes) / std::pow(1024.0, i);
    const QString text =
        i < 3 ? QString::number(static_cast<int64_t>(std::ceil(value))) : QString::number(value, 'f', 1);
    return text + QLatin1Char(' ') + QLatin1String(units[i]);
}

QString CommonUtils::getNameForFilePath(const QString& path)
{
    QStringView p(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    // Trailing slashes are gone by now, so "a/b/" yields "b", while a path of slashes alone yields
    // "/".
    if (p == u"/") return path.left(1);
    return p.mid(p.lastIndexOf(u'/') + 1).toString();
}

QString CommonUtils::getExtensionForFilePath(const QString& path)
{
    // Cutting to the last component first keeps a dot in a folder name from counting: "a.b/c" has
    // no extension, ".rc" has "rc".
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString();
}

QString CommonUtils::mergePathAndFile(const QString& folder, const QString& file)
{
    if (folder.isEmpty() || file.isEmpty()) return {};
    return folder.endsWith(u'/') ? folder + file : folder + u'/' + file;
}

bool CommonUtils::isValidName(const QString& text)
{
    for (QChar c : text) {
        // One other character is enough: "+1 (555)" is refused, "R2" passes, and empty text is
        // refused.
        if (c != u' ' && c != u'.' && c != u'+' && c != u'(' && c != u')' && !c.isDigit()) return true;
    }
    return false;
}

bool CommonUtils::isValidEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "[a-zA-Z0-9\\+\\.\\_\\%\\-\\+]{1,256}\\@[a-zA-Z0-9][a-zA-Z0-9\\-]{0,64}(\\.[a-zA-Z0-9][a-zA-Z0-9\\-]{0,25})+"));
    // The pattern has no anchors, so text around the address is accepted, but the domain needs a
    // dot: "a@b" fails.
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

} // namespace TallikUtils
