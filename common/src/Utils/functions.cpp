#include "Utils/functions.h"

#include "Log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Utils {

bool parseDecimal32(std::string_view text, uint32_t& out) noexcept
{
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

StrSlice formatDecimal(DecimalText& out, uint64_t value) noexcept
{
    char* end = out.buf + sizeof(out.buf);
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    out.text = StrSlice(p, static_cast<int32_t>(end - p));
    return out.text;
}

namespace {

inline bool urlSafe(uint8_t c) noexcept
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '!':
    case '$':
    case '(':
    case ')':
    case '*':
    case ',':
    case '-':
    case '.':
    case '/':
    case '_': return true;
    default: return false;
    }
}

inline int hexDigit(char c) noexcept
{
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - '0';
}

} // namespace

void appendUrlEncoded(std::string& out, StrSlice text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (int32_t i = 0; i < text.len; ++i) {
        const uint8_t c = static_cast<uint8_t>(text.ptr[i]);
        if (urlSafe(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            const char esc[3] = {'%', kHex[c >> 4], kHex[c & 15]};
            out.append(esc, 3);
        }
    }
}

void appendUrlEncoded(std::string& out, const char* text)
{
    appendUrlEncoded(out, StrSlice(text));
}

std::string bytesToHex(const void* bytes, size_t size, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(bytes);
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

void appendPath(std::string& out, StrSlice segment)
{
    if (segment.len <= 0) return;
    if (!out.empty() && out.back() == '/') {
        if (segment.ptr[0] == '/') segment.advance(1);
    } else if (segment.ptr[0] != '/') {
        out.push_back('/');
    }
    out.append(segment.ptr, static_cast<size_t>(segment.len));
}

char* ipv4ToString(char* buf, size_t bufSize, uint32_t address) noexcept
{
    std::snprintf(buf, bufSize, "%i.%i.%i.%i", static_cast<int>(address >> 24),
                  static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                  static_cast<int>(address & 0xFF));
    return buf;
}

uint32_t parseIPv4(const char* text, int32_t length) noexcept
{
    uint32_t result = 0;
    int32_t i = 0;
    for (int group = 0; group < 4; ++group) {
        uint32_t v = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') v = v * 10u + static_cast<uint32_t>(text[i++] - '0');
        if (i < length && text[i] == '.') ++i;
        result = result * 256u + v;
    }
    return result;
}

uint32_t parseIPv4(const char* text) noexcept
{
    return parseIPv4(text, static_cast<int32_t>(std::strlen(text)));
}

char* ipv6ToString(char* buf, const uint8_t address[16]) noexcept
{
    uint16_t g[8];
    for (int i = 0; i < 8; ++i) g[i] = static_cast<uint16_t>((address[2 * i] << 8) | address[2 * i + 1]);
    // The longest run of two or more zero groups; the first on a tie.
    int bestAt = -1, bestLen = 1;
    for (int i = 0; i < 8;) {
        if (g[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && g[j] == 0) ++j;
        if (j - i > bestLen) {
            bestAt = i;
            bestLen = j - i;
        }
        i = j;
    }
    char* p = buf;
    for (int i = 0; i < 8; ++i) {
        if (i == bestAt) {
            *p++ = ':';
            if (i == 0) *p++ = ':';
            i += bestLen - 1;
            continue;
        }
        p += std::snprintf(p, 6, "%x", g[i]);
        if (i < 7) *p++ = ':';
    }
    *p = '\0';
    return buf;
}

StrSlice nextLine(StrSlice& reader) noexcept
{
    int32_t i = 0;
    while (i < reader.len && reader.ptr[i] != '\r' && reader.ptr[i] != '\n') ++i;
    StrSlice line(reader.ptr, i);
    while (i < reader.len && (reader.ptr[i] == '\r' || reader.ptr[i] == '\n')) ++i;
    reader.advance(i);
    return line;
}

int32_t splitArgs(char* line, std::vector<StrSlice>& words)
{
    const StrSlice all(line);
    all.splitArgs(words);
    // Each word ends at the byte after it (blank, closing quote or the terminator).
    for (const StrSlice& w : words) {
        char* end = line + (w.ptr - line) + w.len;
        if (end < all.end()) *end = '\0';
    }
    return static_cast<int32_t>(words.size());
}

FILE* fopenUtf8(const char* path, const char* mode)
{
    return std::fopen(path, mode);
}

int openUtf8(const char* path, int flags, int mode)
{
    return ::open(path, flags, static_cast<mode_t>(mode));
}

int64_t readFull(int fd, void* buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -static_cast<int64_t>(errno);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t writeFull(int fd, const void* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, static_cast<const char*>(bytes) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -static_cast<int64_t>(errno);
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

bool renameFileUtf8(const char* newPath, const char* existingPath)
{
    return std::rename(existingPath, newPath) == 0;
}

bool removeFileUtf8(const char* path)
{
    return ::unlink(path) == 0;
}

void openOutputStreamUtf8(std::ofstream& stream, const char* path, std::ios_base::openmode mode)
{
    // open() sets failbit on failure, throwing when the stream's exception mask asks for it.
    stream.open(path, mode | std::ios_base::out);
}

namespace {

// The kernel id of a thread, which its nice value is set through. Another thread's id is read
// from its CPU-time clock id, whose encoding (~tid << 3 | flags) is part of the kernel ABI.
pid_t kernelThreadId(pthread_t thread)
{
    if (pthread_equal(thread, pthread_self())) return static_cast<pid_t>(::syscall(SYS_gettid));
    clockid_t clock;
    if (pthread_getcpuclockid(thread, &clock) != 0) return -1;
    return static_cast<pid_t>(~(clock >> 3));
}

} // namespace

void setThreadPriority(pthread_t thread, int level)
{
    int nice;
    switch (level) {
    case 1: nice = 19; break;
    case 2: nice = 0; break;
    case 3: nice = -20; break;
    default: return;
    }
    const pid_t tid = kernelThreadId(thread);
    if (tid <= 0) {
        LOG_WRN("setThreadPriority(%d): no such thread", level);
        return;
    }
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0) return;
    if (level == 3) {
        // Without the right to go below the soft limit, take the highest allowed.
        struct rlimit lim {};
        if (::getrlimit(RLIMIT_NICE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
            int allowed = 20 - static_cast<int>(lim.rlim_cur);
            int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
            if (allowed < current && ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), allowed) == 0) return;
        }
    }
    LOG_WRN("setThreadPriority(%d) failed: %s", level, std::strerror(errno));
}

} // namespace Utils

uint32_t hex2bin(const char* text, uint32_t length, uint8_t* out)
{
    const uint32_t bytes = length / 2;
    for (uint32_t i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(Utils::hexDigit(text[2 * i]) * 16 + Utils::hexDigit(text[2 * i + 1]));
    if (length & 1) LOG_PNC("hex2bin remain %u chars", length - bytes * 2);
    return bytes;
}

uint32_t hex2bin(const char* text, uint8_t* out)
{
    return hex2bin(text, static_cast<uint32_t>(std::strlen(text)), out);
}
