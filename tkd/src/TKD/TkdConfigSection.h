#pragma once
// TKD::TkdConfigSection: the base of the configuration's sections: a copy of the native
// configuration handle (null before TkdAppConfig::init and after destroy) and the text plumbing of
// their properties. Every read and write goes straight to the native object. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

namespace TKD {

class UiContext;

class TkdConfigSection {
public:
    explicit TkdConfigSection(UiContext& ctx) : m_ctx(ctx) {}
    TkdConfigSection(const TkdConfigSection&) = delete;
    TkdConfigSection& operator=(const TkdConfigSection&) = delete;

    tkd_cfg* handle() const { return m_handle; }
    void setHandle(tkd_cfg* handle) { m_handle = handle; }

protected:
    // A text property: getter(handle) decoded; setter(handle, scratch string 1).
    template <class Getter>
    QString readText(Getter& getter) const;
    template <class Setter>
    void writeText(Setter& setter, const QString& value);

    UiContext& m_ctx;
    tkd_cfg* m_handle = nullptr;
};

} // namespace TKD

#include "TKD/UiContext.h"

namespace TKD {

template <class Getter>
QString TkdConfigSection::readText(Getter& getter) const
{
    return Tkd::str(getter(m_handle));
}

template <class Setter>
void TkdConfigSection::writeText(Setter& setter, const QString& value)
{
    setter(m_handle, m_ctx.tkd.tmpStr1(value));
}

} // namespace TKD
