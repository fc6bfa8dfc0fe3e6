/*
 * Gathers the log files written today into one zip and uploads it, falling back to less content
 * when the zip is too large. upload() drives the rest: it calls pack() with successive modes until
 * the result fits or the modes run out. If there is no zip to send, newestLog() supplies a plain
 * file instead. The zip stays in the log folder while the attachment lives, and the destructor
 * removes it once pack() has run.
 */
#include "TKE/ReportProblem/LogsAttachment.h"

#include "Log/Log.h"
#include "TKE/Archive.h"
#include "TKE/FileRotationService.h"
#include "Utils/functions.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace TKE::ReportProblem {

namespace {

// Separates the current log from numbered ones: "app.log" passes, "app.1.log" does not.
bool nameHasNoDigit(const std::filesystem::path& path)
{
    for (char c : path.filename().string()) {
        if (c >= '0' && c <= '9') return false;
    }
    return true;
}

int64_t lastWriteSeconds(const std::filesystem::path& path)
{
    // file_clock may count from another epoch than 1970, so the time is converted to the system
    // clock before its seconds are taken. A missing file throws, which pack() catches.
    auto sys = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path));
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

// Copies from the middle of source to its end into target.
bool copySecondHalf(const std::filesystem::path& source, const std::filesystem::path& target)
{
    FILE* in = Utils::fopenUtf8(source.c_str(), "rb");
    if (!in) return false;
    off_t size = -1;
    if (::fseeko(in, 0, SEEK_END) == 0) size = ::ftello(in);
    FILE* out = Utils::fopenUtf8(target.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    // A file of 1001 bytes is read from offset 500, so 501 bytes are copied; an empty file or one
    // of unknown size is read from the start. The cut falls on a byte, not on a line break.
    bool ok = ::fseeko(in, size > 0 ? size / 2 : 0, SEEK_SET) == 0;
    std::vector<char> buffer(65536);
    while (ok) {
        size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(buffer.data(), 1, n, out) == n;
    }
    std::fclose(in);
    // Buffered bytes may be written only at the close, so a full disk can show up here first.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

} // namespace

LogsAttachment::LogsAttachment(std::filesystem::path folder) : logDir(std::move(folder))
{
    LOG_DBG("LogsAttachment[%p]::LogsAttachment()", static_cast<void*>(this));
}

LogsAttachment::~LogsAttachment()
{
    LOG_DBG("LogsAttachment[%p]::~LogsAttachment()", static_cast<void*>(this));
    if (m_packed) removeZip();
}

void LogsAttachment::removeZip()
{
    std::error_code ec;
    std::filesystem::path zip = logDir / zipName;
    const std::filesystem::file_status status = std::filesystem::symlink_status(zip, ec);
    // No zip is no fault: the status query reports a missing path as an error too.
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (!ec && std::filesystem::exists(status)) std::filesystem::remove(zip, ec);
    if (ec) LOG_FLT("%s", ec.message().c_str());
}

std::filesystem::path LogsAttachment::packHalf(const std::filesystem::path& file, const std::filesystem::path& zip)
{
    // "app.log" becomes "app_half.log" beside the original; the copy is deleted whether or not it
    // got into the zip.
    std::filesystem::path half = file.parent_path() / (file.stem().string() + "_half" + file.extension().string());
    if (!copySecondHalf(file, half)) {
        LOG_FLT("LogsAttachment: can't copy half of %s", file.c_str());
        std::error_code ec;
        std::filesystem::remove(half, ec);
        return std::filesystem::path();
    }
    bool added = Archive::compress(half, zip, true);
    std::error_code ec;
    std::filesystem::remove(half, ec);
    return added ? zip : std::filesystem::path();
}

std::filesystem::path LogsAttachment::pack(Mode mode)
{
    m_packed = true;
    // Without this, a pass that finds no matching file would return the path of an older zip and
    // upload() would send it.
    removeZip();
    std::filesystem::path result;
    try {
        if (!std::filesystem::is_directory(logDir)) {
            LOG_FLT("%s is not a directory", logDir.c_str());
            return result;
        }
        result = logDir / zipName;
        int64_t now = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
        for (const auto& entry : std::filesystem::directory_iterator(logDir)) {
            if (!entry.is_regular_file() || entry.path().extension() != logExtension) continue;
            if (!FileRotationService::isSameDay(lastWriteSeconds(entry.path()), now)) continue;
            if (mode == AllOfToday) {
                if (!Archive::compress(entry.path(), result, true)) {
                    result.clear();
                    break;
                }
                continue;
            }
            // The two smaller modes want a single file: the first log of today without a digit in
            // its name ends the search.
            if (!nameHasNoDigit(entry.path())) continue;
            if (mode == CurrentLog) {
                if (!Archive::compress(entry.path(), result, true)) result.clear();
            } else {
                result = packHalf(entry.path(), result);
            }
            break;
        }
    } catch (const std::exception& e) {
        LOG_FLT("%s", e.what());
    }
    return result;
}

std::filesystem::path LogsAttachment::newestLog() const
{
    std::filesystem::path newest;
    try {
        if (!std::filesystem::is_directory(logDir)) {
            LOG_FLT("%s is not a directory", logDir.c_str());
            return newest;
        }
        std::filesystem::file_time_type latest;
        for (const auto& entry : std::filesystem::directory_iterator(logDir)) {
            if (!entry.is_regular_file() || entry.path().extension() != logExtension) continue;
            auto written = entry.last_write_time();
            // latest starts at the clock's epoch, which may lie after real file times, so the
            // first file is accepted by the empty test and not by comparison.
            if (newest.empty() || written > latest) {
                newest = entry.path();
                latest = written;
            }
        }
    } catch (const std::exception& e) {
        LOG_FLT("%s", e.what());
        newest.clear();
    }
    return newest;
}

bool LogsAttachment::upload()
{
    auto oversized = [this](const std::filesystem::path& zip) {
        std::error_code ec;
        // file_size() returns the largest value on error, so ec is tested after it, or a failed
        // query would count as oversized. A zip of exactly zipLimit bytes is accepted.
        return !zip.empty() && std::filesystem::is_regular_file(zip, ec) &&
               std::filesystem::file_size(zip, ec) > zipLimit && !ec;
    };
    std::filesystem::path zip = pack(AllOfToday);
    int mode = AllOfToday;
    while (oversized(zip)) {
        if (mode == CurrentLogHalf) {
            LOG_FLT("LogsAttachment: the logs stay over %llu bytes zipped", static_cast<unsigned long long>(zipLimit));
            removeZip();
            return false;
        }
        zip = pack(static_cast<Mode>(++mode));
    }
    std::error_code ec;
    // pack() returns the path even if today brought no logs, hence the check on disk; newestLog()
    // ignores the date, so an older log can still go out.
    if (zip.empty() || !std::filesystem::exists(zip, ec)) {
        zip = newestLog();
        if (zip.empty()) return false;
    }
    return uploadFile(zip, true) && started();
}

} // namespace TKE::ReportProblem
