// XFL documents (separated by NUL bytes) read by a session, with frames written between them,
// so acknowledgements and sequence checks meet a non-empty queue.
#include "FuzzLog.h"
#include "Exception.h"
#include "XFL/BaseFrameParser.h"
#include "XFL/BaseFrameWriter.h"
#include "XFL/OutFrame.h"
#include "XFL/WSSession.h"
#include "XML/Parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1) return 0;
    XFL::WSSession session(data[0] & 1);
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    while (p <= end) {
        const uint8_t* q = p;
        while (q < end && *q != 0) ++q;
        session.writer().out() += "<e/>";
        session.writer().flush();
        try {
            session.parser().reset();
            XML::Parser parser;
            parser.parseBuffer(p, static_cast<uint32_t>(q - p), &session.parser());
        } catch (const Exception&) {}
        uint32_t count = 0;
        uint32_t bytes = 0;
        for (const XFL::OutFrame* f = session.queueFront(); f; f = f->next) {
            ++count;
            bytes += f->size();
        }
        if (count != session.queuedCount || bytes != session.queuedBytes) std::abort();
        p = q + 1;
    }
    return 0;
}
