#include "Log/formatLine.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace Log {

namespace {

// Per-thread state of the line writer: the name, the thread field built from it, and the date and
// time text of the last second seen (localtime_r runs once per second and thread).
struct ThreadSlot {
    std::string name;
    std::string field;
    bool fieldReady = false;
    time_t stampSec = LLONG_MIN;
    size_t stampLen = 0;
    char stamp[48];
};

// Set once the slot is destroyed at thread exit, for records logged by later thread-local destructors.
thread_local bool t_slotGone = false;

struct ThreadSlotHolder {
    ~ThreadSlotHolder() { t_slotGone = true; }
    ThreadSlot slot;
};

thread_local ThreadSlotHolder t_slot;

void buildField(ThreadSlot& s)
{
    s.field.clear();
    if (!s.name.empty()) {
        if (s.name.size() < 8) s.field.assign(8 - s.name.size(), ' ');
        s.field += s.name;
    } else {
        pid_t tid = gettid();
        if (tid == 0) {
            s.field = "{Not-any-thread}";
        } else {
            char hex[16];
            int n = std::snprintf(hex, sizeof(hex), "%8x", static_cast<unsigned>(tid));
            s.field.assign(hex, n > 0 ? static_cast<size_t>(n) : 0);
        }
    }
    s.fieldReady = true;
}

// Writes the decimal digits of v ending just before end; returns the first digit's position.
char* digitsBackwards(char* end, uint32_t v) noexcept
{
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}

} // namespace

const char* levelTag(uint32_t level) noexcept
{
    switch (level) {
    case 0x1: return "PNC";
    case 0x2: return "FLT";
    case 0x4: return "WRN";
    case 0x8: return "INF";
    case 0x10: return "EVT";
    case 0x10000: return "DBG";
    case 0x20000: return "MA1";
    case 0x40000: return "IO1";
    case 0x100000: return "DG2";
    case 0x200000: return "MA2";
    case 0x400000: return "IO2";
    case 0x1000000: return "DG3";
    case 0x2000000: return "MA3";
    case 0x4000000: return "IO3";
    default: return nullptr;
    }
}

namespace {

void formatLineWith(ThreadSlot& s, std::string& out, uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    if (!s.fieldReady) buildField(s);

    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec != s.stampSec) {
        tm t;
        time_t sec = ts.tv_sec;
        localtime_r(&sec, &t);
        int n = std::snprintf(s.stamp, sizeof(s.stamp), "[%i-%02i-%02i %02i:%02i:%02i.", t.tm_year + 1900, t.tm_mon + 1,
                              t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        s.stampLen = n > 0 ? static_cast<size_t>(n) : 0;
        s.stampSec = ts.tv_sec;
    }

    // Date and time up to the thread field.
    char head[64];
    std::memcpy(head, s.stamp, s.stampLen);
    char* p = head + s.stampLen;
    unsigned ms = static_cast<unsigned>(ts.tv_nsec / 1000000);
    *p++ = static_cast<char>('0' + ms / 100);
    *p++ = static_cast<char>('0' + ms / 10 % 10);
    *p++ = static_cast<char>('0' + ms % 10);
    std::memcpy(p, "] [", 3);
    p += 3;

    size_t textLen = text.size() > 0 ? static_cast<size_t>(text.size()) : 0;
    out.reserve(out.size() + static_cast<size_t>(p - head) + s.field.size() + 48 + textLen);
    out.append(head, static_cast<size_t>(p - head));
    out.append(s.field);

    // Level part, then the source field.
    p = head;
    if (const char* tag = levelTag(level)) {
        std::memcpy(p, "] [", 3);
        std::memcpy(p + 3, tag, 3);
        std::memcpy(p + 6, "] [", 3);
        p += 9;
    } else {
        char num[12];
        char* end = num + sizeof(num);
        char* first = digitsBackwards(end, level);
        *p++ = ']';
        *p++ = ' ';
        *p++ = '[';
        std::memcpy(p, first, static_cast<size_t>(end - first));
        p += end - first;
        std::memcpy(p, "] [", 3);
        p += 3;
    }

    // Base name: after the last path separator of either kind.
    const char* base = file ? file : "";
    for (const char* c = base; *c; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    char* field = p;
    std::memset(field, ' ', 15);
    size_t baseLen = std::strlen(base);
    std::memcpy(field, base, baseLen < 15 ? baseLen : 15);
    if (line != 0) {
        char* first = digitsBackwards(field + 15, static_cast<uint32_t>(line));
        first[-1] = ':';
    } else {
        field[14] = ':';
    }
    field[15] = ']';
    field[16] = ' ';
    p = field + 17;
    out.append(head, static_cast<size_t>(p - head));

    if (textLen) out.append(text.data(), textLen);
    out.push_back('\n');
}

} // namespace

void formatLine(std::string& out, uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    if (t_slotGone) {
        ThreadSlot spare;
        formatLineWith(spare, out, level, file, line, text);
        return;
    }
    formatLineWith(t_slot.slot, out, level, file, line, text);
}

namespace detail {

void setCurrentThreadName(Utils::StrSlice name)
{
    if (t_slotGone) return;
    ThreadSlot& s = t_slot.slot;
    s.name.assign(name.view());
    s.fieldReady = false;
}

const std::string& currentThreadName() noexcept
{
    static const std::string none;
    return t_slotGone ? none : t_slot.slot.name;
}

} // namespace detail

} // namespace Log
