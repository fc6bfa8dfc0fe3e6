#include "Utils/SOMSelfHandler.h"

#include <memory>

namespace Utils {

void SOMSelfHandler::create()
{
    // Initialised once; destroyed with the program's static objects.
    static std::unique_ptr<SOM> owner(&SOM::instance());
}

} // namespace Utils
