#pragma once
// KVC4D::StorageLoader: what SCDownloader and SCUploader share: the settings copy, the transfer
// state with its change rule (the subclass is told each change; Failed closes the request), the
// error-then-Failed order, and redirects that drop the storage's credentials away from its origin.
// Reference counted. Thread: its event loop (the start check from any thread).
#include "ASIO/HTTPLoader.h"
#include "KVC4D/StorageClient.h"
#include "KVC4D/StorageSettings.h"

#include <cstdint>
#include <string>

namespace KVC4D {

class StorageLoader : public ASIO::HTTPLoader {
public:
    StorageLoader(ASIO::EventLoop& loop, const StorageSettings& settings);
    ~StorageLoader() override;

    void onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to) override;

    StorageSettings settings;
    uint32_t transferState = TransferState::Idle;

protected:
    // Throws "<className>[%p] already started" unless Idle; then Started, without a notification.
    void acceptStart(const char* className);
    // Setting the current state again does nothing.
    void setTransferState(uint32_t s);
    // Attaches plugin (may be null) and releases the old one at once: only while no request runs.
    void replacePlugin(ASIO::HTTPLoader::Plugin* plugin);
    // The error notification, then Failed.
    void failWith(uint32_t kind, int32_t code, const std::string& text);

    virtual void transferStateChanged(uint32_t previous) = 0;
    virtual void transferFailed(uint32_t kind, int32_t code, const std::string& text) = 0;

    // Why the start was refused before any request (empty: accepted).
    std::string m_refusal;
};

} // namespace KVC4D
