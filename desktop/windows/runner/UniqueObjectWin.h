#pragma once
// UniqueObjectWin: the process-unique object as an exclusive flock on "<dir>/<name>.lock", dir
// being $XDG_RUNTIME_DIR (private to the user) or else the given data directory. The kernel
// releases the lock when the holder ends, crashed or not. Thread: the main thread.
#include "TKE/IPC/UniqueObject.h"

#include <string>

class UniqueObjectWin : public TKE::IPC::UniqueObject {
public:
    UniqueObjectWin(const std::string& name, const std::string& dataDir);
    ~UniqueObjectWin() override;

    bool isOwner() const override { return m_fd >= 0; }
    const std::string& lockPath() const { return m_path; }

    // The lock file's folder: $XDG_RUNTIME_DIR when set to an absolute path, else dataDir.
    static std::string lockDir(const std::string& dataDir);

private:
    std::string m_path;
    int m_fd = -1;
};
