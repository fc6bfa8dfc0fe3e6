/*
 * Decides whether a link or a local file may be handed to the desktop. isAllowedUrl judges a link
 * by its scheme; decideFile opens the folder step by step, then judges the opened file by type,
 * permissions, content and extension, in that order. The content comes from sniff, which looks at
 * the first bytes and asks officeZip about zip files; extensionFits then compares it with the
 * name. Once the file is known to be regular, a refusal still offers its folder, and only a file
 * that passes every check gets Open.
 */
#include "TKD/OpenPolicy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace TKD::OpenPolicy {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter keeps bytes above 0x7F from reaching tolower as negative values,
    // which it does not accept.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A descriptor closed at the end of the scope.
struct Fd {
    explicit Fd(int v = -1) : fd(v) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    void reset(int v)
    {
        // The caller's argument is evaluated before this close, so decideFile can pass the result
        // of an openat relative to the old descriptor.
        if (fd >= 0) ::close(fd);
        fd = v;
    }
    int fd;
};

enum class Kind { Unknown, Image, Pdf, Office, Text, Audio, Video };

// The extensions the desktop maps to each kind's passive viewers.
bool extensionFits(Kind kind, const std::string& ext, std::string_view detail)
{
    auto in = [&](std::initializer_list<std::string_view> list) {
        return std::find(list.begin(), list.end(), ext) != list.end();
    };
    switch (kind) {
    case Kind::Image:
        if (detail == "png") return in({"png"});
        if (detail == "jpeg") return in({"jpg", "jpeg", "jpe"});
        if (detail == "gif") return in({"gif"});
        if (detail == "webp") return in({"webp"});
        if (detail == "bmp") return in({"bmp"});
        if (detail == "tiff") return in({"tif", "tiff"});
        if (detail == "heif") return in({"heic", "heif", "avif"});
        return false;
    case Kind::Pdf: return in({"pdf"});
    case Kind::Office:
        if (detail == "ole") return in({"doc", "xls", "ppt"});
        if (detail == "rtf") return in({"rtf"});
        if (detail == "docx") return in({"docx"});
        if (detail == "xlsx") return in({"xlsx"});
        if (detail == "pptx") return in({"pptx"});
        if (detail == "odt") return in({"odt"});
        if (detail == "ods") return in({"ods"});
        if (detail == "odp") return in({"odp"});
        return false;
    case Kind::Text: return in({"txt", "text", "md", "csv", "tsv", "log"});
    case Kind::Audio:
        if (detail == "mp3") return in({"mp3"});
        // "ogg" is accepted here and under Video, since both use the same container; sniff picks
        // the kind.
        if (detail == "ogg") return in({"ogg", "oga", "opus"});
        if (detail == "flac") return in({"flac"});
        if (detail == "wav") return in({"wav"});
        if (detail == "m4a") return in({"m4a"});
        return false;
    case Kind::Video:
        if (detail == "mp4") return in({"mp4", "m4v", "mov", "3gp"});
        if (detail == "matroska") return in({"mkv", "webm"});
        if (detail == "avi") return in({"avi"});
        if (detail == "ogg") return in({"ogv", "ogg"});
        return false;
    case Kind::Unknown: return false;
    }
    return false;
}

// detail views a string literal in sniff or officeZip, so it stays valid after their buffers are
// gone.
struct Content {
    Kind kind = Kind::Unknown;
    std::string_view detail;
};

bool startsWith(std::string_view h, std::string_view prefix)
{
    return h.substr(0, prefix.size()) == prefix;
}

