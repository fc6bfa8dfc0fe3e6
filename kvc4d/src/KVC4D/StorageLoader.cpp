#include "KVC4D/StorageLoader.h"

#include "Exception.h"

namespace KVC4D {

StorageLoader::StorageLoader(ASIO::EventLoop& l, const StorageSettings& s)
    : ASIO::HTTPLoader(l, nullptr, 4096), settings(s)
{}

StorageLoader::~StorageLoader() = default;

void StorageLoader::acceptStart(const char* className)
{
    if (transferState != TransferState::Idle)
        throwExceptionf("%s[%p] already started", className, static_cast<void*>(this));
    transferState = TransferState::Started;
    m_refusal.clear();
}

void StorageLoader::setTransferState(uint32_t s)
{
    if (s == transferState) return;
    uint32_t previous = transferState;
    transferState = s;
    transferStateChanged(previous);
    // A request that never ran has nothing to close.
    if (transferState == TransferState::Failed && getState() != ASIO::BaseHTTPLoader::Idle) close();
}

void StorageLoader::replacePlugin(ASIO::HTTPLoader::Plugin* p)
{
    if (ASIO::HTTPLoader::Plugin* old = setPlugin(p, false)) old->release();
}

void StorageLoader::failWith(uint32_t kind, int32_t code, const std::string& text)
{
    transferFailed(kind, code, text);
    if (transferState != TransferState::Failed) setTransferState(TransferState::Failed);
}

void StorageLoader::onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to)
{
    dropAuthAwayFromStorage(*this, settings, to);
    ASIO::HTTPLoader::onRedirectURL(from, to);
}

} // namespace KVC4D
