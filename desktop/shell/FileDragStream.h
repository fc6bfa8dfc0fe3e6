#pragma once
// FileDragStream: the bytes of a file dragged out: the local file, read once the attachment's
// download task has ended. prepare() waits for the task (in a nested event loop, so the download's
// end, posted to the main thread, still arrives) and opens the file; a failed download or a file
// that does not open fails every prepare. The task is removed when the stream goes. Thread: the
// GUI thread.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class FileDragStream {
public:
    // taskId 0: the file is on disk already.
    FileDragStream(std::string path, uint32_t taskId);
    ~FileDragStream();
    FileDragStream(const FileDragStream&) = delete;
    FileDragStream& operator=(const FileDragStream&) = delete;

    const std::string& path() const { return m_path; }
    uint32_t taskId() const { return m_taskId; }

    // Waits for the download when there is one, then opens the file and measures it.
    bool prepare();
    // The size in bytes once prepared.
    uint64_t size() const { return m_size; }
    // Up to count bytes from the current position; -1 when the file cannot be read.
    int64_t read(char* buffer, size_t count);
    // Closes the file; the next prepare opens it again.
    void close();

    std::chrono::milliseconds pollInterval{1000};
    // A download that never reports its end counts as failed after this long.
    std::chrono::milliseconds waitLimit{60000};

private:
    bool waitForDownload();

    std::string m_path;
    uint32_t m_taskId;
    std::FILE* m_file = nullptr;
    uint64_t m_size = 0;
    bool m_downloaded = false;
    bool m_failed = false;
};
