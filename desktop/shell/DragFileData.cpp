/*
 * Turns a dragged file into a file URL on demand. A request through retrieveData() runs prepare(),
 * which waits for the download task, checks the source and places a hard link or a copy in the
 * folder; later requests get the path kept in m_offered. The first attempt settles the outcome,
 * failure included. Listing the format touches neither the task nor the disk, so a target can ask
 * for it freely.
 */
#include "DragFileData.h"

#include "Log/Log.h"
#include "TKD/DLTasks.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// Drops the last bytes of an incomplete UTF-8 sequence at the end.
void trimUtf8(std::string& s)
{
    // Steps back over continuation bytes to the last lead byte and compares the bytes present with
    // the length that lead announces. For 61 E2 82, i stops at 2; the lead E2 needs 3 bytes but
    // only 2 are there, so the string is cut to 61.
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    if (i == 0) return;
    const auto lead = static_cast<unsigned char>(s[i - 1]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (s.size() - (i - 1) < need) s.resize(i - 1);
}

} // namespace

DragFileData::DragFileData(std::string path, std::string name, uint32_t taskId, std::string folder)
    : m_path(std::move(path)), m_name(sanitisedName(name)), m_taskId(taskId), m_folder(std::move(folder))
{
    LOG_MA1("DragFileData[%p]::DragFileData()", static_cast<void*>(this));
}

DragFileData::~DragFileData()
{
    LOG_MA1("DragFileData[%p]::~DragFileData()", static_cast<void*>(this));
    if (m_taskId) TKD::DLTasks::remove(m_taskId);
}

std::string DragFileData::sanitisedName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) continue;
        out.push_back(c);
    }
    // Dots are looked for after the separators have gone: "../a.txt" is "..a.txt" here and ends as
    // "a.txt", and "/.x" ends as "x".
    const size_t first = out.find_first_not_of('.');
    out = first == std::string::npos ? std::string() : out.substr(first);
    // 259 characters; counted in bytes of whole code points here.
    size_t chars = 0, i = 0;
    while (i < out.size() && chars < 259) {
        const auto lead = static_cast<unsigned char>(out[i]);
        i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ++chars;
    }
    // A sequence cut short at the end can carry i past the size; nothing is resized then, and
    // trimUtf8() drops the fragment.
    if (i < out.size()) out.resize(i);
    trimUtf8(out);
    return out.empty() ? "file" : out;
}

QStringList DragFileData::formats() const
{
    return {kUriList};
}

bool DragFileData::hasFormat(const QString& mimeType) const
{
    return mimeType == kUriList;
}

QVariant DragFileData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != kUriList) return {};
    const std::string file = prepare();
    if (file.empty()) return {};
    return QVariant(QList<QVariant>{QUrl::fromLocalFile(QString::fromStdString(file))});
}

bool DragFileData::waitForDownload() const
{
    if (!m_taskId) return true;
    LOG_EVT("Wait for DL task %u ...", m_taskId);
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    int32_t state = TKD::DLTasks::state(m_taskId);
    while (state == 0 && std::chrono::steady_clock::now() < deadline) {
        // Main-thread tasks, the download's end among them, run meanwhile.
        QEventLoop loop;
        QTimer::singleShot(pollInterval, &loop, &QEventLoop::quit);
        loop.exec();
        state = TKD::DLTasks::state(m_taskId);
    }
    // State 0 means still running, so a task that reaches the deadline fails just like one with a
    // negative state.
    if (state <= 0) {
        LOG_FLT("DL task %u failed", m_taskId);
        return false;
    }
    LOG_EVT("DL task %u ready", m_taskId);
    return true;
}

std::string DragFileData::prepare() const
{
    if (m_prepared) return m_offered;
    // Set before the wait, because its nested event loop can bring in another request; that one
    // gets the still empty m_offered instead of starting a second wait.
    m_prepared = true;
    if (!waitForDownload()) return {};
    std::error_code ec;
    if (!fs::is_regular_file(m_path, ec)) {
        LOG_FLT("Fail open drag file [%s]", m_path.c_str());
        return {};
    }
    fs::create_directories(m_folder, ec);
    const fs::path target = fs::path(m_folder) / m_name;
    // A leftover of the same name would make create_hard_link fail.
    fs::remove(target, ec);
    fs::create_hard_link(m_path, target, ec);
    if (ec) {
        ec.clear();
        // Linking fails, for example, when the folder lies on another file system; copying still
        // works there.
        fs::copy_file(m_path, target, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        LOG_FLT("Fail open drag file [%s]", m_path.c_str());
        return {};
    }
    m_offered = target.string();
    return m_offered;
}
