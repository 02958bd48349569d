#pragma once

#include <string>

#include <boost/filesystem.hpp>

namespace dz::test {

// A fresh folder under the system's temp folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const boost::filesystem::path& path() const { return root; }
    std::string str() const { return root.string(); }
    boost::filesystem::path operator/(const std::string& name) const { return root / name; }

    // Writes `content` to the file `name` below the folder, creating folders on the way.
    boost::filesystem::path write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    boost::filesystem::path root;
};

} // namespace dz::test
