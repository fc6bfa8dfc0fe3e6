#include "SSL/RecordIO.h"

#include <algorithm>
#include <cstring>
#include <mutex>

BIO_METHOD* RecordIO::method()
{
    static BIO_METHOD* m = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "record io");
        if (!made) return;
        if (BIO_meth_set_create(made,
                                [](BIO* bio) {
                                    BIO_set_init(bio, 1);
                                    return 1;
                                }) != 1 ||
            BIO_meth_set_read(made, &RecordIO::read) != 1 || BIO_meth_set_write(made, &RecordIO::write) != 1 ||
            BIO_meth_set_ctrl(made, &RecordIO::control) != 1) {
            BIO_meth_free(made);
            return;
        }
        m = made;
    });
    return m;
}

BIO* RecordIO::newBIO()
{
    BIO_METHOD* m = method();
    BIO* bio = m ? BIO_new(m) : nullptr;
    if (bio) BIO_set_data(bio, this);
    return bio;
}

int RecordIO::read(BIO* bio, char* out, int size)
{
    BIO_clear_retry_flags(bio);
    auto* io = static_cast<RecordIO*>(BIO_get_data(bio));
    if (!io || size <= 0) return 0;
    if (io->m_windowSize == 0) {
        BIO_set_retry_read(bio);
        return -1;
    }
    uint32_t n = std::min(io->m_windowSize, static_cast<uint32_t>(size));
    std::memcpy(out, io->m_window, n);
    io->m_window += n;
    io->m_windowSize -= n;
    return static_cast<int>(n);
}

int RecordIO::write(BIO* bio, const char* in, int size)
{
    BIO_clear_retry_flags(bio);
    auto* io = static_cast<RecordIO*>(BIO_get_data(bio));
    if (!io || size <= 0) return 0;
    io->m_output.append(in, static_cast<uint32_t>(size));
    return size;
}

long RecordIO::control(BIO* bio, int cmd, long, void*)
{
    auto* io = static_cast<RecordIO*>(BIO_get_data(bio));
    switch (cmd) {
    case BIO_CTRL_PENDING: return io ? static_cast<long>(io->m_windowSize) : 0;
    case BIO_CTRL_WPENDING: return io ? static_cast<long>(io->m_output.size()) : 0;
    case BIO_CTRL_FLUSH: return 1;
    default: return 0;
    }
}
