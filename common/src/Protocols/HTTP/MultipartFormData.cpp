#include "Protocols/HTTP/MultipartFormData.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "Utils/Random.h"
#include "Utils/StrSlice.h"
#include "Utils/functions.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace Protocols::HTTP {

namespace {

// A chunk buffer with its used size set to what was written into it.
Utils::Buffer* newChunk(uint64_t capacity)
{
    auto* b = new Utils::Buffer(static_cast<uint32_t>(capacity));
    b->resize(0);
    return b;
}

} // namespace

uint64_t MultipartFormData::Part::prepareHead(const std::string& boundary)
{
    head.clear();
    head.append("--").append(boundary).append("\r\n");
    head.append("Content-Disposition: form-data");
    if (!fieldName.empty()) {
        head.append("; name=\"");
        Utils::appendUrlEncoded(head, Utils::StrSlice(fieldName));
        head.push_back('"');
    }
    if (!fileNameParam.empty()) head.append("; ").append(fileNameParam);
    head.append("\r\n");
    if (!contentType.empty()) head.append("Content-Type: ").append(contentType).append("\r\n");
    head.append("\r\n");
    return head.size();
}

bool MultipartFormData::StringPart::acceptsBoundary(const std::string& b)
{
    return value.find(b) == std::string::npos;
}

uint64_t MultipartFormData::StringPart::prepareHead(const std::string& b)
{
    return Part::prepareHead(b) + value.size();
}

Utils::Buffer* MultipartFormData::StringPart::nextChunk(uint32_t reserve, bool& more)
{
    Utils::Buffer* chunk = newChunk(head.size() + value.size() + reserve);
    chunk->append(head.data(), static_cast<uint32_t>(head.size()));
    chunk->append(value.data(), static_cast<uint32_t>(value.size()));
    more = false;
    return chunk;
}

MultipartFormData::FilePart::~FilePart()
{
    if (file) std::fclose(file);
}

