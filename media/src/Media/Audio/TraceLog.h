#pragma once
// Media::Audio::TraceLog: the media layer's own message log, for sinks that copy it elsewhere. A
// message reaches each sink whose minimum severity it meets; texts end with a line feed. With no
// sink a message goes nowhere (or to standard error when that copy is switched on). Any thread.
#include <string>

namespace Media::Audio {

enum class TraceSeverity { Sensitive = 0, Verbose, Info, Warning, Error, None };

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void onMessage(const std::string& text) = 0;
    virtual void onMessage(const std::string& text, TraceSeverity severity) = 0;
    virtual void onMessage(const std::string& text, TraceSeverity severity, const char* tag) = 0;
};

class TraceLog {
public:
    static void addSink(TraceSink* sink, TraceSeverity minimum);
    static void removeSink(TraceSink* sink);
    static void setLogThreads(bool on);
    static void setLogToStderr(bool on);
    // Formats the message ("[tid] " first when thread ids are on) and hands it on.
    static void write(TraceSeverity severity, const std::string& text, const char* tag = nullptr);
    // The media layer's own messages: printf-style, formatted only when a sink or standard error takes them.
    static void print(TraceSeverity severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace Media::Audio
