#pragma once
// Protocols::HTTP::MultipartFormData: a multipart/form-data request body of text and file parts.
// prepare() picks a boundary found in no part and returns the exact body length; nextChunk() then
// yields the body as buffers of at most 32000 bytes of file data, so a file is never read whole.
// One body belongs to the request that sends it (one thread).
#include "Utils/Buffer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Protocols::HTTP {

class MultipartFormData {
public:
    class Part {
    public:
        virtual ~Part() = default;
        virtual void open() {}
        virtual bool acceptsBoundary(const std::string& boundary) = 0;
        // Builds the part head; returns the size of head plus content.
        virtual uint64_t prepareHead(const std::string& boundary);
        // The next bytes of the part with reserve bytes of spare capacity; more tells whether
        // bytes follow. Null when the part failed.
        virtual Utils::Buffer* nextChunk(uint32_t reserve, bool& more) = 0;

        bool failed = false;
        std::string errorText;
        std::string head;
        std::string fieldName;
        // Empty, or filename="<percent-encoded name>".
        std::string fileNameParam;
        // Empty: no Content-Type line.
        std::string contentType;
    };

    class StringPart : public Part {
    public:
        bool acceptsBoundary(const std::string& boundary) override;
        uint64_t prepareHead(const std::string& boundary) override;
        Utils::Buffer* nextChunk(uint32_t reserve, bool& more) override;

        std::string value;
    };

    class FilePart : public Part {
    public:
        ~FilePart() override;
        // Throws Exception when the file is open already; a missing file marks the part failed.
        void open() override;
        bool acceptsBoundary(const std::string& boundary) override;
        uint64_t prepareHead(const std::string& boundary) override;
        Utils::Buffer* nextChunk(uint32_t reserve, bool& more) override;

        FILE* file = nullptr;
        uint64_t fileSize = 0;
        uint64_t sent = 0;
        std::string path;
        std::string fileName;

    private:
        void readFailed();
    };

    // File data per chunk, and block size of the boundary scan.
    static constexpr uint32_t kChunkSize = 32000;
    static constexpr uint32_t kScanBlock = 32768;

    MultipartFormData() = default;
    MultipartFormData(const MultipartFormData&) = delete;
    MultipartFormData& operator=(const MultipartFormData&) = delete;
    virtual ~MultipartFormData();

    StringPart* addString(const std::string& value, const std::string& name, const std::string& contentType);
    // An empty fileName takes the path's base name; an empty contentType becomes
    // application/octet-stream.
    FilePart* addFile(const std::string& name, const std::string& path, const std::string& fileName,
                      const std::string& contentType);

    // Exact body length, or -1 when a part failed (see failedPart()->errorText).
    int64_t prepare();
    // The next buffer of the body (owned by the caller), or null at the end or on failure.
    virtual Utils::Buffer* nextChunk();

    const std::string& getBoundary() const { return boundary; }
    Part* failedPart() const { return failed; }
    const std::vector<std::unique_ptr<Part>>& getParts() const { return parts; }

protected:
    std::vector<std::unique_ptr<Part>> parts;
    Part* failed = nullptr;
    std::string boundary;
    size_t cursor = 0;
};

} // namespace Protocols::HTTP
