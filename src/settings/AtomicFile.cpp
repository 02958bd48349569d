/*
 * Writes the text to a uniquely named temporary file in the target's folder, flushes it to disk
 * and renames it over the target. A failed write, flush or close prevents the rename; the first
 * such errno becomes the result and the temporary file is removed.
 */
#include "settings/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <boost/filesystem.hpp>

namespace qor {

namespace {

// Writes the whole text to `fd`, retrying short writes.
bool writeAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int replaceFileAtomically(const std::string& path, const std::string& text)
{
    namespace fs = boost::filesystem;
    boost::system::error_code error;
    fs::path target(path);
    // Keep a symbolic link in place and replace the file it points to.
    if (fs::is_symlink(target, error)) {
        const auto resolved = fs::weakly_canonical(target, error);
        if (!error) {
            target = resolved;
        }
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // rename() cannot cross file systems, so the temporary file has to share the target's folder.
    // mkstemp() fills in the X's in this string.
    std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return errno;
    }
    struct stat existing {};
    // mkstemp() creates the file with mode 0600, so an existing target's permission bits are
    // copied; a new file gets 0644.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    // errno is read before close() can overwrite it. Flushing before the rename keeps a crash from
    // leaving the final name on unwritten data.
    int failure = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        std::remove(temporary.c_str());
    }
    return failure;
}

} // namespace qor
