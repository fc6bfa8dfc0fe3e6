#pragma once
// TKE::ReportProblem::LogsAttachment: the day's log files packed into "Logs.zip" in the log
// folder. A zip over the limit is packed again from the current log alone, then from the second
// half of it; without any zip the newest log goes up unpacked. "Logs.zip" is deleted when an
// attachment that packed it ends. Thread: as Attachment; file-system errors never leave its operations.
#include "TKE/ReportProblem/Attachment.h"

#include <cstdint>
#include <functional>

namespace TKE::ReportProblem {

class LogsAttachment : public Attachment {
public:
    enum Mode { AllOfToday = 0, CurrentLog = 1, CurrentLogHalf = 2 };
    static constexpr uint64_t kDefaultZipLimit = 20000000;

    explicit LogsAttachment(std::filesystem::path logDir);
    ~LogsAttachment() override;

    bool upload() override;

    // The path of the zip (which may not exist when nothing was added), or empty on failure.
    std::filesystem::path pack(Mode mode);
    // The last written ".log" file of the folder, or empty.
    std::filesystem::path newestLog() const;
    void removeZip();

    std::filesystem::path logDir;
    const std::string zipName = "Logs.zip";
    const std::string logExtension = ".log";
    // A zip larger than this is packed again with the next mode.
    uint64_t zipLimit = kDefaultZipLimit;
    // Seconds since 1970 for the same-day test; null: time().
    std::function<int64_t()> clock;

private:
    // Packs the second half of file, as "<stem>_half<ext>", into zip; empty on failure.
    std::filesystem::path packHalf(const std::filesystem::path& file, const std::filesystem::path& zip);

    // Set once this attachment packed: only then is "Logs.zip" its own to delete at the end (one
    // dropped while another report runs leaves that report's zip alone).
    bool m_packed = false;
};

} // namespace TKE::ReportProblem
