/*
 * Holds the process-wide context, made on first use, and answers folder questions through its
 * resources pointer. While that is null, sound names come back unchanged and the Krisp path is
 * empty.
 */
#include "ServiceContext.h"

#include "ResourcesManager.h"

namespace qv {

ServiceContext& ServiceContext::process()
{
    static ServiceContext context;
    return context;
}

std::string ServiceContext::soundPath(const std::string& file) const
{
    const ResourcesManager* folders = resources.load();
    return folders ? folders->getSoundPath(file) : file;
}

std::string ServiceContext::krispPath() const
{
    const ResourcesManager* folders = resources.load();
    return folders ? folders->getKrispPath() : std::string();
}

} // namespace qv
