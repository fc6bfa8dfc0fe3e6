/*
 * Forwards to InstalledFactory, which holds the one MediaSetFactory under its lock; current is
 * null until one is installed.
 */
#include "MediaSet.h"

#include "InstalledFactory.h"

namespace qv {

void MediaSetFactory::install(std::shared_ptr<MediaSetFactory> factory)
{
    InstalledFactory<MediaSetFactory>::install(std::move(factory));
}

std::shared_ptr<MediaSetFactory> MediaSetFactory::current()
{
    return InstalledFactory<MediaSetFactory>::current();
}

} // namespace qv
