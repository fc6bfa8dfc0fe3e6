#include "TKD/Zaz/ZazMsgAttachmentItem.h"

#include "TKD/Tkd.h"

#include <array>
#include <utility>

namespace TKD::Zaz {

ZazMsgAttachmentItem::ZazMsgAttachmentItem(const tkd_zaz_AtmItem& r)
    : size(int64_t(r.size)),
      name(Tkd::str(r.name)),
      localPath(Tkd::str(r.localPath)),
      publishUri(Tkd::str(r.url)),
      width(r.width),
      height(r.height),
      previewUri(Tkd::str(r.preview.url)),
      previewLocalPath(Tkd::str(r.preview.localPath)),
      previewWidth(r.preview.width),
      previewHeight(r.preview.height)
{
    _decodeType(r.value);
}

ZazMsgAttachmentItem ZazMsgAttachmentItem::fromJSON(const Json& o)
{
    using namespace ZazMetaJson;
    ZazMsgAttachmentItem r;
    r.name = optText(o, "name");
    r.size = optInt(o, "size");
    r.publishUri = optText(o, "publishURI");
    r.width = optInt(o, "width");
    r.height = optInt(o, "height");
    if (const Json* p = optObject(o, "preview")) {
        r.previewUri = optText(*p, "publishURI");
        testInt(*p, "size");
        r.previewWidth = optInt(*p, "width");
        r.previewHeight = optInt(*p, "height");
    }
    r._decodeFileType();
    return r;
}

ZazMsgAttachmentType ZazMsgAttachmentItem::decodeFileType(const QString& fileName)
{
    using T = ZazMsgAttachmentType;
    const QString last = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0) return T::file;
    const QString ext = last.mid(dot).toLower();
    static constexpr std::pair<const char*, T> table[] = {
        {".jpg", T::image},         {".jpeg", T::image},        {".png", T::image},    {".gif", T::image},
        {".webp", T::image},        {".avi", T::video},         {".mov", T::video},    {".mpg", T::video},
        {".mp4", T::video},         {".wmv", T::video},         {".flv", T::video},    {".swf", T::video},
        {".mpeg", T::video},        {".mp3", T::audio},         {".wav", T::audio},    {".ppt", T::mspowerpoint},
        {".pptx", T::mspowerpoint}, {".pptm", T::mspowerpoint}, {".doc", T::msword},   {".docx", T::msword},
        {".docm", T::msword},       {".xls", T::msexcel},       {".xlsx", T::msexcel}, {".xlsm", T::msexcel},
        {".pdf", T::pdf},           {".txt", T::text},          {".rar", T::archive},  {".zip", T::archive},
        {".vcf", T::contact}};
    for (const auto& [e, kind] : table)
        if (ext == QLatin1String(e)) return kind;
    return T::file;
}

QString ZazMsgAttachmentItem::getFileIcon(const QString& fileName)
{
    const auto it = fileIcons.find(decodeFileType(fileName));
    if (it == fileIcons.end() || it->second.isEmpty()) return QStringLiteral("assets/img/file-unknown.svg");
    return it->second;
}

QString ZazMsgAttachmentItem::getFileSize(int64_t n)
{
    if (n <= 0) return QString();
    static constexpr std::array<const char*, 4> units = {"b", "Kb", "Mb", "Gb"};
    // The largest d with 1024^d <= n, in integers (the logarithm misses exact powers); Gb is the last unit.
    size_t d = 0;
    double unit = 1;
    while (d + 1 < units.size() && n / int64_t(unit * 1024) >= 1) {
        unit *= 1024;
        ++d;
    }
    const double value = double(n) / unit;
    return QString::number(value, 'f', n > 1024 ? 1 : 0) + u' ' + QLatin1String(units[d]);
}

} // namespace TKD::Zaz