// Valid UTF-8 without NUL or other control bytes than tab, line ends and form feed; the last
// character may be cut off by the end of the head.
bool isPlainText(std::string_view h, bool whole)
{
    size_t i = 0;
    while (i < h.size()) {
        const auto c = static_cast<unsigned char>(h[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
            if (c == 0x7F) return false;
            ++i;
            continue;
        }
        // Length by lead byte: 0xC2 to 0xDF gives 2, 0xE0 to 0xEF 3, 0xF0 to 0xF4 4, and 0x80 to
        // 0xC1 gives 0. Bytes from 0xF5 up come out as 3, which is why the next line tests them
        // again.
        const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (n == 0 || (c >= 0xF0 && n != 4)) return false;
        // A lead byte 0xC3 at the very end passes when the file goes on after the head, but not
        // when the head is the whole file.
        if (i + n > h.size()) return !whole;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(h[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The zip's central directory names (bounded): what kind of office document it is, if one.
std::string_view officeZip(int fd, uint64_t size, std::string_view head)
{
    // OpenDocument: a stored "mimetype" entry first.
    if (head.size() > 30 && head.substr(30).starts_with("mimetype")) {
        // A local zip header has 30 fixed bytes and the name takes 8, so the rest starts at 38.
        // The type is searched for, not expected at once, because an extra field may come before
        // it.
        const std::string_view rest = head.substr(38);
        const size_t at = rest.find("application/vnd.oasis.opendocument.");
        if (at != std::string_view::npos && at < 64) {
            // 35 is the length of the prefix just found. The tests with "-" refuse variants such
            // as "text-template".
            const std::string_view type = rest.substr(at + 35);
            if (startsWith(type, "text") && !startsWith(type, "text-")) return "odt";
            if (startsWith(type, "spreadsheet") && !startsWith(type, "spreadsheet-")) return "ods";
            if (startsWith(type, "presentation") && !startsWith(type, "presentation-")) return "odp";
        }
        return {};
    }
    // Office Open XML: "[Content_Types].xml" and the part folder of one kind.
    constexpr uint64_t kTail = 65535 + 22;
    // The end record has 22 bytes and a comment of at most 65535, so the last 65557 bytes must
    // hold it; a smaller file is read whole.
    const uint64_t tailSize = std::min(size, kTail);
    std::string tail(tailSize, '\0');
    if (::pread(fd, tail.data(), tailSize, static_cast<off_t>(size - tailSize)) != static_cast<ssize_t>(tailSize))
        return {};
    const size_t eocd = tail.rfind(std::string_view("PK\x05\x06", 4));
    if (eocd == std::string::npos || eocd + 22 > tail.size()) return {};
    auto u16 = [](const char* p) { return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8; };
    auto u32 = [&](const char* p) { return u16(p) | u16(p + 2) << 16; };
    const uint64_t cdSize = u32(tail.data() + eocd + 12), cdOffset = u32(tail.data() + eocd + 16);
    // The directory is held to 4 MiB before a buffer of its size is made, and the sum is taken in
    // 64 bits, so two large 32-bit values cannot wrap past the size test.
    if (cdSize == 0 || cdSize > (4u << 20) || cdOffset + cdSize > size) return {};
    std::string cd(cdSize, '\0');
    if (::pread(fd, cd.data(), cdSize, static_cast<off_t>(cdOffset)) != static_cast<ssize_t>(cdSize)) return {};
    bool types = false, word = false, sheet = false, slides = false, macros = false;
    // Each entry has 46 fixed bytes, then name, extra field and comment: "[Content_Types].xml"
    // with neither of the last two puts the next entry 46 + 19 = 65 bytes on. The walk ends at the
    // first entry without the signature or with a name running past the buffer.
    for (size_t at = 0; at + 46 <= cd.size() && cd.compare(at, 4, "PK\x01\x02", 4) == 0;) {
        const size_t nameLength = u16(cd.data() + at + 28);
        const size_t next = at + 46 + nameLength + u16(cd.data() + at + 30) + u16(cd.data() + at + 32);
        if (at + 46 + nameLength > cd.size()) break;
        const std::string_view name(cd.data() + at + 46, nameLength);
        types |= name == "[Content_Types].xml";
        word |= startsWith(name, "word/");
        sheet |= startsWith(name, "xl/");
        slides |= startsWith(name, "ppt/");
        macros |= name.find("vbaProject") != std::string_view::npos;
        at = next;
    }
    // Exactly one part folder must be there: "word/" together with "xl/" is refused, and so is a
    // package with a vbaProject entry.
    if (!types || macros || int(word) + int(sheet) + int(slides) != 1) return {};
    return word ? "docx" : sheet ? "xlsx" : "pptx";
}

Content sniff(int fd, uint64_t size)
{
    char buffer[4096];
    const ssize_t n = ::pread(fd, buffer, sizeof(buffer), 0);
    if (n < 0) return {};
    const std::string_view h(buffer, static_cast<size_t>(n));
    auto at = [&](size_t offset, std::string_view magic) {
        return h.size() >= offset + magic.size() && h.substr(offset, magic.size()) == magic;
    };
    if (startsWith(h, "\x89PNG\r\n\x1a\n")) return {Kind::Image, "png"};
    if (startsWith(h, "\xFF\xD8\xFF")) return {Kind::Image, "jpeg"};
    if (startsWith(h, "GIF87a") || startsWith(h, "GIF89a")) return {Kind::Image, "gif"};
    // Three formats share the RIFF start; the four bytes at offset 8 tell them apart.
    if (startsWith(h, "RIFF") && at(8, "WEBP")) return {Kind::Image, "webp"};
    if (startsWith(h, "RIFF") && at(8, "WAVE")) return {Kind::Audio, "wav"};
    if (startsWith(h, "RIFF") && at(8, "AVI ")) return {Kind::Video, "avi"};
    if (startsWith(h, "BM") && h.size() >= 26) return {Kind::Image, "bmp"};
    // The lengths are given because each magic holds a zero byte, where a view made from the plain
    // literal would end.
    if (startsWith(h, std::string_view("II*\0", 4)) || startsWith(h, std::string_view("MM\0*", 4)))
        return {Kind::Image, "tiff"};
    if (at(4, "ftyp")) {
        const std::string_view brand = h.size() >= 12 ? h.substr(8, 4) : std::string_view();
        if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "avif") return {Kind::Image, "heif"};
        if (brand == "M4A ") return {Kind::Audio, "m4a"};
        if (brand == "isom" || brand == "iso2" || brand == "mp41" || brand == "mp42" || brand == "avc1" ||
            brand == "qt  " || brand == "M4V " || startsWith(brand, "3gp"))
            return {Kind::Video, "mp4"};
        // An ftyp file of another brand ends here as unknown and does not fall through to the
        // later tests.
        return {};
    }
    if (startsWith(h, "%PDF-")) return {Kind::Pdf, "pdf"};
    if (startsWith(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return {Kind::Office, "ole"};
    if (startsWith(h, "{\\rtf")) return {Kind::Office, "rtf"};
    if (startsWith(h, std::string_view("PK\x03\x04", 4))) {
        const std::string_view office = officeZip(fd, size, h);
        return office.empty() ? Content{} : Content{Kind::Office, office};
    }
    if (startsWith(h, "OggS")) {
        const bool video = h.find("\x80theora") != std::string_view::npos;
        return {video ? Kind::Video : Kind::Audio, "ogg"};
    }
    if (startsWith(h, "fLaC")) return {Kind::Audio, "flac"};
    if (startsWith(h, "ID3") || (h.size() >= 2 && uint8_t(h[0]) == 0xFF && (uint8_t(h[1]) & 0xE0) == 0xE0))
        return {Kind::Audio, "mp3"};
    if (startsWith(h, "\x1A\x45\xDF\xA3")) return {Kind::Video, "matroska"};
    // Text last: a script or a desktop entry is text too.
    if (startsWith(h, "#!") || h.find("[Desktop Entry]") != std::string_view::npos) return {};
    // n == size tells isPlainText that the head is the whole file. An empty file counts as text,
    // having no byte that fails.
    if (isPlainText(h, static_cast<uint64_t>(n) == size)) return {Kind::Text, "text"};
    return {};
}

// Only the user and root can change what a name in this folder (or the file) refers to.
bool othersCanChange(const struct stat& st, bool folder)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return true;
    // In a sticky folder only the owner of an entry, of the folder, or root may rename or delete
    // it, so a root-owned folder of mode 1777 passes. The sticky bit does not excuse a file.
    if (st.st_mode & S_IWOTH) return !(folder && (st.st_mode & S_ISVTX));
    // Group write is accepted when the group is the process's own: mode 0775 with that group
    // passes, with another group it does not.
    if (st.st_mode & S_IWGRP) return st.st_gid != ::getegid() && !(folder && (st.st_mode & S_ISVTX));
    return false;
}

} // namespace

bool isAllowedUrl(std::string_view url)
{
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "https" || scheme == "http" || scheme == "tallik")
        return url.substr(colon + 1).starts_with("//") || scheme == "tallik";
    return scheme == "mailto" || scheme == "tel";
}

FileDecision decideFile(const std::string& path)
{
    FileDecision d;
    if (path.empty() || path[0] != '/' || path.back() == '/') {
        d.why = "not an absolute path of a file";
        return d;
    }
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    if (name == "." || name == "..") {
        d.why = "not a file";
        return d;
    }
    // The folder without links, then walked from "/" one folder at a time without following any.
    char resolved[PATH_MAX];
    // Links in the folder part are resolved here, so the walk below can refuse any link it meets:
    // one found there appeared after this call.
    if (!::realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), resolved)) {
        d.why = "not found";
        return d;
    }
    const std::string folder = resolved;
    Fd dir(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    bool folderSafe = dir.fd >= 0 && ::fstat(dir.fd, &st) == 0 && !othersCanChange(st, true);
    // For "/home/u" the parts are "home" (1 to 5) and "u" (6 to 7); for "/" alone the loop does
    // not run and dir stays the root.
    for (size_t start = 1; dir.fd >= 0 && start < folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        const std::string part = folder.substr(start, end - start);
        start = end + 1;
        dir.reset(::openat(dir.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A folder others can change does not stop the walk, since the file may still be shown in
        // it, just not opened. A failed open leaves dir.fd negative, which ends the loop.
        if (dir.fd < 0 || ::fstat(dir.fd, &st) != 0 || othersCanChange(st, true)) folderSafe = false;
    }
    if (dir.fd < 0) {
        d.why = "not found";
        return d;
    }
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open of a pipe from
    // waiting for a writer. The type is checked afterwards on the descriptor, so it belongs to the
    // very file that was opened.
    Fd file(::openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ELOOP) {
            d = {FileAction::ShowFolder, folder, "a symbolic link"};
        } else {
            d.why = "not found";
        }
        return d;
    }
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        d.why = "not a regular file";
        return d;
    }
    // From here on a refusal sets only why and keeps ShowFolder with the resolved folder.
    d = {FileAction::ShowFolder, folder, ""};
    if (!folderSafe || othersCanChange(st, false)) {
        d.why = "in a folder or of a kind others can change";
        return d;
    }
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) {
        d.why = "executable";
        return d;
    }
    const size_t dot = name.rfind('.');
    // "Report.PDF" gives "pdf" and "a.tar.gz" gives "gz"; ".profile" and a name without a dot give
    // an empty extension, which fits no kind.
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : lower(name.substr(dot + 1));
    const Content content = sniff(file.fd, static_cast<uint64_t>(st.st_size));
    if (content.kind == Kind::Unknown) {
        d.why = "not a picture, document, text, sound or video";
        return d;
    }
    if (!extensionFits(content.kind, ext, content.detail)) {
        d.why = "a name that does not fit its content";
        return d;
    }
    // The root folder already ends in a slash, so it is handled apart to avoid "//name".
    return {FileAction::Open, folder == "/" ? "/" + name : folder + "/" + name, ""};
}

} // namespace TKD::OpenPolicy
