#include "AppModule.h"

#include "Log/Log.h"

#include <dlfcn.h>
#include <map>

namespace {

template <class Fn>
bool bind(void* handle, const char* name, Fn& fn, std::string& error)
{
    fn = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!fn) error = std::string("missing entry point ") + name;
    return fn != nullptr;
}

} // namespace

std::shared_ptr<AppModule> AppModule::load(const std::string& path, std::string& error)
{
    static std::map<std::string, std::weak_ptr<AppModule>> loaded;
    if (auto held = loaded[path].lock()) return held;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "dlopen failed";
        return nullptr;
    }
    Entry e;
    if (!bind(handle, TKAPP_CREATE, e.create, error) || !bind(handle, TKAPP_ON_METHOD, e.onMethod, error) ||
        !bind(handle, TKAPP_ON_TEXTURE_FRAME, e.onTextureFrame, error) ||
        !bind(handle, TKAPP_DESTROY, e.destroy, error)) {
        ::dlclose(handle);
        return nullptr;
    }
    LOG_DBG("AppModule loaded [%s]", path.c_str());
    std::shared_ptr<AppModule> module(new AppModule(path, handle, e));
    loaded[path] = module;
    return module;
}

AppModule::~AppModule()
{
    LOG_DBG("AppModule unloaded [%s]", m_path.c_str());
    if (m_handle) ::dlclose(m_handle);
}
