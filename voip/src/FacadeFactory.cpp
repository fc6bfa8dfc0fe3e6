#include "FacadeFactory.h"

#include "InstalledFactory.h"

namespace qv {

void FacadeFactory::install(std::shared_ptr<FacadeFactory> factory)
{
    InstalledFactory<FacadeFactory>::install(std::move(factory));
}

std::shared_ptr<FacadeFactory> FacadeFactory::current()
{
    return InstalledFactory<FacadeFactory>::current();
}

} // namespace qv
