#include "Utils/Random.h"

#include "Utils/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Utils {

const char Random::kDefaultAlphabet[63] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

constexpr uint32_t kDefaultSeed = 5489;

std::mutex& sharedLock()
{
    static std::mutex m;
    return m;
}

uint64_t wallSeconds() noexcept
{
    return static_cast<uint64_t>(std::time(nullptr));
}

// Milliseconds of the steady clock at process start (its own epoch).
uint64_t startOffsetMs() noexcept
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) - monotonicMs();
}

} // namespace

Random::Random(SharedTag)
{
    m_gen.seed(kDefaultSeed);
    m_gen.seed(static_cast<uint32_t>(wallSeconds() ^ reinterpret_cast<uintptr_t>(this) ^ startOffsetMs()));
}

uint32_t Random::drawShared()
{
    std::lock_guard<std::mutex> lock(sharedLock());
    static Random shared{SharedTag{}};
    return shared.nextUInt();
}

Random::Random()
{
    m_gen.seed(kDefaultSeed);
    const uint64_t ms = monotonicMs();
    const uint64_t secs = wallSeconds();
    const uint32_t fromShared = drawShared();
    m_gen.seed(static_cast<uint32_t>(secs ^ reinterpret_cast<uintptr_t>(this) ^ ms ^ fromShared));
}

uint32_t Random::nextUInt()
{
    const uint32_t y1 = static_cast<uint32_t>(m_gen());
    const uint32_t y2 = static_cast<uint32_t>(m_gen());
    return y1 ^ (y2 << 16);
}

uint64_t Random::nextUInt64()
{
    const uint64_t lo = nextUInt();
    const uint64_t hi = nextUInt();
    return lo | (hi << 32);
}

void Random::fillBytes(void* buffer, size_t count)
{
    uint8_t* p = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(nextUInt());
}

void Random::appendString(std::string& out, size_t count, const char* alphabet, size_t alphabetLength)
{
    if (!alphabet) {
        alphabet = kDefaultAlphabet;
        alphabetLength = sizeof(kDefaultAlphabet) - 1;
    }
    if (alphabetLength == 0) return;
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) out.push_back(alphabet[nextUInt() % alphabetLength]);
}

} // namespace Utils
