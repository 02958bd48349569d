#pragma once

#include <map>
#include <string>

namespace dz::bench {

// Notes every file opened below a folder while it watches (Linux inotify),
// whoever opens it: the game's loaders, SFML, FreeType or Lua.
class FileWatch {
public:
    explicit FileWatch(const std::string& folder);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Reads the events since the last call: each file's path and how often
    // it was opened.
    std::map<std::string, int> collect();

private:
    int descriptor = -1;
    std::map<int, std::string> folders;
};

} // namespace dz::bench
