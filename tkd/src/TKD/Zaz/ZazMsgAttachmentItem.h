#pragma once
// TKD::Zaz::ZazMsgAttachmentItem: one attached file, read from the native attachment or from a
// metadata file object, and the file-kind rules every screen uses (kind, icon, size text).
// A plain value; any thread.
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazMsgAttachmentType.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <map>

namespace TKD::Zaz {

class ZazMsgAttachmentItem {
public:
    ZazMsgAttachmentItem() = default;
    // From the native item record; the kind is decided from the name.
    explicit ZazMsgAttachmentItem(const tkd_zaz_AtmItem& record);
    // From a metadata file object; throws ZazMetaError on a key of another type.
    static ZazMsgAttachmentItem fromJSON(const Json& o);

    static ZazMsgAttachmentType decodeFileType(const QString& fileName);
    static bool isFileImage(const QString& fileName) { return decodeFileType(fileName) == ZazMsgAttachmentType::image; }
    // The icon asset of each kind that has one.
    static inline const std::map<ZazMsgAttachmentType, QString> fileIcons = {
        {ZazMsgAttachmentType::file, QStringLiteral("assets/img/file-unknown.svg")},
        {ZazMsgAttachmentType::image, QStringLiteral("assets/img/file-image.svg")},
        {ZazMsgAttachmentType::video, QStringLiteral("assets/img/file-video.svg")},
        {ZazMsgAttachmentType::audio, QStringLiteral("assets/img/file-audio.svg")},
        {ZazMsgAttachmentType::mspowerpoint, QStringLiteral("assets/img/file-powerpoint.svg")},
        {ZazMsgAttachmentType::msword, QStringLiteral("assets/img/file-word.svg")},
        {ZazMsgAttachmentType::msexcel, QStringLiteral("assets/img/file-excel.svg")},
        {ZazMsgAttachmentType::pdf, QStringLiteral("assets/img/file-acrobat.svg")},
        {ZazMsgAttachmentType::text, QStringLiteral("assets/img/file-text.svg")},
        {ZazMsgAttachmentType::archive, QStringLiteral("assets/img/file-archive.svg")}};
    // The kind's entry of fileIcons; "assets/img/file-unknown.svg" without one or for an empty one.
    static QString getFileIcon(const QString& fileName);
    // "1000 b", "1 Kb", "1.5 Kb", "5.0 Mb"; empty for 0; from 1024 Gb on still in "Gb".
    static QString getFileSize(int64_t size);

    void _decodeFileType() { type = decodeFileType(name); }
    // The native type code is not trusted: the kind always comes from the name.
    void _decodeType(uint32_t) { _decodeFileType(); }
    bool isContact() const { return type == ZazMsgAttachmentType::contact; }

    ZazMsgAttachmentType type = ZazMsgAttachmentType::unknown;
    int64_t size = 0;
    QString name;
    QString localPath;
    QString publishUri;
    int64_t width = 0;
    int64_t height = 0;
    QString previewUri;
    QString previewLocalPath;
    int64_t previewWidth = 0;
    int64_t previewHeight = 0;
};

} // namespace TKD::Zaz
