#pragma once
// UniqueObjectWin: the process-unique object as an exclusive flock on "<dir>/<name>.lock", dir
// being lockDir(): a folder private to the user. The kernel releases the lock when the holder
// ends, crashed or not. Thread: the main thread.
#include "TKE/IPC/UniqueObject.h"

#include <string>

class UniqueObjectWin : public TKE::IPC::UniqueObject {
public:
    UniqueObjectWin(const std::string& name, const std::string& dataDir);
    ~UniqueObjectWin() override;

    bool isOwner() const override { return m_fd >= 0; }
    // False when the lock file could not be opened at all (no folder of ours): nobody owns it.
    bool isUsable() const { return m_usable; }
    const std::string& lockPath() const { return m_path; }

    // The folder of the lock and of the hand-over socket: $XDG_RUNTIME_DIR when it is a folder of
    // this user that no one else may enter, else "<dataDir>/run", made so (0700) when missing;
    // empty when neither is.
    static std::string lockDir(const std::string& dataDir);

private:
    std::string m_path;
    int m_fd = -1;
    bool m_usable = false;
};
