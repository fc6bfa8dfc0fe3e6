#pragma once
// AppModule: the UI module (data/libapp.so) loaded once per path with dlopen(RTLD_NOW |
// RTLD_LOCAL) and its four entry points. Windows share one counted handle: the module is closed
// when the last window's engine lets go of it. Thread: the GUI thread.
#include "tkapp_host.h"

#include <memory>
#include <string>

class AppModule {
public:
    struct Entry {
        tkapp_CreateFn create = nullptr;
        tkapp_OnMethodFn onMethod = nullptr;
        tkapp_OnTextureFrameFn onTextureFrame = nullptr;
        tkapp_DestroyFn destroy = nullptr;
    };

    // The loaded module of path, loading it when no window holds it; null with error set when
    // the file does not load or lacks an entry point.
    static std::shared_ptr<AppModule> load(const std::string& path, std::string& error);

    ~AppModule();
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    const Entry& entry() const { return m_entry; }
    const std::string& path() const { return m_path; }

private:
    AppModule(std::string path, void* handle, const Entry& entry)
        : m_path(std::move(path)), m_handle(handle), m_entry(entry)
    {}

    std::string m_path;
    void* m_handle = nullptr;
    Entry m_entry;
};
