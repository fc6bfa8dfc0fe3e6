/*
 * Turns a set interruption flag into an InterruptedException; without it the call has no effect.
 */
#include "TallikRest/Interruptable.h"

#include "TallikRest/ServerApiException.h"

namespace TallikRest {

void Interruptable::checkInterruption() const
{
    if (m_interrupted) throw InterruptedException();
}

} // namespace TallikRest