void MultipartFormData::FilePart::open()
{
    if (file) throwExceptionf("MultipartFormData::FilePart::open() file [%s] already opened", path.c_str());
    file = Utils::fopenUtf8(path.c_str(), "rb");
    if (!file) {
        int e = errno;
        failed = true;
        errorText = Utils::format("File [%s] open error: %i '%s'", path.c_str(), e, std::strerror(e));
        LOG_FLT("%s", errorText.c_str());
        return;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    fileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
    std::rewind(file);
    LOG_DBG("File [%s] size is %llu bytes", path.c_str(), static_cast<unsigned long long>(fileSize));
}

void MultipartFormData::FilePart::readFailed()
{
    int e = errno;
    failed = true;
    errorText = Utils::format("File [%s] file read error: %i '%s'", path.c_str(), e, std::strerror(e));
    LOG_FLT("%s", errorText.c_str());
}

bool MultipartFormData::FilePart::acceptsBoundary(const std::string& b)
{
    if (failed || !file) return false;
    std::rewind(file);
    // The last boundary-length-1 bytes of the previous block stay in front of the next one, so
    // an occurrence across two blocks is found too.
    std::string window;
    std::string block(kScanBlock, '\0');
    while (true) {
        size_t n = std::fread(block.data(), 1, block.size(), file);
        if (n == 0) break;
        window.append(block.data(), n);
        if (window.find(b) != std::string::npos) return false;
        if (window.size() >= b.size()) window.erase(0, window.size() - (b.size() - 1));
    }
    if (std::ferror(file)) {
        readFailed();
        return false;
    }
    return true;
}

uint64_t MultipartFormData::FilePart::prepareHead(const std::string& b)
{
    if (file) std::rewind(file);
    sent = 0;
    return Part::prepareHead(b) + fileSize;
}

Utils::Buffer* MultipartFormData::FilePart::nextChunk(uint32_t reserve, bool& more)
{
    if (failed || !file) {
        failed = true;
        if (errorText.empty()) errorText = Utils::format("File [%s] is not open", path.c_str());
        return nullptr;
    }
    const uint64_t headPart = sent == 0 ? head.size() : 0;
    const uint64_t remaining = fileSize > sent ? fileSize - sent : 0;
    uint64_t capacity;
    uint64_t want; // file bytes for this chunk
    if (fileSize < sent + kChunkSize) {
        capacity = reserve + headPart + remaining;
        want = remaining;
        more = false;
    } else {
        capacity = kChunkSize;
        want = kChunkSize - headPart;
        more = true;
    }
    std::unique_ptr<Utils::Buffer> chunk(newChunk(capacity));
    if (headPart) chunk->append(head.data(), static_cast<uint32_t>(head.size()));
    // Never more than measured: a file that grew meanwhile must not overrun the announced length.
    uint64_t got = 0;
    while (got < want) {
        uint32_t at = chunk->size();
        chunk->resize(at + static_cast<uint32_t>(want - got));
        size_t n = std::fread(chunk->data() + at, 1, static_cast<size_t>(want - got), file);
        chunk->resize(at + static_cast<uint32_t>(n));
        if (n == 0) break;
        got += n;
    }
    if (std::ferror(file)) {
        readFailed();
        return nullptr;
    }
    sent += got;
    if (got < want) more = false;
    return chunk.release();
}

MultipartFormData::~MultipartFormData() = default;

MultipartFormData::StringPart* MultipartFormData::addString(const std::string& value, const std::string& name,
                                                            const std::string& contentType)
{
    auto part = std::make_unique<StringPart>();
    part->value = value;
    part->fieldName = name;
    part->contentType = contentType;
    StringPart* p = part.get();
    parts.push_back(std::move(part));
    return p;
}

MultipartFormData::FilePart* MultipartFormData::addFile(const std::string& name, const std::string& path,
                                                        const std::string& fileName, const std::string& contentType)
{
    auto part = std::make_unique<FilePart>();
    part->fieldName = name;
    part->path = path;
    part->fileName = fileName.empty() ? Utils::StrSlice(path).baseName().str() : fileName;
    if (!part->fileName.empty()) {
        part->fileNameParam = "filename=\"";
        Utils::appendUrlEncoded(part->fileNameParam, Utils::StrSlice(part->fileName));
        part->fileNameParam.push_back('"');
    }
    part->contentType = contentType.empty() ? "application/octet-stream" : contentType;
    FilePart* p = part.get();
    parts.push_back(std::move(part));
    return p;
}

int64_t MultipartFormData::prepare()
{
    failed = nullptr;
    for (auto& p : parts) {
        p->open();
        if (p->failed) {
            failed = p.get();
            return -1;
        }
    }
    Utils::Random random;
    size_t n = 24;
    while (!failed) {
        boundary.assign(8, '-');
        random.appendString(boundary, n - 8);
        LOG_DBG("Test data boundary [%s] ..", boundary.c_str());
        bool accepted = true;
        for (auto& p : parts) {
            if (!p->acceptsBoundary(boundary)) {
                if (p->failed) failed = p.get();
                accepted = false;
                break;
            }
        }
        if (accepted) {
            LOG_DBG("Data boundary [%s] accepted", boundary.c_str());
            break;
        }
        n += 4;
    }
    if (failed) return -1;
    uint64_t total = 0;
    for (auto& p : parts) {
        total += p->prepareHead(boundary) + 2;
        if (p->failed) {
            failed = p.get();
            return -1;
        }
    }
    cursor = 0;
    return static_cast<int64_t>(total + boundary.size() + 4);
}

Utils::Buffer* MultipartFormData::nextChunk()
{
    if (failed || cursor >= parts.size()) return nullptr;
    Part* part = parts[cursor].get();
    bool more = false;
    Utils::Buffer* chunk = part->nextChunk(static_cast<uint32_t>(boundary.size() + 6), more);
    if (!chunk) {
        failed = part;
        return nullptr;
    }
    if (!more) {
        ++cursor;
        if (cursor < parts.size())
            chunk->append("\r\n", 2);
        else {
            chunk->append("\r\n--", 4);
            chunk->append(boundary.data(), static_cast<uint32_t>(boundary.size()));
            chunk->append("--", 2);
        }
    }
    return chunk;
}

} // namespace Protocols::HTTP
