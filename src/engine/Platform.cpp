/*
 * Asks the file system through error codes, so a failure comes back as false and not as an
 * exception.
 */
#include "engine/Platform.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool makeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false for a folder that already exists, so the answer comes
    // from looking afterwards.
    return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
