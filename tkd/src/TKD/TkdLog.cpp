#include "TKD/TkdLog.h"

#include "ffi_generated_main.h"

namespace TKD {

template <class Fn>
void TkdLog::write(Fn& fn, const QString& text)
{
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
    write(m_main.log_setThreadName, name);
}

} // namespace TKD
