#pragma once
// NCrypt::IHash: an incremental message digest. A new object is ready for update() at once;
// after final() it must be reset() before it hashes again. Used by one thread at a time.
#include <cstddef>
#include <cstdint>

namespace NCrypt {

class IHash {
public:
    virtual ~IHash() = default;
    // Starts a new digest of the same algorithm.
    virtual void reset() = 0;
    // Adds size bytes.
    virtual void update(const void* data, size_t size) = 0;
    // Writes the digest into out (which holds the digest's size); false when the digest failed.
    virtual bool final(uint8_t* out) = 0;
};

} // namespace NCrypt
