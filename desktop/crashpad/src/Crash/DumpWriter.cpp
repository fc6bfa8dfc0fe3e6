#include "Crash/DumpWriter.h"

#include "Crash/DumpFormat.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace Crash {

namespace {

class Out {
public:
    template <class T>
    void num(T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<char>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    void text(const std::string& s)
    {
        num(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    void section(uint32_t type, const std::string& payload)
    {
        num(type);
        num(uint32_t{0});
        num(static_cast<uint64_t>(payload.size()));
        bytes += payload;
        ++sections;
    }
    std::string bytes;
    uint32_t sections = 0;
};

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string exceptionSection(const CrashMessage& m)
{
    Out o;
    o.num(m.signal);
    o.num(m.code);
    o.num(m.address);
    o.num(m.tid);
    uint32_t n = m.registerCount <= CrashMessage::kMaxRegisters ? m.registerCount : CrashMessage::kMaxRegisters;
    o.num(n);
    for (uint32_t i = 0; i < n; ++i) o.num(m.registers[i]);
    return o.bytes;
}

std::vector<int32_t> threadIds(pid_t pid)
{
    std::vector<int32_t> ids;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] >= '0' && e->d_name[0] <= '9') ids.push_back(std::atoi(e->d_name));
        ::closedir(d);
    }
    return ids;
}

std::string threadsSection(pid_t pid, const std::vector<int32_t>& ids)
{
    Out o;
    o.num(static_cast<uint32_t>(ids.size()));
    for (int32_t tid : ids) {
        std::string name = readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        o.num(tid);
        o.text(name);
    }
    return o.bytes;
}

// The end of the mapping of maps that holds address, or 0; readable tells whether it may be read.
uint64_t mappingEnd(const std::string& maps, uint64_t address, bool* readable = nullptr)
{
    std::istringstream in(maps);
    std::string line;
    while (std::getline(in, line)) {
        uint64_t lo = 0, hi = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64 " %4s", &lo, &hi, perms) >= 2 && address >= lo &&
            address < hi) {
            if (readable) *readable = perms[0] == 'r';
            return hi;
        }
    }
    return 0;
}

// The window of the stack of thread tid from its stack pointer sp; empty when sp lies in no mapping.
std::string stackSection(pid_t pid, int32_t tid, uint64_t sp, const std::string& maps, std::string& error)
{
    bool readable = false;
    uint64_t end = mappingEnd(maps, sp, &readable);
    if (!end) return {};
    uint64_t start = sp > DumpFormat::kRedZone ? sp - DumpFormat::kRedZone : 0;
    if (mappingEnd(maps, start) != end) start = sp; // the red zone lies outside the mapping
    if (!readable) {
        // A stack overflow: the pointer is in the guard page; the stack is the mapping above it.
        start = end;
        end = mappingEnd(maps, start, &readable);
        if (!end || !readable) return {};
    }
    uint64_t length = end - start < DumpFormat::kStackWindow ? end - start : DumpFormat::kStackWindow;
    std::string bytes(length, '\0');
    iovec local{bytes.data(), length};
    iovec remote{reinterpret_cast<void*>(start), length};
    ssize_t got = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (got < 0) {
        error = std::string("process_vm_readv: ") + std::strerror(errno);
        return {};
    }
    bytes.resize(static_cast<size_t>(got));
    Out o;
    o.num(tid);
    o.num(start);
    o.num(static_cast<uint64_t>(bytes.size()));
    o.bytes += bytes;
    return o.bytes;
}

// The stack pointer of a thread waiting in the kernel, from /proc/<pid>/task/<tid>/syscall
// ("<nr> <args…> <sp> <pc>"); 0 while it runs or when the file cannot be read.
uint64_t waitingStackPointer(pid_t pid, int32_t tid)
{
    std::istringstream in(readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/syscall"));
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    if (fields.size() < 3 || fields[0] == "running") return 0;
    return std::strtoull(fields[fields.size() - 2].c_str(), nullptr, 16);
}

} // namespace

bool DumpWriter::write(pid_t pid, const CrashMessage& message, const std::string& path, std::string& error)
{
    std::string proc = "/proc/" + std::to_string(pid);
    std::string maps = readText(proc + "/maps");
    Out body;
    body.section(DumpFormat::Exception, exceptionSection(message));
    {
        Out p;
        p.num(static_cast<int32_t>(pid));
        char exe[4096];
        ssize_t n = ::readlink((proc + "/exe").c_str(), exe, sizeof exe);
        p.text(n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string());
        body.section(DumpFormat::Process, p.bytes);
    }
    const std::vector<int32_t> threads = threadIds(pid);
    body.section(DumpFormat::Threads, threadsSection(pid, threads));
    body.section(DumpFormat::Maps, maps);
    // The crashed thread's stack first, then those of the threads waiting in the kernel.
    std::string stackError;
    if (message.stackPointerIndex < message.registerCount && message.registerCount <= CrashMessage::kMaxRegisters) {
        std::string stack =
            stackSection(pid, message.tid, message.registers[message.stackPointerIndex], maps, stackError);
        if (!stack.empty()) body.section(DumpFormat::Stack, stack);
    }
    for (int32_t tid : threads) {
        if (tid == message.tid) continue;
        std::string ignored;
        if (uint64_t sp = waitingStackPointer(pid, tid)) {
            std::string stack = stackSection(pid, tid, sp, maps, ignored);
            if (!stack.empty()) body.section(DumpFormat::Stack, stack);
        }
    }

    Out file;
    file.bytes.append(DumpFormat::kMagic, sizeof DumpFormat::kMagic);
    file.num(DumpFormat::kVersion);
    file.num(body.sections);
    file.bytes += body.bytes;

    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const char* p = file.bytes.data();
    size_t left = file.bytes.size();
    while (left) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    ::close(fd);
    error = stackError;
    return true;
}

} // namespace Crash
