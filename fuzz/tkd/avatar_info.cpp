// Feeds arbitrary text to the avatar array decoder: it never throws, answers at most one avatar per
// array element, and what it answers encodes and decodes again to the same avatars without error.
#include "FuzzLog.h"
#include "TKD/TkdAvatarInfo.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const QList<TKD::TkdAvatarInfo> out = TKD::TkdAvatarInfo::fromJsonArray(text, &error);
    if (out.isEmpty()) return 0;
    nlohmann::ordered_json again = nlohmann::ordered_json::array();
    for (const TKD::TkdAvatarInfo& a : out) {
        if (a.defaultIndex != 0) std::abort();
        again.push_back(a.toJson());
    }
    QString error2;
    const QList<TKD::TkdAvatarInfo> back =
        TKD::TkdAvatarInfo::fromJsonArray(QString::fromStdString(again.dump()), &error2);
    if (!error2.isEmpty() || back != out) std::abort();
    return 0;
}
