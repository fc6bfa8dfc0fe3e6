#pragma once
// DevService private files: the data folder and the store are the owner's alone, whatever mode
// they had before. Each throws with the path and the system's reason when it cannot.
#include <string>

namespace DevService {

// Creates dir 0700, or tightens it to 0700 when it was there; gives dir.
std::string privateFolder(const std::string& dir);
// Creates the SQLite file at path 0600, or tightens it and the journal files SQLite keeps beside it
// (which take the database file's mode when created); gives path.
std::string privateStore(const std::string& path);

} // namespace DevService
