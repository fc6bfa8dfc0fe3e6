#pragma once
// TKE::UploadData: the file source of an upload: opens a file by its UTF-8 path, measures it and
// hands it out in chunks of at most kChunkSize bytes, never past the measured size.
// Thread: its owner's (the upload request's loop).
#include "Utils/Buffer.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace TKE {

class UploadData {
public:
    static constexpr uint32_t kChunkSize = 32768;

    UploadData() = default;
    explicit UploadData(std::string path) : m_path(std::move(path)) {}
    UploadData(const UploadData&) = delete;
    UploadData& operator=(const UploadData&) = delete;
    virtual ~UploadData();

    // Opens the file for reading and measures it; false when it cannot be opened or measured.
    bool open();
    // False when no file was open.
    bool close();
    // The next bytes of the file (the caller owns the buffer), or null when none was read.
    virtual Utils::Buffer* readChunk();
    virtual uint64_t size() const { return m_size; }

    uint64_t position() const noexcept { return m_position; }
    // Every measured byte was read.
    bool atEnd() const noexcept { return m_position >= m_size; }
    const std::string& path() const noexcept { return m_path; }

private:
    FILE* m_file = nullptr;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
    std::string m_path;
};

} // namespace TKE
