#include "InstanceArgs.h"

bool separateInstanceRequested(const std::vector<std::string>& args)
{
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--separate-instance") return true;
    return false;
}

std::string commandLineText(const std::vector<std::string>& args)
{
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        if (i > 1) text += ' ';
        text += args[i];
    }
    return text;
}
