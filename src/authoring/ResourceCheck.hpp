#pragma once

#include <boost/filesystem/path.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "world/ItemInfo.hpp"

namespace dz {

// One thing wrong in a resource folder: the file (a name inside the folder),
// the line where the file's format has lines (0: none) and what is wrong.
struct ContentProblem {
    std::string file;
    int line = 0;
    std::string text;

    // "file: text" or "file:line: text".
    std::string toString() const;
    bool operator==(const ContentProblem&) const = default;
};

struct ContentReport {
    // False when the folder itself could not be read; nothing else was checked.
    bool readable = true;
    std::vector<ContentProblem> problems;
    // What the check could not see, such as a sound name a script works
    // out while it runs; not problems.
    std::vector<ContentProblem> notes;
    std::size_t filesChecked = 0;
};

// Loads a whole resource folder the way the game would, without a window,
// and collects every problem instead of stopping at the first: the scenes'
// map files and pictures, zones, doors and blocked areas, the items placed
// on the maps and their descriptions, pictures and animation frames, the
// player file, the scene scripts (compiled and their top level run with the
// game's script interface), the city's roads and vehicle kinds, and the
// sound and music files maps and scripts name.
class ResourceCheck {
public:
    explicit ResourceCheck(boost::filesystem::path folder);

    ContentReport run();

private:
    struct Picture {
        sf::Vector2u size;
    };

    void problem(const std::string& file, int line, std::string text);
    void problem(const std::string& file, std::string text) { problem(file, 0, std::move(text)); }
    void note(const std::string& file, int line, std::string text);

    // What stands between a name and its file: the game reads only regular
    // files whose real path (links followed) is inside the folder.
    enum class FileState { Usable, Missing, Outside, NotRegular };
    FileState fileState(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The parsed file; a file that is missing (when `required`) or is not
    // JSON is reported with the parser's line.
    std::optional<nlohmann::json> readJson(const std::string& name, bool required = true);
    // The picture's size; a file that is missing or no picture is reported
    // against `by`, the file that names it.
    std::optional<Picture> readPicture(const std::string& name, const std::string& by);
    // A file named by `by` must exist inside the folder.
    void needFile(const std::string& name, const std::string& by, int line, const std::string& what);

    // Every state's frames lie inside the picture and the default state is one of them.
    void checkFrames(const ItemInfo& info, const Picture& picture, const std::string& file);
    std::optional<ItemInfo> readItem(const std::string& id);
    void checkPlayer();
    std::set<std::string> sceneNames() const;
    void checkScene(const std::string& scene, const std::set<std::string>& scenes);
    void checkPlacedItems(const std::string& file, const nlohmann::json& map, sf::Vector2f tiles);
    void checkTraffic(const std::string& file, const nlohmann::json& map, sf::Vector2f tiles);
    void checkScripts(const std::set<std::string>& scenes);
    // Every sound the captions file names must exist.
    void checkSoundCaptions();
    // Names in string literals: sounds and music that must exist, item
    // types scripts make or look for.
    void checkScriptLiterals(const std::string& file);
    void checkNamedAudio(const std::string& file, std::string_view text);
    void checkItemCalls(const std::string& file, std::string_view text);
    void checkAudioCalls(const std::string& file, std::string_view text);

    boost::filesystem::path folder;
    ContentReport report;
    std::set<std::string> checkedFiles;
    std::map<std::string, std::optional<ItemInfo>> items;
    std::optional<ItemInfo> player;
    // The callback names each scene's map file wants its script to define.
    std::map<std::string, std::set<std::string>> wantedFunctions;
};

// "dabbo-zarvello --check": prints every problem, the notes and a summary to
// `out`. Returns 0 when there is no problem, 1 when there are, 2 when the
// folder cannot be read.
int runResourceCheck(const std::string& folder, std::ostream& out);

} // namespace dz
