#pragma once
// ASIO::FileWriter: writes a stream of bytes into an open file descriptor in blocks of kBlockSize;
// each full block is written by a thread of its own ("FILE_WRITE", started by the first full block),
// so the caller's loop receives the next bytes while the kernel copies the last ones into the file.
// At most kMaxBlocks are held: append() waits for a free one (no longer than one block's write). A
// part-filled block is written by flush() (on the caller's thread while no block went to the
// thread). The first failed write is kept (error()); append and flush fail from then on. The
// descriptor is not owned; the destructor waits for the write under way and drops blocks not begun.
// Descriptors handed to closeLater() are closed by a second thread ("FILE_CLOSE"), so that freeing
// a large file's blocks holds up neither the caller nor the writes.
// Thread: one caller thread; the writer and the closer are internal.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ASIO {

class FileWriter {
public:
    static constexpr uint32_t kBlockSize = 1u << 20;
    static constexpr uint32_t kMaxBlocks = 4;

    // Writes from offset 0 of fd.
    explicit FileWriter(int fd);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Takes a copy of size bytes for the file after the bytes before; false once a write failed.
    bool append(const uint8_t* data, uint32_t size);
    // Writes what is held and waits until every byte appended is in the file and every descriptor
    // handed over is closed; false on a failure.
    bool flush();
    // After flush(): the next byte appended goes to offset.
    void seek(uint64_t offset) { m_offset = offset; }
    // errno of the first failed write, else 0.
    int error() const;
    // The closer thread closes fd (freeing a large unlinked file's blocks there rather than on the
    // caller's loop or before the next writes); the destructor waits for it.
    void closeLater(int fd);

private:
    struct Block {
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        uint64_t offset = 0;
    };

    void submit();
    void run();
    void runCloser();
    // Writes one block at its offset; errno, or 0.
    int writeBlock(const Block& b) const;

    int m_fd;
    uint64_t m_offset = 0;
    Block m_current;
    std::vector<std::unique_ptr<uint8_t[]>> m_free; // guarded by m_mutex
    std::deque<Block> m_queue;                      // guarded by m_mutex
    uint32_t m_held = 0;                            // blocks allocated, guarded by m_mutex
    bool m_busy = false;                            // the thread writes a block, guarded by m_mutex
    bool m_stop = false;
    int m_error = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::thread m_thread;
    std::vector<int> m_toClose; // guarded by m_mutex
    bool m_closing = false;     // the closer closes one, guarded by m_mutex
    std::condition_variable m_closeWake;
    std::thread m_closer;
};

} // namespace ASIO
