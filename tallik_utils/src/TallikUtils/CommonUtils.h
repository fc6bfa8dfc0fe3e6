#pragma once

#include <QString>

#include <cstdint>

namespace TallikUtils {

class CommonUtils {
public:
    // "<value> <unit>" in steps of 1,024: B, KB and MB rounded up, GB and TB with one decimal.
    static QString formatSize(int64_t bytes);
    // The last component of a path ("" for an empty path).
    static QString getNameForFilePath(const QString& path);
    // The text after the last "." of the last component; "" when there is none.
    static QString getExtensionForFilePath(const QString& path);
    // Folder and file joined by "/"; "" when either is empty.
    static QString mergePathAndFile(const QString& folder, const QString& file);
    // Something is left once blanks, ".", "+", "(", ")" and digits are removed.
    static bool isValidName(const QString& text);
    // Contains an e-mail address anywhere in it.
    static bool isValidEmail(const QString& text);
};

} // namespace TallikUtils
