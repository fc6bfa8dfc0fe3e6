// Feeds arbitrary text to the readers of the animated-image service's answers: each either reads
// a record or a page or rejects the text with a JSON error; a page never reports a negative offset
// or count.
#include "FuzzJson.h"
#include "FuzzLog.h"
#include "TKL/Giphy/GiphyClient.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using TKL::Giphy::GiphyClient;
    Fuzz::expectJsonErrorOnly([&] { GiphyClient::readRecord(text); });
    Fuzz::expectJsonErrorOnly([&] {
        const auto page = GiphyClient::readPage(text);
        if (page.offset < 0 || page.totalCount < 0) std::abort();
    });
    return 0;
}
