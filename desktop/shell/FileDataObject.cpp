/*
 * Offers one dragged file as a file URL and creates it on the first request. prepare() first gets
 * the stream ready, which includes the wait for the download, then tries a hard link and falls
 * back to copyFromStream(). The outcome is kept, so later requests repeat neither the wait nor the
 * copying.
 */
#include "FileDataObject.h"

#include "Log/Log.h"

#include <QUrl>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// Drops the last bytes of an incomplete UTF-8 sequence at the end.
void trimUtf8(std::string& s)
{
    // Finds the last lead byte; with C3 alone at the end, 2 bytes are needed and 1 is present, so
    // it is removed. A string without a lead byte stays as it is.
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    if (i == 0) return;
    const auto lead = static_cast<unsigned char>(s[i - 1]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (s.size() - (i - 1) < need) s.resize(i - 1);
}

} // namespace

FileDataObject::FileDataObject(std::string path, std::string name, uint32_t taskId, std::string folder)
    : m_name(sanitisedName(name)), m_folder(std::move(folder)), m_stream(std::move(path), taskId)
{
    LOG_MA1("FileDataObject[%p]::FileDataObject()", static_cast<void*>(this));
}

FileDataObject::~FileDataObject()
{
    LOG_MA1("FileDataObject[%p]::~FileDataObject() with %u entries", static_cast<void*>(this),
            static_cast<unsigned>(formats().size()));
}

std::string FileDataObject::sanitisedName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) continue;
        out.push_back(c);
    }
    const size_t first = out.find_first_not_of('.');
    out = first == std::string::npos ? std::string() : out.substr(first);
    // 259 characters; counted in bytes of whole code points here.
    size_t chars = 0, i = 0;
    // Counts code points but advances in bytes: 300 ASCII letters are cut to 259 bytes, while 259
    // two-byte letters keep all 518.
    while (i < out.size() && chars < 259) {
        const auto lead = static_cast<unsigned char>(out[i]);
        i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ++chars;
    }
    if (i < out.size()) out.resize(i);
    trimUtf8(out);
    return out.empty() ? "file" : out;
}

QStringList FileDataObject::formats() const
{
    return {kUriList};
}

bool FileDataObject::hasFormat(const QString& mimeType) const
{
    return mimeType == kUriList;
}

QVariant FileDataObject::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != kUriList) return {};
    const std::string file = prepare();
    if (file.empty()) return {};
    return QVariant(QList<QVariant>{QUrl::fromLocalFile(QString::fromStdString(file))});
}

// Needs the stream at its start, since it copies from the current position. A file of 150000 bytes
// arrives as 65536, 65536 and 18928 bytes, then 0 ends the loop.
bool FileDataObject::copyFromStream(const std::string& target) const
{
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    char buffer[64 * 1024];
    for (;;) {
        const int64_t got = m_stream.read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) break;
        out.write(buffer, got);
    }
    // Closing flushes the last bytes, so the test after it also catches a disk that filled up
    // late, as well as a target that never opened.
    out.close();
    return bool(out);
}

std::string FileDataObject::prepare() const
{
    if (m_prepared) return m_offered;
    // Marked before the stream's wait runs a nested event loop, so a request arriving during it
    // returns empty at once instead of entering again.
    m_prepared = true;
    if (!m_stream.prepare()) return {};
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    const fs::path target = fs::path(m_folder) / m_name;
    fs::remove(target, ec);
    fs::create_hard_link(m_stream.path(), target, ec);
    if (ec && !copyFromStream(target.string())) {
        // A failed copy may have left part of the file; it must not stay under the offered name.
        fs::remove(target, ec);
        LOG_FLT("Fail open drag file [%s]", m_stream.path().c_str());
        return {};
    }
    // The drop target reads the offered file itself.
    m_stream.close();
    m_offered = target.string();
    return m_offered;
}
