#include "SSL/RecordWindow.h"

#include <openssl/bio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

BIO_METHOD* RecordWindow::method()
{
    static BIO_METHOD* m = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "record window");
        if (!made) return;
        if (BIO_meth_set_create(made, [](BIO* bio) {
                BIO_set_init(bio, 1);
                return 1;
            }) != 1 ||
            BIO_meth_set_read(made, &RecordWindow::read) != 1 ||
            BIO_meth_set_ctrl(made, &RecordWindow::control) != 1) {
            BIO_meth_free(made);
            return;
        }
        m = made;
    });
    return m;
}

BIO* RecordWindow::newBIO()
{
    BIO_METHOD* m = method();
    BIO* bio = m ? BIO_new(m) : nullptr;
    if (bio) BIO_set_data(bio, this);
    return bio;
}

int RecordWindow::read(BIO* bio, char* out, int size)
{
    BIO_clear_retry_flags(bio);
    auto* w = static_cast<RecordWindow*>(BIO_get_data(bio));
    if (!w || size <= 0) return 0;
    if (w->m_size == 0) {
        BIO_set_retry_read(bio);
        return -1;
    }
    uint32_t n = std::min(w->m_size, static_cast<uint32_t>(size));
    std::memcpy(out, w->m_data, n);
    w->m_data += n;
    w->m_size -= n;
    return static_cast<int>(n);
}

long RecordWindow::control(BIO* bio, int cmd, long, void*)
{
    auto* w = static_cast<RecordWindow*>(BIO_get_data(bio));
    switch (cmd) {
    case BIO_CTRL_PENDING:
        return w ? static_cast<long>(w->m_size) : 0;
    case BIO_CTRL_FLUSH:
        return 1;
    default:
        return 0;
    }
}
