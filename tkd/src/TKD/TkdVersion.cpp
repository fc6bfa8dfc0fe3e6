/*
 * Splits a version text at its dots and accepts it only when there are three parts and each parses
 * as a decimal int.
 */
#include "TKD/TkdVersion.h"

#include "TKD/TkdLog.h"

#include <QStringList>

namespace TKD {

TkdVersion TkdVersion::fromString(const QString& text, TkdLog* log)
{
    const QStringList parts = text.split('.');
    if (parts.size() == 3) {
        int values[3] = {0, 0, 0};
        bool good = true;
        // Stops at the first bad part: "1.x.y" logs "x", then the whole text below.
        for (int i = 0; i < 3 && good; ++i) {
            bool ok = false;
            values[i] = parts[i].toInt(&ok, 10);
            if (!ok) {
                good = false;
                if (log) log->error("Version parse error: not a number [" + parts[i] + "]");
            }
        }
        if (good) return TkdVersion{values[0], values[1], values[2]};
    }
    if (log) log->error("Fail parse version string [" + text + "]");
    return TkdVersion{};
}

} // namespace TKD
