#pragma once
// SSLCertificate::Data: a reference-counted copy of one certificate in DER encoding. Two objects
// are the same certificate when their bytes are equal; ordered by size, then bytes (unsigned).
// Immutable after construction, so any thread may read it.
#include "RefObj.h"

#include <cstdint>
#include <vector>

class SSLCertificate {
public:
    class Data : public RefObj {
    public:
        using Ptr = RefObj::Ptr<Data>;

        Data(const uint8_t* der, uint32_t size) : m_bytes(der, der + size) {}

        const uint8_t* data() const noexcept { return m_bytes.data(); }
        uint32_t size() const noexcept { return static_cast<uint32_t>(m_bytes.size()); }

        bool operator==(const Data& o) const noexcept { return m_bytes == o.m_bytes; }
        bool operator<(const Data& o) const noexcept;

    private:
        std::vector<uint8_t> m_bytes;
    };
};
