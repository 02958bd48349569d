// The folders under src/ form layers: a file may include headers of its own
// folder and of the folders below it, never of one above. These tests read
// every `#include "…"` of the game's sources, so a new include that breaks the
// order fails here, naming the file, before it can knot the folders together.

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

namespace {

namespace fs = boost::filesystem;

// Bottom to top. Folders on one line are side by side: neither includes the other.
const std::vector<std::vector<std::string>> Layers{
    {"files"},
    {"core", "settings"},
    {"resources"},
    {"audio"},
    {"bridge"},
    {"ui"},
    {"world"},
    {"traffic"},
    {"scripting"},
    {"screens", "authoring"},
    {"engine"},
    {"app"},
};

std::optional<std::size_t> layerOf(const std::string& folder)
{
    for (std::size_t layer = 0; layer < Layers.size(); ++layer) {
        if (std::ranges::find(Layers[layer], folder) != Layers[layer].end()) {
            return layer;
        }
    }
    return std::nullopt;
}

// One `#include "folder/…"` of one file; folders are relative to src/.
struct Include {
    std::string file;   // "world/Scene.cpp"
    std::string folder; // "world"
    std::string target; // "ui/Hud.hpp"
    std::string targetFolder;
};

std::string firstFolder(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

std::vector<Include> readIncludes(const fs::path& sources)
{
    static const std::regex includeLine{R"(^\s*#\s*include\s*"([^"]+)\")"};
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const auto extension = entry.path().extension().string();
        if (!fs::is_regular_file(entry.path()) || (extension != ".cpp" && extension != ".hpp")) {
            continue;
        }
        const auto file = entry.path().lexically_relative(sources).generic_string();
        std::ifstream in(entry.path().string());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, includeLine) && match[1].str().find('/') != std::string::npos) {
                includes.push_back({file, firstFolder(file), match[1].str(), firstFolder(match[1].str())});
            }
        }
    }
    std::ranges::sort(includes, {}, [](const Include& include) { return include.file + include.target; });
    return includes;
}

// Folder -> folders it includes, each with one file that makes the edge.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph folderGraph(const std::vector<Include>& includes)
{
    FolderGraph graph;
    for (const auto& include : includes) {
        if (include.folder != include.targetFolder) {
            graph[include.folder].try_emplace(include.targetFolder, include.file + " includes " + include.target);
        }
    }
    return graph;
}

// A cycle of folders written as "a -> b -> a", each step followed by the
// include that makes it; empty when there is none.
std::string findCycle(const FolderGraph& graph)
{
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string found;

    const auto visit = [&](const auto& self, const std::string& folder) -> bool {
        marks[folder] = Mark::Open;
        path.push_back(folder);
        if (const auto edges = graph.find(folder); edges != graph.end()) {
            for (const auto& [next, why] : edges->second) {
                if (marks[next] == Mark::Open) {
                    const auto start = std::ranges::find(path, next);
                    std::vector<std::string> cycle(start, path.end());
                    cycle.push_back(next);
                    for (std::size_t step = 0; step + 1 < cycle.size(); ++step) {
                        found += cycle[step] + " -> " + cycle[step + 1] + " (" +
                                 graph.at(cycle[step]).at(cycle[step + 1]) + ")\n";
                    }
                    return true;
                }
                if (marks[next] == Mark::New && self(self, next)) {
                    return true;
                }
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
        return false;
    };
    for (const auto& [folder, edges] : graph) {
        if (marks[folder] == Mark::New && visit(visit, folder)) {
            break;
        }
    }
    return found;
}

// Every include of a folder above (or beside) the including file's own, and
// every folder the layer table does not place.
std::vector<std::string> layerBreaches(const std::vector<Include>& includes)
{
    std::vector<std::string> breaches;
    for (const auto& include : includes) {
        if (include.folder == include.targetFolder) {
            continue;
        }
        const auto from = layerOf(include.folder);
        const auto to = layerOf(include.targetFolder);
        if (!from || !to) {
            breaches.push_back(include.file + " includes " + include.target +
                               ": a folder missing from the layer table");
        } else if (*to >= *from) {
            breaches.push_back(include.file + " includes " + include.target + ": '" + include.targetFolder +
                               "' is not below '" + include.folder + "'");
        }
    }
    return breaches;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

const std::vector<Include>& gameIncludes()
{
    static const auto includes = readIncludes(DZ_SOURCE_DIR);
    return includes;
}

TEST(Architecture, SourcesAreRead)
{
    // Guards the two tests below against passing on an empty reading.
    const auto& includes = gameIncludes();
    ASSERT_GT(includes.size(), 100u);
    const auto scene = std::ranges::find_if(includes, [](const Include& include) {
        return include.file == "world/Scene.cpp" && include.target == "world/Scene.hpp";
    });
    EXPECT_NE(scene, includes.end());
}

TEST(Architecture, FoldersFormNoCycle)
{
    EXPECT_EQ(findCycle(folderGraph(gameIncludes())), "") << "the folders include each other in a cycle";
}

TEST(Architecture, NoFileIncludesAFolderAboveItsOwn)
{
    EXPECT_EQ(joined(layerBreaches(gameIncludes())), "");
}

TEST(Architecture, EveryFolderHasItsLayer)
{
    for (const auto& entry : fs::directory_iterator(DZ_SOURCE_DIR)) {
        if (fs::is_directory(entry.path())) {
            SCOPED_TRACE(entry.path().string());
            EXPECT_TRUE(layerOf(entry.path().filename().string()).has_value());
        }
    }
}

// The checks themselves, on small made-up include lists.
TEST(Architecture, ACycleIsFoundAndPrinted)
{
    const std::vector<Include> includes{
        {"world/Scene.cpp", "world", "ui/Hud.hpp", "ui"},
        {"ui/Hud.cpp", "ui", "core/Clock.hpp", "core"},
        {"ui/Inventory.cpp", "ui", "world/Item.hpp", "world"},
        {"core/Clock.cpp", "core", "core/Clock.hpp", "core"},
    };
    EXPECT_EQ(findCycle(folderGraph(includes)),
        "ui -> world (ui/Inventory.cpp includes world/Item.hpp)\n"
        "world -> ui (world/Scene.cpp includes ui/Hud.hpp)\n");
    EXPECT_EQ(findCycle(folderGraph({includes[0], includes[1], includes[3]})), "");
}

TEST(Architecture, AnIncludeUpwardsOrSidewaysIsNamed)
{
    const std::vector<Include> includes{
        {"world/Scene.cpp", "world", "ui/Hud.hpp", "ui"},
        {"core/Clock.cpp", "core", "core/Clock.hpp", "core"},
        {"ui/Hud.cpp", "ui", "world/Item.hpp", "world"},
        {"core/Random.cpp", "core", "settings/Settings.hpp", "settings"},
        {"extra/Thing.cpp", "extra", "core/Clock.hpp", "core"},
    };
    EXPECT_EQ(joined(layerBreaches(includes)),
        "ui/Hud.cpp includes world/Item.hpp: 'world' is not below 'ui'\n"
        "core/Random.cpp includes settings/Settings.hpp: 'settings' is not below 'core'\n"
        "extra/Thing.cpp includes core/Clock.hpp: a folder missing from the layer table\n");
}

} // namespace
