/*
 * Sends a line to the native log by loading it into the instance's buffer and passing pointer and
 * length to the function for its level. A thread-local pointer records which log named the thread
 * last, so write() knows when to put its own name back.
 */
#include "TKD/TkdLog.h"

#include "ffi_generated_main.h"

namespace TKD {

namespace {

// The log that last named this thread in the native log.
thread_local const TkdLog* t_named = nullptr;

} // namespace

// Clears the mark so that a later log at the same address is not taken for the one that named the
// thread.
TkdLog::~TkdLog()
{
    if (t_named == this) t_named = nullptr;
}

void TkdLog::nameThread()
{
    m_buf.load(m_threadName);
    m_main.log_setThreadName(m_buf.data(), static_cast<uint32_t>(m_buf.length()));
    t_named = this;
}

template <class Fn>
void TkdLog::write(Fn& fn, const QString& text)
{
    // Must come before the text is loaded: nameThread() uses the same buffer and would overwrite
    // the line. A log without a name leaves the thread's name alone.
    if (t_named != this && !m_threadName.isNull()) nameThread();
    m_buf.load(text);
    fn(m_buf.data(), static_cast<uint32_t>(m_buf.length()));
}

void TkdLog::debug(const QString& text)
{
    write(m_main.log_debug, text);
}
void TkdLog::info(const QString& text)
{
    write(m_main.log_info, text);
}
void TkdLog::event(const QString& text)
{
    write(m_main.log_event, text);
}
void TkdLog::warning(const QString& text)
{
    write(m_main.log_warning, text);
}
void TkdLog::error(const QString& text)
{
    write(m_main.log_error, text);
}
void TkdLog::panic(const QString& text)
{
    write(m_main.log_panic, text);
}
void TkdLog::setThreadName(const QString& name)
{
    m_threadName = name;
    nameThread();
}

} // namespace TKD
