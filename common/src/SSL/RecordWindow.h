#pragma once
// RecordWindow: the input side of a TLS object without a copy: a BIO that reads from bytes the
// owner points it at (a record in the owner's receive buffer) and asks to retry once they are
// taken. The bytes must stay put while the library reads them. Thread: the owner's.
#include <openssl/bio.h>

#include <cstdint>

class RecordWindow {
public:
    // A new BIO reading from this window; the window must outlive it.
    BIO* newBIO();

    void set(const uint8_t* data, uint32_t size) noexcept
    {
        m_data = data;
        m_size = size;
    }
    void clear() noexcept { set(nullptr, 0); }
    // Bytes the library has not read yet.
    uint32_t left() const noexcept { return m_size; }

private:
    // The one method of every window, made on first use.
    static BIO_METHOD* method();
    static int read(BIO* bio, char* out, int size);
    static long control(BIO* bio, int cmd, long num, void* ptr);

    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};
