#pragma once
// Small text, address, file and thread helpers of the foundation. Reentrant.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ios>
#include <string>
#include <string_view>
#include <vector>

#include <pthread.h>

namespace Utils {

// The decimal digits of a value, written at the end of buf; text points at them. Not copyable,
// since text points into the object itself.
struct DecimalText {
    DecimalText() = default;
    DecimalText(const DecimalText&) = delete;
    DecimalText& operator=(const DecimalText&) = delete;
    StrSlice text;
    char buf[24];
};
// Writes the digits of value into out and returns out.text.
StrSlice formatDecimal(DecimalText& out, uint64_t value) noexcept;
// Reads text made only of 1 to 10 decimal digits whose value fits 32 bits; false otherwise.
bool parseDecimal32(std::string_view text, uint32_t& out) noexcept;

// Appends text with every byte outside a-z A-Z 0-9 ! $ ( ) * , - . / _ as %XX (upper-case hex).
void appendUrlEncoded(std::string& out, StrSlice text);
void appendUrlEncoded(std::string& out, const char* text);
// Two hex digits per byte (lower case unless upperCase).
std::string bytesToHex(const void* bytes, size_t size, bool upperCase = false);
// Appends a path segment with exactly one '/' at the join; an empty segment appends nothing.
void appendPath(std::string& out, StrSlice segment);

// IPv4 as "%i.%i.%i.%i", most significant byte of the host-order address first. Returns buf.
char* ipv4ToString(char* buf, size_t bufSize, uint32_t address) noexcept;
// Four groups of decimal digits, each followed by an optional '.', into a host-order address
// (first group highest); a group without digits counts as 0; no other check.
uint32_t parseIPv4(const char* text) noexcept;
uint32_t parseIPv4(const char* text, int32_t length) noexcept;
inline uint32_t parseIPv4Text(const char* text, int32_t length) noexcept
{
    return parseIPv4(text, length);
}
// RFC 5952 text of a 16-byte address into buf (at least 40 bytes). Returns buf.
char* ipv6ToString(char* buf, const uint8_t address[16]) noexcept;

// The line up to the first CR or LF; the reader advances past it and every CR/LF after it.
StrSlice nextLine(StrSlice& reader) noexcept;
// Splits a zero-terminated line in place by the word rules of StrSlice::splitArgs, writing a
// zero byte after each word. words is cleared first; returns the word count.
int32_t splitArgs(char* line, std::vector<StrSlice>& words);

// Files by UTF-8 paths. Failures are reported by the result (errno set), never thrown.
FILE* fopenUtf8(const char* path, const char* mode);
int openUtf8(const char* path, int flags, int mode = 0666);
// Reads until count bytes, end of file or an error: the bytes read, or -errno of the failing read.
int64_t readFull(int fd, void* buffer, size_t count);
// Writes all bytes: count, or -errno of the failing write.
int64_t writeFull(int fd, const void* bytes, size_t count);
// Renames existingPath to newPath; true on success.
bool renameFileUtf8(const char* newPath, const char* existingPath);
// Deletes the file; true on success (a missing file is reported as failure with ENOENT).
bool removeFileUtf8(const char* path);
// Opens the stream for output; on failure sets failbit (which throws when the stream asks).
void openOutputStreamUtf8(std::ofstream& stream, const char* path, std::ios_base::openmode mode = std::ios_base::out);
// 1 = lowest, 2 = normal, 3 = highest scheduling priority; other levels change nothing.
void setThreadPriority(pthread_t thread, int level);

} // namespace Utils

// Pairs of hex digits to bytes; returns length / 2. A trailing odd digit is ignored (logged).
// Bytes other than 0-9 a-f A-F are taken as byte - '0' unchecked.
uint32_t hex2bin(const char* text, uint32_t length, uint8_t* out);
uint32_t hex2bin(const char* text, uint8_t* out);
