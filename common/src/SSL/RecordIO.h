#pragma once
// RecordIO: the BIO of a TLS object over the owner's own buffers, so that records are copied
// once on each side. Reads come from a window onto received bytes (a record in the owner's
// receive buffer; they must stay put while the library reads them) and ask to retry once taken;
// writes are appended to an output buffer the owner sends as it is. Thread: the owner's.
#include "Utils/Buffer.h"

#include <openssl/bio.h>

#include <cstdint>

class RecordIO {
public:
    // A new BIO for both directions of this object, which must outlive it.
    BIO* newBIO();

    void setWindow(const uint8_t* data, uint32_t size) noexcept
    {
        m_window = data;
        m_windowSize = size;
    }
    void clearWindow() noexcept { setWindow(nullptr, 0); }
    // What the library wrote since the owner last took it.
    Utils::Buffer& output() noexcept { return m_output; }

private:
    // The one method of every RecordIO, made on first use.
    static BIO_METHOD* method();
    static int read(BIO* bio, char* out, int size);
    static int write(BIO* bio, const char* in, int size);
    static long control(BIO* bio, int cmd, long num, void* ptr);

    const uint8_t* m_window = nullptr;
    uint32_t m_windowSize = 0;
    Utils::Buffer m_output;
};
