#pragma once
// TKD::TkdLog: the log of one UI instance, written through the native log with the source field
// "ux code". Every line passes through the one shared buffer (grown to the longest line). The
// windows' instances share the GUI thread: a line written after another instance named the thread
// names it again first, so each instance's lines carry its own name.
#include "TKD/TkdStringBuf.h"

#include <QString>

namespace TKD {

class TkdFfiMain;

class TkdLog {
public:
    explicit TkdLog(TkdFfiMain& main) : m_main(main) {}
    TkdLog(const TkdLog&) = delete;
    TkdLog& operator=(const TkdLog&) = delete;
    ~TkdLog();

    void debug(const QString& text);
    void info(const QString& text);
    void event(const QString& text);
    void warning(const QString& text);
    void error(const QString& text);
    void panic(const QString& text);
    void setThreadName(const QString& name);
    // The buffer's first allocation: 4096 bytes.
    void createStringBuffer() { m_buf.create(4096); }

    const TkdStringBuf& buffer() const { return m_buf; }

private:
    template <class Fn>
    void write(Fn& fn, const QString& text);
    // Gives the calling thread this log's name.
    void nameThread();

    TkdFfiMain& m_main;
    TkdStringBuf m_buf;
    QString m_threadName;
};

} // namespace TKD
