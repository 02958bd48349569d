/*
 * Gives a test its own folder on disk: the constructor creates it under a random name, files are
 * written and read by names relative to it, and the destructor deletes it.
 */
#include "support/TempDir.hpp"

#include <fstream>
#include <sstream>

namespace dz::test {

TempDir::TempDir()
    : root(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("dz-test-%%%%-%%%%-%%%%"))
{
    boost::filesystem::create_directories(root);
}

TempDir::~TempDir()
{
    // With an error_code, remove_all reports failure instead of throwing out of the destructor.
    boost::system::error_code ignored;
    boost::filesystem::remove_all(root, ignored);
}

boost::filesystem::path TempDir::write(const std::string& name, const std::string& content) const
{
    const auto file = root / name;
    boost::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file.string(), std::ios::binary);
    stream << content;
    return file;
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream stream((root / name).string(), std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace dz::test
