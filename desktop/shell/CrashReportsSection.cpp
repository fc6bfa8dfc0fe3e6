/*
 * Converts the upload choice between its enum and the word kept in the configuration; text() and
 * parse() are inverses for the three known words.
 */
#include "CrashReportsSection.h"

#include "JSON/Object.h"

void CrashReportsSection::readKeys(const JSON::Object& object)
{
    upload = parse(object.getString("upload", "").str());
}

void CrashReportsSection::writeKeys(TKE::ConfigWriter& writer) const
{
    writer.addString("upload", text(upload));
}

void CrashReportsSection::copyFrom(const ConfigSection& other)
{
    // The cast has no run-time check: other must be a CrashReportsSection.
    upload = static_cast<const CrashReportsSection&>(other).upload;
}

CrashReportsSection::Upload CrashReportsSection::parse(const std::string& text)
{
    if (text == "send") return Upload::Send;
    if (text == "off") return Upload::Off;
    return Upload::Ask;
}

const char* CrashReportsSection::text(Upload upload)
{
    switch (upload) {
    case Upload::Send: return "send";
    case Upload::Off: return "off";
    case Upload::Ask: break;
    }
    return "ask";
}
