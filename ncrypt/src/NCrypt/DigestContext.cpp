#include "NCrypt/DigestContext.h"

#include "Log/Log.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace NCrypt {

namespace {

unsigned lastError()
{
    return static_cast<unsigned>(ERR_get_error());
}

} // namespace

DigestContext::DigestContext(const EVP_MD* md, uint32_t algId, uint32_t digestSize)
    : m_md(md), m_algId(algId), m_size(digestSize)
{
    create();
}

DigestContext::~DigestContext()
{
    destroy();
}

// Starts a digest; the context is allocated once and reused by every reset.
void DigestContext::create()
{
    // A context that already holds the digest restarts without fetching the algorithm again.
    const EVP_MD* md = m_ctx && EVP_MD_CTX_get0_md(m_ctx) ? nullptr : m_md;
    if (!m_ctx) m_ctx = EVP_MD_CTX_new();
    m_ready = m_ctx && m_md && EVP_DigestInit_ex2(m_ctx, md, nullptr) == 1 &&
              static_cast<uint32_t>(EVP_MD_get_size(m_md)) == m_size;
    if (m_ready) return;
    unsigned err = lastError();
    LOG_PNC("Fail create WIN32 crypto hash 0x%08X, error: 0x%08X", m_algId, err);
    destroy();
}

void DigestContext::destroy()
{
    EVP_MD_CTX_free(m_ctx);
    m_ctx = nullptr;
    m_ready = false;
}

void DigestContext::reset()
{
    create();
}

void DigestContext::update(const void* data, size_t size)
{
    if (m_ready && EVP_DigestUpdate(m_ctx, data, size) == 1) return;
    unsigned err = lastError();
    LOG_PNC("Fail update WIN32 crypto hash error: 0x%08X", err);
}

bool DigestContext::final(uint8_t* out)
{
    if (!m_ready) return false;
    unsigned len = 0;
    bool ok = EVP_DigestFinal_ex(m_ctx, out, &len) == 1 && len == m_size;
    // The state is spent either way: update() and final() fail until reset().
    m_ready = false;
    if (!ok) ERR_clear_error();
    return ok;
}

} // namespace NCrypt
