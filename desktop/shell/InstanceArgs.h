#pragma once
// The command line's part in the single-instance guard: whether it asks to skip the guard, and
// the text a later start hands to the running instance.
#include <string>
#include <vector>

// The program's arguments, its name first; an argument that is not UTF-8 becomes an empty one.
std::vector<std::string> programArguments(int argc, const char* const* argv);
// True when one argument (after the program name) is exactly "--separate-instance". A longer
// argument that contains it, such as a tallik:// link, does not count.
bool separateInstanceRequested(const std::vector<std::string>& args);
// The arguments after the program name, joined by single spaces.
std::string commandLineText(const std::vector<std::string>& args);
// The name of the hand-over queue of the instance that owns dataDir: the guard's name with a hash
// of the folder, so instances over other data folders (other homes) never take each other's queue.
std::string handOverQueueKey(const std::string& uniqueName, const std::string& dataDir);
