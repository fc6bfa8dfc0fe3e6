/*
 * Packs a file or folder tree into a zip package and unpacks one from disk or memory, with minizip
 * doing the format work. Packing walks the tree recursively and writes each folder's entry ahead
 * of its contents. Both ways of unpacking differ just in the file functions they hand to minizip,
 * then share one loop that checks an entry's name before touching the disk. Failures are logged
 * and returned as false, while exceptions from the filesystem calls pass through after the open
 * handle is closed. The first failing entry ends the run, and entries unpacked before it stay on
 * disk.
 */
#include "TKE/Archive.h"

#include "Log/Log.h"
#include "Utils/functions.h"

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace TKE {

namespace {

constexpr size_t kChunk = 8192;

// The returned FILE* becomes the stream that minizip's default read, write and seek functions work
// on, so it has to stay a plain stdio handle. A null result makes the open fail.
voidpf openFile(voidpf, const void* filename, int mode)
{
    const char* how = nullptr;
    // Writing modes carry the read bit too, so the masked value must equal READ exactly; testing
    // the bit alone would open a package for writing as "rb". Appending needs "r+b", because "wb"
    // would truncate the entries already there.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        how = "rb";
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        how = "r+b";
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        how = "wb";
    if (!how || !filename) return nullptr;
    return Utils::fopenUtf8(static_cast<const char*>(filename), how);
}

// Always closes; the first failure (flush, then close) is the result.
int closeFile(voidpf, voidpf stream)
{
    FILE* file = static_cast<FILE*>(stream);
    int flushed = std::fflush(file);
    int closed = std::fclose(file);
    return flushed != 0 ? flushed : closed;
}

zlib_filefunc64_def fileFunctions()
{
    zlib_filefunc64_def table;
    // The defaults go in first and two slots are then replaced: open, so that names pass through
    // fopenUtf8, and close, so that a failed flush is reported.
    fill_fopen64_filefunc(&table);
    table.zopen64_file = openFile;
    table.zclose_file = closeFile;
    return table;
}

std::string utf8(const std::filesystem::path& path)
{
    return path.string();
}

bool addFile(zipFile zip, const std::filesystem::path& source, const std::string& name)
{
    FILE* in = Utils::fopenUtf8(utf8(source).c_str(), "rb");
    if (!in) {
        LOG_FLT("[Archive] Failed to open file %s to zip", utf8(source).c_str());
        return false;
    }
    // An empty name marks the top-level source, which is stored under its own file name; addFolder
    // passes the full path inside the package for nested files.
    std::string entry = name.empty() ? utf8(source.filename()) : name;
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(source, ec);
    // The choice has to be made before any data is written, since minizip reserves room for 64-bit
    // sizes in the entry's header. 0xFFFFFFFF is itself the zip64 marker in a 32-bit size field,
    // hence >= and not >. An unreadable size counts as small.
    int zip64 = !ec && size >= 0xFFFFFFFFull ? 1 : 0;
    if (zipOpenNewFileInZip64(zip, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
        LOG_FLT("[Archive] Failed to open file %s in zip", name.c_str());
        std::fclose(in);
        return false;
    }
    std::vector<char> buffer(kChunk);
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        // Zero bytes means either the end of the file or a read error, and ferror tells them
        // apart. An empty file thus gives a valid entry without data.
        if (n == 0) {
            ok = !std::ferror(in);
            break;
        }
        if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    if (!ok) LOG_FLT("[Archive] Failed to write file %s in zip", entry.c_str());
    // The entry is closed even after a failed write, so that the zip handle is not left with an
    // open entry when compress closes it.
    if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
    std::fclose(in);
    return ok;
}

bool addFolder(zipFile zip, const std::filesystem::path& folder, const std::string& name)
{
    if (!std::filesystem::is_directory(folder)) {
        LOG_FLT("[Archive] Not a folder: %s", utf8(folder).c_str());
        return false;
    }
    std::string base = name.empty() ? utf8(folder.filename()) : name;
    // The trailing slash marks a folder entry without data. A folder "logs" holding "a.txt" gives
    // "logs/" and then "logs/a.txt"; extractAll depends on this order because it doesn't create
    // missing parents for a file. It also keeps empty folders in the package.
    std::string entry = base + "/";
    if (zipOpenNewFileInZip64(zip, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
        LOG_FLT("[Archive] Failed to open file %s in zip", base.c_str());
        return false;
    }
    if (zipCloseFileInZip(zip) != ZIP_OK) {
        LOG_FLT("[Archive] Failed to close file %s in zip", base.c_str());
        return false;
    }
    for (const auto& child : std::filesystem::directory_iterator(folder)) {
        std::string childName = base + "/" + utf8(child.path().filename());
        bool ok =
            child.is_directory() ? addFolder(zip, child.path(), childName) : addFile(zip, child.path(), childName);
        if (!ok) return false;
    }
    return true;
}

// Makes a single level, so the parent must already exist. A path that exists counts as success,
// which lets a package be unpacked over an earlier result.
bool createDirectory(const std::filesystem::path& path)
{
    if (std::filesystem::exists(path)) return true;
    std::error_code ec;
    // create_directory also returns false without an error when the folder appeared after the
    // check above, so the error code decides.
    if (!std::filesystem::create_directory(path, ec) && ec) {
        LOG_FLT("[Archive] Cannot create directory: %s error = %s", utf8(path).c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Works on the entry that the unzip handle currently points at. On failure a partly written output
// file can remain.
bool extractFile(unzFile unzip, const std::filesystem::path& out)
{
    if (unzOpenCurrentFile(unzip) != UNZ_OK) {
        LOG_FLT("[Archive] Could not open file in the archive: %s", utf8(out).c_str());
        return false;
    }
    bool ok = true;
    FILE* file = Utils::fopenUtf8(utf8(out).c_str(), "wb");
    if (!file) {
        LOG_FLT("[Archive] Could not open destination file: %s", utf8(out).c_str());
        ok = false;
    } else {
        std::vector<char> buffer(kChunk);
        for (;;) {
            int n = unzReadCurrentFile(unzip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n == 0) break;
            if (n < 0) {
                LOG_FLT("[Archive] Error unzReadCurrentFile: %d", n);
                ok = false;
                break;
            }
            // Flushing per chunk brings out a full disk at the chunk that hit it, instead of after
            // the whole entry has been decompressed.
            if (std::fwrite(buffer.data(), 1, size_t(n), file) != size_t(n) || std::fflush(file) != 0) {
                LOG_FLT("[Archive] Error writing output file");
                ok = false;
                break;
            }
        }
        if (std::fclose(file) != 0 && ok) {
            LOG_FLT("[Archive] Error writing output file");
            ok = false;
        }
    }
    // A stream whose CRC does not match is reported here.
    if (unzCloseCurrentFile(unzip) != UNZ_OK && ok) {
        LOG_FLT("[Archive] Error unzReadCurrentFile: bad data in %s", utf8(out).c_str());
        ok = false;
    }
    return ok;
}

bool extractAll(unzFile unzip, const std::filesystem::path& destination)
{
    unz_global_info64 global;
    if (unzGetGlobalInfo64(unzip, &global) != UNZ_OK) {
        LOG_FLT("[Archive] Could not read file global info");
        return false;
    }
    if (global.number_entry == 0) return true;
    if (unzGoToFirstFile(unzip) != UNZ_OK) {
        LOG_FLT("[Archive] Could not read file info");
        return false;
    }
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        // The extra byte leaves room for the terminator on a name of exactly kMaxNameBytes.
        char name[Archive::kMaxNameBytes + 1];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(unzip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
            LOG_FLT("[Archive] Could not read file info");
            return false;
        }
        // size_filename is the length recorded in the package, not the number of bytes copied, so
        // it must be checked before it is used to read from the buffer.
        if (info.size_filename > Archive::kMaxNameBytes) {
            LOG_FLT("[Archive] Refused entry: name of %lu bytes", static_cast<unsigned long>(info.size_filename));
            return false;
        }
        // Building the string with its explicit length keeps embedded zero bytes, which
        // isSafeEntryName then refuses; a plain C string would hide whatever follows them.
        std::string entry(name, info.size_filename);
        if (!Archive::isSafeEntryName(entry)) {
            LOG_FLT("[Archive] Refused entry outside the destination: %s", entry.substr(0, entry.find('\0')).c_str());
            return false;
        }
        // Rebuilds the path piece by piece, with both slash kinds as separators. "a/b.txt" adds
        // "a" and leaves "b.txt" in part, so it is a file; "a/b/" leaves part empty, so it is a
        // folder.
        std::filesystem::path out = destination;
        std::string part;
        for (char c : entry) {
            if (c == '/' || c == '\\') {
                if (!part.empty()) out /= part;
                part.clear();
            } else {
                part.push_back(c);
            }
        }
        bool isFolder = part.empty();
        if (!isFolder) out /= part;
        bool ok = isFolder ? createDirectory(out) : extractFile(unzip, out);
        if (!ok) return false;
        // Advancing past the last entry returns an end-of-list code rather than UNZ_OK, so the
        // step is skipped there.
        if (i + 1 < global.number_entry && unzGoToNextFile(unzip) != UNZ_OK) {
            LOG_FLT("[Archive] Could not read next file");
            return false;
        }
    }
    return true;
}

// A package of nothing but its end record (no entries), which minizip refuses to open.
// Unpacks an opened package into destination and closes it, also when the unpacking throws.
bool extractAndClose(unzFile unzip, const std::filesystem::path& destination)
{
    bool ok = false;
    try {
        ok = createDirectory(destination) && extractAll(unzip, destination);
    } catch (...) {
        unzClose(unzip);
        throw;
    }
    unzClose(unzip);
    return ok;
}

bool isEmptyPackage(const std::filesystem::path& package)
{
    FILE* file = Utils::fopenUtf8(utf8(package).c_str(), "rb");
    if (!file) return false;
    // One byte more than the 22-byte end record, so that n == 22 proves nothing follows it.
    unsigned char record[23];
    size_t n = std::fread(record, 1, sizeof(record), file);
    std::fclose(file);
    if (n < 22 || std::memcmp(record, "PK\x05\x06", 4) != 0) return false;
    // The comment length is little-endian in the last two bytes, after 16 bytes of counts, size
    // and offset that must all be zero.
    size_t commentLength = size_t(record[20]) | size_t(record[21]) << 8;
    bool noEntries = std::all_of(record + 4, record + 20, [](unsigned char c) { return c == 0; });
    return noEntries && n == 22 && commentLength == 0;
}

// A package held in memory, read through minizip's file functions.
struct MemoryStream {
    // Not owned: the string must stay alive and unchanged until the handle is closed.
    const std::string* bytes;
    uint64_t pos = 0;
};

voidpf openMemory(voidpf opaque, const void*, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return new MemoryStream{static_cast<const std::string*>(opaque)};
}

uLong readMemory(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* m = static_cast<MemoryStream*>(stream);
    // Reads are cut at the end of the package: with 100 bytes, pos 90 and a request for 8192, 10
    // bytes are copied, and the next read returns 0.
    const uint64_t left = m->pos < m->bytes->size() ? m->bytes->size() - m->pos : 0;
    const uLong n = static_cast<uLong>(std::min<uint64_t>(left, size));
    std::memcpy(buf, m->bytes->data() + m->pos, n);
    m->pos += n;
    return n;
}

uLong writeMemory(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T tellMemory(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->pos;
}

long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* m = static_cast<MemoryStream*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = m->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = m->bytes->size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Testing offset on its own first keeps the sum from wrapping around. With 100 bytes and pos
    // 60, a relative offset of 40 lands on the end and is accepted, while 50 is refused. pos
    // therefore never exceeds the size, which readMemory relies on.
    if (offset > m->bytes->size() || base + offset > m->bytes->size()) return -1;
    m->pos = base + offset;
    return 0;
}

int closeMemory(voidpf, voidpf stream)
{
    delete static_cast<MemoryStream*>(stream);
    return 0;
}

int errorMemory(voidpf, voidpf)
{
    return 0;
}

} // namespace

bool Archive::extractBytes(const std::string& package, const std::filesystem::path& destination)
{
    LOG_EVT("[Archive] Start extracting a package of %zu bytes to: %s", package.size(), utf8(destination).c_str());
    zlib_filefunc64_def table{};
    table.zopen64_file = openMemory;
    table.zread_file = readMemory;
    table.zwrite_file = writeMemory;
    table.ztell64_file = tellMemory;
    table.zseek64_file = seekMemory;
    table.zclose_file = closeMemory;
    table.zerror_file = errorMemory;
    // The cast is there because opaque is a plain void*; the callbacks only read through it. The
    // name "memory" below is ignored by openMemory.
    table.opaque = const_cast<std::string*>(&package);
    unzFile unzip = unzOpen2_64("memory", &table);
    if (!unzip) {
        const bool empty = package.size() == 22 && package.compare(0, 4, "PK\x05\x06", 4) == 0 &&
                           std::all_of(package.begin() + 4, package.end(), [](char c) { return c == 0; });
        if (empty) return createDirectory(destination);
        LOG_FLT("[Archive] Not a package: %zu bytes", package.size());
        return false;
    }
    return extractAndClose(unzip, destination);
}

// Accepts relative names whose parts are all real names: "a/b.txt" and "a/b/" pass, while
// "a/../b", "a//b", "/a" and "C:x" are refused. extractAll splits at the same separators, so the
// parts checked here are the ones it joins.
bool Archive::isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '\0') return false;
        if (c == '/' || c == '\\')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    // A folder entry ends with one separator.
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    const std::string& first = parts.front();
    if (first.size() >= 2 && first[1] == ':' &&
        ((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z')))
        return false;
    for (const auto& part : parts) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

bool Archive::compress(const std::filesystem::path& source, const std::filesystem::path& package, bool append)
{
    LOG_EVT("[Archive] Start compressing to package: %s", utf8(package).c_str());
    // Appending to a package that does not exist yet falls back to creating it.
    int mode = append && std::filesystem::exists(package) ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE;
    zlib_filefunc64_def table = fileFunctions();
    // Cleared so that the number logged below isn't left over from an earlier call.
    errno = 0;
    zipFile zip = zipOpen2_64(utf8(package).c_str(), mode, nullptr, &table);
    if (!zip) {
        LOG_FLT("[Archive] Failed to zip to: %s, erro: %d", utf8(package).c_str(), errno);
        return false;
    }
    bool added = false;
    try {
        added = std::filesystem::is_directory(source) ? addFolder(zip, source, std::string())
                                                      : addFile(zip, source, std::string());
    } catch (...) {
        zipClose(zip, nullptr);
        throw;
    }
    // Closing writes the central directory, without which the package cannot be read, so its
    // result counts as much as that of the entries.
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    if (!closed) LOG_FLT("[Archive] Failed to close zip: %s", utf8(package).c_str());
    if (!added && closed) std::filesystem::remove(package);
    return added && closed;
}

bool Archive::extract(const std::filesystem::path& package, const std::filesystem::path& destination)
{
    LOG_EVT("[Archive] Start extracting package: %s to: %s", utf8(package).c_str(), utf8(destination).c_str());
    zlib_filefunc64_def table = fileFunctions();
    unzFile unzip = unzOpen2_64(utf8(package).c_str(), &table);
    if (!unzip) {
        // A null handle also comes from a package without entries, which is a valid input whose
        // result is an empty destination folder.
        if (isEmptyPackage(package)) return createDirectory(destination);
        LOG_FLT("[Archive] Package not found: %s", utf8(package).c_str());
        return false;
    }
    return extractAndClose(unzip, destination);
}

} // namespace TKE
