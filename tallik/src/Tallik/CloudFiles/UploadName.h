#pragma once
// Tallik::CloudFiles::UploadName: the name a file is stored under in the cloud storage: its own
// base name when it consists only of ASCII letters, digits, spaces and "-_=+()*.", else a new UUID
// text followed by the name's extension (from its last ".", the dot included).
#include <QString>

#include <functional>

namespace Tallik::CloudFiles {

struct UploadName {
    static QString uploadFileName(const QString& path, const std::function<QString()>& newUuid);
};

} // namespace Tallik::CloudFiles
