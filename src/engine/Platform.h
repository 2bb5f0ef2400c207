#pragma once
// Files in the private data folder.
#include <string>

namespace engine {

bool fileExists(const std::string& path);
// Creates the folder and its parents; false when that fails.
bool makeFolders(const std::string& path);

}  // namespace engine
