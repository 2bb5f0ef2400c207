#include "state/save/SaveFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
// The web page copies the data folder, which lives in memory, to the browser's IndexedDB
// (web/library.js).
extern "C" void triad_file_saved(const char* path);
#endif

#include "state/save/Nrbf.h"

namespace {

// A save is a few kilobytes; anything this large is not one, and is not worth reading.
constexpr off_t MAX_SAVE_BYTES = 1 << 20;

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string why(const char* what, const std::string& path) {
    return fmt::format("cannot {} {}: {}", what, path, std::strerror(errno));
}

}  // namespace

bool writeSaveAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error) {
    const std::string temp = path + ".tmp";
    auto failed = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(why("create", temp));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string reason = why("write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return failed(reason);
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the save, or a power cut could
    // leave an empty file under the save's name.
    if (::fsync(fd) != 0) {
        std::string reason = why("flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return failed(reason);
    }
    if (::close(fd) != 0) {
        std::string reason = why("close", temp);
        ::unlink(temp.c_str());
        return failed(reason);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason =
            fmt::format("cannot rename {} to {}: {}", temp, path, std::strerror(errno));
        ::unlink(temp.c_str());
        return failed(reason);
    }
    // Makes the rename itself durable; a folder that refuses this still has the new save.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#ifdef __EMSCRIPTEN__
    triad_file_saved(path.c_str());  // so a reload of the page finds this save
#endif
    return true;
}

ReadResult readSaveBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::NoFile;
        error = why("open", path);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a file", path);
        ::close(fd);
        return ReadResult::Failed;
    }
    if (st.st_size > MAX_SAVE_BYTES) {
        error = fmt::format("{} has {} bytes, far more than any save", path, st.st_size);
        ::close(fd);
        return ReadResult::Failed;
    }
    out.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = why("read", path);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;  // shrank while we read
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return ReadResult::Read;
}

LoadResult loadSaveFile(const std::string& path, DatosAGuardar& out, std::string& reason) {
    std::vector<uint8_t> bytes;
    std::string error;
    switch (readSaveBytes(path, bytes, error)) {
        case ReadResult::NoFile:
            return LoadResult::NoFile;
        case ReadResult::Failed:
            reason = fmt::format("{} does not load: {}", path, error);
            return LoadResult::Damaged;
        case ReadResult::Read:
            break;
    }
    try {
        out = readDatosAGuardar(bytes);
        return LoadResult::Loaded;
    } catch (const SaveError& e) {
        // The player's progress is in there somewhere; keep it beside the save, since the next
        // save replaces the original.
        const std::string copy = path + ".damaged";
        std::string copyError;
        if (writeSaveAtomically(copy, bytes, &copyError))
            reason = fmt::format("{} does not load: {}; kept a copy as {}", path, e.what(), copy);
        else
            reason =
                fmt::format("{} does not load: {}; no copy kept: {}", path, e.what(), copyError);
        return LoadResult::Damaged;
    }
}

bool fitSlots(std::vector<int32_t>& slots, size_t n) {
    if (slots.size() == n) return false;
    slots.resize(n, 0);
    return true;
}
