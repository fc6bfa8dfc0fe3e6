/*
 * Prepares the wrapped file and hands the caller a new wrapper around the result, or null with the
 * error text.
 */
#include "TKD/Zaz/ZazRegularFileAttachmentInfo.h"

namespace TKD::Zaz {

void ZazRegularFileAttachmentInfo::prepare(Prepared done)
{
    // The callback captures the context itself rather than this, so it does not depend on this
    // object still existing.
    UiContext& ctx = m_ctx;
    m_file.prepare(ctx,
                   [&ctx, done = std::move(done)](std::optional<ZazRegularFileAttachment> r, const QString& error) {
                       if (!done) return;
                       if (r)
                           done(std::make_shared<ZazRegularFileAttachmentInfo>(ctx, std::move(*r)), error);
                       else
                           done(nullptr, error);
                   });
}

} // namespace TKD::Zaz
