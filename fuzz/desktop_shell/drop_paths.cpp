// Arbitrary "text/uri-list" data of a drop through the drop target's path reader: it must never
// crash or read out of bounds, and what it gives back are non-empty absolute paths of local files,
// never a folder.
#include "FuzzLog.h"
#include "DropTarget.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const std::string& path : DropTarget::readPaths(&mime)) {
        if (path.empty() || path[0] != '/') std::abort();
        std::error_code ec;
        if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::directory) std::abort();
    }
    return 0;
}
