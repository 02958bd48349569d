#include "files/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace dz {

namespace {

std::string reasonOf(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

RegularFile::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) {
        return RegularFile::Kind::Regular;
    }
    return S_ISDIR(mode) ? RegularFile::Kind::Folder : RegularFile::Kind::Other;
}

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int number) : number(number) {}
    ~Descriptor()
    {
        if (number >= 0) {
            ::close(number);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return number; }

private:
    int number;
};

// Why a file of this kind cannot be read, or empty.
std::string problemOfKind(RegularFile::Kind kind)
{
    switch (kind) {
    case RegularFile::Kind::Regular:
        return {};
    case RegularFile::Kind::Missing:
        return "does not exist";
    default:
        return "is not a regular file";
    }
}

} // namespace

RegularFile::Kind RegularFile::kindOf(const char* path) noexcept
{
    struct stat info {};
    if (path == nullptr || *path == '\0' || ::stat(path, &info) != 0) {
        return Kind::Missing;
    }
    return kindOfMode(info.st_mode);
}

std::string RegularFile::problemWith(const std::string& path)
{
    const auto problem = problemOfKind(kindOf(path));
    return problem.empty() ? problem : fmt::format("'{}' {}", path, problem);
}

std::string RegularFile::Contents::about(const std::string& path) const
{
    return problem.empty() ? problem : fmt::format("'{}' {}", path, problem);
}

RegularFile::Contents RegularFile::read(const std::string& path, std::size_t limit, ReadLimit overLimit)
{
    Contents contents;
    // Looked at first, so that a FIFO is not even opened (opening one without
    // blocking still takes it from whoever waits on it).
    contents.kind = kindOf(path);
    if (contents.kind != Kind::Regular) {
        contents.problem = problemOfKind(contents.kind);
        return contents;
    }
    // The file can be swapped between the look and the open: opened without
    // blocking, and what was opened is looked at again.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        contents.problem = fmt::format("cannot be read: {}", reasonOf(errno));
        return contents;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || kindOfMode(info.st_mode) != Kind::Regular) {
        contents.kind = Kind::Other;
        contents.problem = problemOfKind(contents.kind);
        return contents;
    }
    // A file that grows while it is read stops at the limit all the same.
    constexpr std::size_t Chunk = 1 << 16;
    std::string chunk(Chunk, '\0');
    while (true) {
        const std::size_t wanted = std::min(Chunk, limit + 1 - contents.bytes.size());
        const auto got = ::read(file.get(), chunk.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.problem = fmt::format("cannot be read: {}", reasonOf(errno));
            contents.bytes.clear();
            return contents;
        }
        if (got == 0) {
            break;
        }
        contents.bytes.append(chunk.data(), static_cast<std::size_t>(got));
        if (contents.bytes.size() > limit) {
            break;
        }
    }
    if (contents.bytes.size() > limit) {
        contents.bytes.resize(limit);
        contents.cut = true;
        if (overLimit == ReadLimit::Refuse) {
            contents.problem = fmt::format("is larger than {} bytes", limit);
            contents.bytes.clear();
        }
    }
    return contents;
}

} // namespace dz
