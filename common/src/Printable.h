#pragma once
// Printable: an object that writes its own text to an output stream.
#include <ostream>

class Printable {
public:
    virtual std::ostream& print(std::ostream& out) const = 0;
    virtual ~Printable() = default;
};

inline std::ostream& operator<<(std::ostream& out, const Printable& p)
{
    return p.print(out);
}
