#include "state/save/SaveFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string why(const char* what, const std::string& path) {
    return fmt::format("cannot {} {}: {}", what, path, std::strerror(errno));
}

const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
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
    // Looked at before it is opened: opening a named pipe for reading waits for a writer for
    // ever, and a device may do anything.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::NoFile;
        error = why("read", path);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a file ({})", path, fileKind(st.st_mode));
        return ReadResult::Failed;
    }
    // Not blocking, in case something else took its place since.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::NoFile;
        error = why("open", path);
        return ReadResult::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a file ({})", path, fileKind(st.st_mode));
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<uintmax_t>(st.st_size) > MAX_SAVE_BYTES) {
        error = fmt::format("{} has {} bytes, more than the {} a save may have", path, st.st_size,
                            MAX_SAVE_BYTES);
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
            // Too large or unreadable: the next save would still replace it, so it is kept too.
            reason = fmt::format("{} does not load: {}", path, error);
            if (std::string kept = keepDamagedCopy(path, nullptr); !kept.empty())
                reason += "; " + kept;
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
        reason =
            fmt::format("{} does not load: {}; {}", path, e.what(), keepDamagedCopy(path, &bytes));
        return LoadResult::Damaged;
    }
}

std::string encodeSave(const std::string& path, const DatosAGuardar& data,
                       std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes = writeDatosAGuardar(data);
    if (bytes.size() > MAX_SAVE_BYTES)
        return fmt::format(
            "the save would have {} bytes, more than the {} a save may have; {} is "
            "left as it was",
            bytes.size(), MAX_SAVE_BYTES, path);
    // What the next start will make of it, checked before it replaces a save that loads.
    try {
        if (!(readDatosAGuardar(bytes) == data))
            return fmt::format("the save would not read back as written; {} is left as it was",
                               path);
    } catch (const SaveError& e) {
        return fmt::format("the save would not load again ({}); {} is left as it was", e.what(),
                           path);
    }
    out = std::move(bytes);
    return "";
}

bool writeSave(const std::string& path, const DatosAGuardar& data, std::string* error) {
    std::vector<uint8_t> bytes;
    if (std::string why = encodeSave(path, data, bytes); !why.empty()) {
        if (error) *error = std::move(why);
        return false;
    }
    return writeSaveAtomically(path, bytes, error);
}

std::string keepDamagedCopy(const std::string& path, const std::vector<uint8_t>* bytes) {
    struct stat src {};
    // A folder or a device in the save's place is never replaced by a save either.
    if (::stat(path.c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return "";
    for (int i = 1; i <= DAMAGED_COPIES; ++i) {
        const std::string copy = i == 1 ? path + ".damaged" : fmt::format("{}.damaged.{}", path, i);
        struct stat st {};
        if (::lstat(copy.c_str(), &st) == 0) {
            // Refused again before a save replaced it: it is there already.
            if (st.st_dev == src.st_dev && st.st_ino == src.st_ino)
                return "kept already as " + copy;
            if (bytes && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes->size()) {
                std::ifstream in(copy, std::ios::binary);
                std::vector<uint8_t> old{std::istreambuf_iterator<char>(in), {}};
                if (old == *bytes) return "kept already as " + copy;
            }
            continue;
        }
        // A second name for the same file costs nothing whatever its size, and the next save
        // renames a new file over the save's name, so the kept one stays as it is.
        if (::link(path.c_str(), copy.c_str()) == 0) return "kept a copy as " + copy;
        if (errno == EEXIST) continue;
        std::error_code ec;
        if (std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec))
            return "kept a copy as " + copy;
        if (ec == std::errc::file_exists) continue;
        return fmt::format("no copy kept: cannot write {}: {}", copy, ec.message());
    }
    return fmt::format(
        "no copy kept: {}.damaged to {}.damaged.{} are all taken; move them away "
        "to keep more",
        path, path, DAMAGED_COPIES);
}

std::string setAside(const std::string& path, const std::vector<uint8_t>* bytes) {
    std::string kept = keepDamagedCopy(path, bytes);
    const bool copied = kept.starts_with("kept a copy as ");
    if (!copied && !kept.starts_with("kept already as ")) return kept;
    // The copy holds it now; the next write starts afresh under the name.
    ::unlink(path.c_str());
    return copied ? "set aside as " + kept.substr(15)
                  : "set aside as " + kept.substr(16) + " (kept already)";
}

std::string checkSaveFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return ec ? fmt::format("cannot make the folder {}: {}", folder, ec.message())
                  : fmt::format("{} is not a folder", folder);
    // A name of its own, made free by the system: a probe an earlier process left behind (a
    // crash, the same process id after a restart) never stands in its way.
    std::string probe = folder + "/.triad-write-test-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return why("write into", folder);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

bool fitSlots(std::vector<int32_t>& slots, size_t n) {
    if (slots.size() == n) return false;
    slots.resize(n, 0);
    return true;
}
