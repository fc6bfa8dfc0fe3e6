#pragma once
// XML::InputStream: the byte source of a parser. Owned by the caller; one thread.
namespace XML {

class InputStream {
public:
    virtual ~InputStream() = default;
    // Document name used in error texts.
    virtual const char* name() const = 0;
    // Stores the next byte and returns 1; returns 0 (or less) at the end of the input.
    virtual int read(char& out) = 0;
};

} // namespace XML
