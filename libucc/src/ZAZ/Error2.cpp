/*
 * Sorts a failed request into a local abort or a server refusal.
 */
#include "ZAZ/Error2.h"

#include "ZAZ/ProgressStatus.h"

namespace ZAZ {

Error2::Error2(const ProgressStatus& result) : text(result.text)
{
    if (result.errorCode == ProgressStatus::kAborted) {
        kind = Aborted;
        code = ProgressStatus::kAborted;
        return;
    }
    // Removes the kServerCode bits: kServerCode | 1 becomes code 1, kind ServerCodeOne.
    code = result.errorCode & ~ProgressStatus::kServerCode;
    kind = code == 1 ? ServerCodeOne : ServerOther;
}

} // namespace ZAZ
