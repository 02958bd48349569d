/*
 * Damages a private copy of the game's resource folder in one chosen way, runs the resource check
 * on it and looks for the message that names the damage. Some tests call ResourceCheck directly
 * and read its report of problems and notes; others start the built program with --check and judge
 * its exit code and output, which also shows crashes, hangs and a need for a display.
 * LinkedResources provides the folder, and its helpers must keep the shipped files untouched,
 * since they are shared by hard links. A fresh folder is made for each case, so damages do not add
 * up.
 */
#include "authoring/ResourceCheck.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Fifo.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = boost::filesystem;
using Json = nlohmann::json;

// The game's resource folder as hard links (or copies) in a temporary
// folder: a case damages one file by writing a changed copy in place of its
// link. Not symbolic links, which lead out of the folder.
class LinkedResources {
public:
    LinkedResources()
    {
        const fs::path real(DZ_RESOURCE_DIR);
        // The iterator gives a folder before its contents, so the parent folder is already there
        // when a file is linked into it.
        for (fs::recursive_directory_iterator entry(real), end; entry != end; ++entry) {
            const auto relative = fs::relative(entry->path(), real);
            if (fs::is_directory(entry->path())) {
                fs::create_directories(copy / relative.string());
            } else {
                boost::system::error_code error;
                fs::create_hard_link(entry->path(), copy / relative.string(), error);
                // A hard link cannot cross file systems, which happens when the temporary folder
                // lies on another one. Then the file is copied; should that fail too, the
                // exception ends the test.
                if (error) {
                    fs::copy_file(entry->path(), copy / relative.string());
                }
            }
        }
    }

    std::string folder() const { return copy.str(); }

    // Reads the shipped file, not the one in this folder. The text is therefore the original even
    // after a damage, which the line numbers expected below rely on.
    std::string read(const std::string& name) const
    {
        std::ifstream stream((fs::path(DZ_RESOURCE_DIR) / name).string());
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    void write(const std::string& name, const std::string& text) const
    {
        // The link must go first. Writing through it would change the shipped file, because both
        // names lead to the same data; after the removal, write makes a new file that belongs to
        // this folder alone.
        fs::remove(copy / name);
        copy.write(name, text);
    }

    // Starts from the shipped document, so a second edit of the same file would drop the first.
    // The text is laid out anew with an indent of 2, so line numbers of the shipped file do not
    // hold for the result.
    void editJson(const std::string& name, const std::function<void(Json&)>& edit) const
    {
        auto document = Json::parse(read(name));
        edit(document);
        write(name, document.dump(2));
    }

    // Takes away this folder's name for the file and leaves the shipped one. A name that does not
    // exist is no error, so fifo() can also be used to add a new entry.
    void remove(const std::string& name) const { fs::remove(copy / name); }

    // A FIFO in place of the file (let go after a while should anyone block on it).
    void fifo(const std::string& name) const
    {
        remove(name);
        // A failed assertion returns from this helper alone; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(dz::test::makeFifo((copy / name).string()));
    }

    // A link in place of the file to the shipped file, which lies outside this folder.
    void linkOut(const std::string& name) const
    {
        remove(name);
        fs::create_symlink(fs::path(DZ_RESOURCE_DIR) / name, copy / name);
    }

private:
    dz::test::TempDir copy;
};

// The PNG file's bytes with a header that claims 30000 x 30000 pixels.
std::string hugePng(std::string bytes)
{
    // A PNG file begins with 8 bytes of signature and 8 bytes of length and type for its first
    // chunk, so the width is at byte 16 and the height at byte 20, highest byte first: 0x7530 is
    // 30000. The length 4 must be given, as the text starts with zero bytes and would otherwise
    // end up empty. The picture data stays as small as it was.
    for (const std::size_t at : {16u, 20u}) {
        bytes.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
    }
    return bytes;
}

// Counts line breaks, so a last line without one is not included.
int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Turns the problems into the lines a user would read. Comparing these with an empty list, instead
// of testing for emptiness, makes a failing test print the problems it found.
std::vector<std::string> problemLines(const dz::ContentReport& report)
{
    std::vector<std::string> lines;
    for (const auto& problem : report.problems) {
        lines.push_back(problem.toString());
    }
    return lines;
}

TEST(ResourceCheck, TheGamesOwnFolderHasNoProblem)
{
    const auto report = dz::ResourceCheck(DZ_RESOURCE_DIR).run();
    EXPECT_TRUE(report.readable);
    EXPECT_EQ(problemLines(report), std::vector<std::string>{});
    // Maps and their pictures, items and theirs, the player, the scripts.
    EXPECT_GE(report.filesChecked, 100u);
}

// One way to break a folder and the message it must lead to. expected is a function because the
// line number of a script error depends on the length of the shipped script.
struct Damage {
    const char* what;
    std::function<void(const LinkedResources&)> apply;
    // The problem's line starts with the file (and line), then says this.
    std::function<std::string(const LinkedResources&)> expected;
};

TEST(ResourceCheck, EachKindOfDamageIsNamedWithItsFileAndLine)
{
    const auto hospitalScriptEnd = [](const LinkedResources& folder) {
        return lineCount(folder.read("lua/Hospital.lua"));
    };
    const std::vector<Damage> cases{
        {"a map that is not JSON",
            [](const auto& folder) { folder.write("maps/EuclidHouse.json", "{\n  \"background\": {\n    \"scale\": oops\n  }\n}\n"); },
            [](const auto&) { return std::string("maps/EuclidHouse.json:3: "); }},
        {"a door to a scene that does not exist",
            [](const auto& folder) {
                // The scene is changed in all zones that have a transition, so the case does not
                // depend on where in the list the door stands.
                folder.editJson("maps/Hospital.json", [](Json& map) {
                    for (auto& zone : map["zones"]) {
                        if (zone.contains("transition")) {
                            zone["transition"]["scene"] = "Nowhere";
                        }
                    }
                });
            },
            [](const auto&) { return std::string("maps/Hospital.json: the door 'Exit' leads to scene 'Nowhere', which does not exist"); }},
        {"a zone outside the map",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) {
                    map["zones"].push_back({{"name", "Attic"}, {"rects", {"100,100,101,101"}}});
                });
            },
            [](const auto&) { return std::string("maps/Hospital.json: zone 'Attic' (100, 100, 101, 101) lies outside"); }},
        {"a placed item without a description",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) {
                    // nlohmann::json takes a list of pairs that start with a text as an object and
                    // other lists as arrays. The braces here make an object whose "instances" is
                    // an array holding one object with x and y.
                    map["items"]["ghost"] = {{"instances", {{{"x", 3}, {"y", 4}}}}};
                });
            },
            [](const auto&) { return std::string("maps/Hospital.json: item 'ghost' has no description (items/ghost.json)"); }},
        {"a placed item in a state its type lacks",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) {
                    map["items"]["nurse"]["instances"][0]["default-state"] = "flying";
                });
            },
            [](const auto&) { return std::string("maps/Hospital.json: an item 'nurse' starts in state 'flying'"); }},
        {"a zone's script function the script does not define",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) { map["zones"][0]["onSelect"] = "onNothing"; });
            },
            [](const auto&) {
                // The problem is filed under the map, where the wrong name stands, and not under
                // the script, which is correct in itself.
                return std::string("maps/Hospital.json: names the script function 'onNothing', which lua/Hospital.lua does not define");
            }},
        {"music that does not exist",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) { map["background-music"]["file"] = "music/none.wav"; });
            },
            [](const auto&) { return std::string("maps/Hospital.json: music 'music/none.wav' does not exist"); }},
        {"a player state the player file lacks",
            [](const auto& folder) {
                folder.editJson("maps/Hospital.json", [](Json& map) { map["player"]["state"] = "flying"; });
            },
            [](const auto&) { return std::string("maps/Hospital.json: the player's state 'flying' is not one of the states in dabbo.json"); }},
        {"a map without the player's record",
            [](const auto& folder) { folder.editJson("maps/Hospital.json", [](Json& map) { map.erase("player"); }); },
            [](const auto&) { return std::string("maps/Hospital.json: the map has no \"player\" record"); }},
        {"a missing map picture", [](const auto& folder) { folder.remove("maps/Africa.png"); },
            [](const auto&) { return std::string("maps/Africa.json: picture 'maps/Africa.png' does not exist"); }},
        {"a vehicle kind slower at its fastest than at its slowest",
            [](const auto& folder) {
                // x is the slowest speed and y the fastest, as the expected message shows, so 5
                // and 2 make an empty range.
                folder.editJson("maps/Zarvello.json", [](Json& map) {
                    map["vehicles"]["assets"][0]["speed"] = {{"x", 5}, {"y", 2}};
                });
            },
            [](const auto&) { return std::string("maps/Zarvello.json: the vehicle kind 'red-car' drives between 5 and 2"); }},
        {"a script that does not compile",
            [](const auto& folder) { folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + "\nfunction broken(\n"); },
            // The parser stops at the end of the file, on the line after the last line break.
            [hospitalScriptEnd](const auto& folder) { return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 3) + ": "; }},
        {"a script whose top level fails",
            [](const auto& folder) {
                // This script compiles and fails when it is run. The error is in the second of the
                // two added statements, three lines after the counted line breaks.
                folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + "\nlocal nothing = nil\nnothing.field = 1\n");
            },
            [hospitalScriptEnd](const auto& folder) {
                return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 3) + ": attempt to index a nil value";
            }},
        // Checking a downloaded folder runs its scripts' top level: with
        // what scripts can reach, not with the machine.
        {"a script whose top level runs a command",
            [](const auto& folder) { folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + "\nos.execute('true')\n"); },
            [hospitalScriptEnd](const auto& folder) {
                // The message names the field and not the table: scripts do have an os table while
                // being checked, but without execute. In the next case io is missing as a whole,
                // so there the global itself is nil.
                return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 2) + ": attempt to call a nil value (field 'execute')";
            }},
        {"a script whose top level writes a file",
            [](const auto& folder) { folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + "\nio.open('x', 'w')\n"); },
            [hospitalScriptEnd](const auto& folder) {
                return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 2) + ": attempt to index a nil value (global 'io')";
            }},
        {"a shared script a scene requires that does not compile",
            [](const auto& folder) { folder.write("lua/common.lua", "local x = = 1\n"); },
            [](const auto&) { return std::string("lua/common.lua:1: "); }},
        {"a sound a script names that does not exist",
            [](const auto& folder) {
                // The script itself does not call later(), so running its top level cannot bring
                // up the missing sound. The name has to be found by reading the text of the
                // script. The item type in the next case is found in the same way.
                folder.write("lua/Hospital.lua",
                    folder.read("lua/Hospital.lua") + "\nfunction later()\n    Audio.Sound.play(\"sounds/none.wav\")\nend\n");
            },
            [hospitalScriptEnd](const auto& folder) {
                return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 3) + ": sound 'sounds/none.wav' does not exist";
            }},
        {"an item type a script makes that does not exist",
            [](const auto& folder) {
                folder.write("lua/Hospital.lua",
                    folder.read("lua/Hospital.lua") + "\nfunction later()\n    ItemFactory.createItem(\"unicorn\")\nend\n");
            },
            [hospitalScriptEnd](const auto& folder) {
                return "lua/Hospital.lua:" + std::to_string(hospitalScriptEnd(folder) + 3) + ": item type 'unicorn' has no description";
            }},
        {"an item description without a name",
            [](const auto& folder) { folder.write("items/coin.json", "{}"); },
            [](const auto&) { return std::string("items/coin.json: an item description is an object with at least a \"name\""); }},
        {"a caption for a sound that does not exist",
            [](const auto& folder) {
                // The first entry is a sound that exists, so the message must single out the
                // second one.
                folder.write("sounds/captions.json", "{\"sounds/carhorn1.wav\": \"horn\", \"sounds/moo.wav\": \"mooing\"}");
            },
            [](const auto&) { return std::string("sounds/captions.json: captioned sound 'sounds/moo.wav' does not exist"); }},
        {"a caption that is not a text",
            [](const auto& folder) { folder.write("sounds/captions.json", "{\"sounds/carhorn1.wav\": 3}"); },
            [](const auto&) {
                // The beginning of the message is enough here. The full text, which also demands
                // that the caption is not empty, is checked in the tests of SoundCaptions.
                return std::string("sounds/captions.json: the caption of 'sounds/carhorn1.wav' must be a text");
            }},
        {"frames beyond the item's picture",
            [](const auto& folder) {
                folder.editJson("items/coin.json", [](Json& item) { item["states"][0]["frame-count"] = 99; });
            },
            [](const auto&) { return std::string("items/coin.json: the frames of state '"); }},
        // Opening a FIFO blocks: the check must finish, naming it.
        {"a scene script that is a FIFO",
            [](const auto& folder) { folder.fifo("lua/Hospital.lua"); },
            [](const auto&) { return std::string("lua/Hospital.lua: is not a regular file"); }},
        {"a script no scene names that is a FIFO",
            [](const auto& folder) { folder.fifo("lua/notes.lua"); },
            [](const auto&) { return std::string("lua/notes.lua: is not a regular file"); }},
        {"an item description that is a FIFO",
            [](const auto& folder) { folder.fifo("items/coin.json"); },
            [](const auto&) { return std::string("items/coin.json: is not a regular file"); }},
        {"an item picture that is a FIFO",
            [](const auto& folder) { folder.fifo("items/coin.png"); },
            [](const auto&) { return std::string("items/coin.json: picture 'items/coin.png' is not a regular file"); }},
        // The game refuses a link out of its folder; so does the check.
        {"a scene script linked out of the folder",
            [](const auto& folder) { folder.linkOut("lua/Zarvello.lua"); },
            [](const auto&) { return std::string("lua/Zarvello.lua: leaves the resource folder"); }},
        {"an item description linked out of the folder",
            [](const auto& folder) { folder.linkOut("items/coin.json"); },
            [](const auto&) { return std::string("items/coin.json: leaves the resource folder"); }},
        {"an item picture linked out of the folder",
            [](const auto& folder) { folder.linkOut("items/coin.png"); },
            [](const auto&) { return std::string("items/coin.json: picture 'items/coin.png' leaves the resource folder"); }},
        {"tiles of a fraction of a pixel",
            [](const auto& folder) {
                // At 0.05 pixels a side, one pixel would hold 20 x 20 tiles, and the number of
                // tiles of a map would grow out of hand. The limit is 1 pixel.
                folder.editJson("maps/EuclidHouse.json", [](Json& map) { map["background"]["tiles"] = {{"x", 0.05}, {"y", 0.05}}; });
            },
            [](const auto&) { return std::string("maps/EuclidHouse.json: background: tiles of 0.05x0.05 pixels: a tile is at least 1 pixel"); }},
        {"a map picture whose header claims 30000 x 30000 pixels",
            [](const auto& folder) { folder.write("maps/Africa.png", hugePng(folder.read("maps/Africa.png"))); },
            [](const auto&) { return std::string("maps/Africa.png: is 30000x30000 pixels, more than the 64 megapixels a picture may have"); }},
        {"a player default state that is not one of its states",
            [](const auto& folder) { folder.editJson("dabbo.json", [](Json& player) { player["default-state"] = "flying"; }); },
            [](const auto&) { return std::string("dabbo.json: the default state 'flying' is not one of its states"); }},
    };
    // Each case gets a folder of its own. The damage is applied, the check is run, and the
    // reported lines are then searched for the expected one.
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        const LinkedResources folder;
        damage.apply(folder);
        const auto report = dz::ResourceCheck(folder.folder()).run();
        const auto expected = damage.expected(folder);
        const auto lines = problemLines(report);
        // One matching line is enough and others may stand beside it, because a single damage can
        // have several consequences. The line must start with the expected text, so the file and
        // the line number are compared too.
        const bool named = std::any_of(lines.begin(), lines.end(),
            [&expected](const std::string& line) { return line.rfind(expected, 0) == 0; });
        std::ostringstream all;
        for (const auto& line : lines) {
            all << "\n  " << line;
        }
        EXPECT_TRUE(named) << "expected a line starting with: " << expected << "\ngot:" << all.str();
    }
}

// Scripts that once made the checker's pattern matching recurse until the
// stack ran out: each is read in bounded steps and reported.
struct Monster {
    // A text to add to a shipped script, and what the check must then say about that script. The
    // two tests that follow run the same list, once inside the test process and once through the
    // program.
    const char* what;
    std::string appended;
    // What a problem or note of lua/Hospital.lua says; nothing for no problem.
    std::string expected;
    // A note tells of something the check could not work out. It does not count as a problem, so
    // the program still exits with 0.
    bool isNote = false;
};

std::vector<Monster> monsterScripts()
{
    const std::string longName(100000, 'a');
    // The opening line is a Lua comment, and the 500 lines after it are plain assignments, so the
    // script still compiles and runs. What is put to the test is the search for the closing
    // bracket of the call, which does not come.
    std::string unclosedCall = "-- Audio.Sound.play(x";
    for (int line = 0; line < 500; ++line) {
        unclosedCall += "\nvalue" + std::to_string(line) + " = \"a line of a script as long as scripts have them\"";
    }
    return {
        {"a 40,000-character string literal naming a sound",
            "\nlocal tune = \"sounds/" + std::string(40000, 'b') + "\"\n",
            "a sound named in a literal of over 4096 characters"},
        {"a plain 40,000-character string literal", "\nlocal text = \"" + std::string(40000, 'b') + "\"\n", ""},
        {"a never-closed audio call followed by 500 lines", unclosedCall + "\n",
            "the file given to Audio.Sound.play (x...) is worked out", true},
        {"a long item type literal",
            "\nfunction later()\n    ItemFactory.createItem(\"" + std::string(40000, 'c') + "\")\nend\n",
            "the item type given to createItem is over 4096 characters long"},
        {"a top-level error with a 100,000-character message", "\nerror(string.rep(\"a\", 100000), 0)\n",
            std::string(100, 'a')},
        {"a top-level error whose message looks like a script's name",
            "\nerror(\"lua/\" .. string.rep(\"a\", 100000), 0)\n", "lua/aaaa"},
    };
}

TEST(ResourceCheck, ScriptsThatOnceBrokeThePatternMatchingAreReported)
{
    for (const auto& monster : monsterScripts()) {
        SCOPED_TRACE(monster.what);
        const LinkedResources folder;
        // The addition goes after the shipped script, so the functions that the map names are
        // still defined and cause no problems of their own.
        folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + monster.appended);
        const auto report = dz::ResourceCheck(folder.folder()).run();
        const auto& found = monster.isNote ? report.notes : report.problems;
        // Here the text may stand anywhere in the entry, since a long message can have other words
        // around it. The file is compared separately.
        const bool named = std::any_of(found.begin(), found.end(), [&monster](const dz::ContentProblem& entry) {
            return entry.file == "lua/Hospital.lua" && entry.text.find(monster.expected) != std::string::npos;
        });
        // An empty expected text would be found in any entry, so that case needs its own test: a
        // long literal that is not the name of a resource must lead to no problem at all.
        if (monster.expected.empty()) {
            EXPECT_EQ(problemLines(report), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(named) << "expected lua/Hospital.lua to say: " << monster.expected;
        }
    }
}

// Running out of stack would end the process that runs the check. In a child process this shows as
// an end by a signal, with the script named in the trace, and the remaining scripts are not needed
// to see it.
TEST(ResourceCheck, ScriptsThatOnceBrokeThePatternMatchingEndWithAReport)
{
    const dz::test::TempDir settings;
    for (const auto& monster : monsterScripts()) {
        SCOPED_TRACE(monster.what);
        const LinkedResources folder;
        folder.write("lua/Hospital.lua", folder.read("lua/Hospital.lua") + monster.appended);
        const auto [output, status] = dz::test::runProgram(std::string(DZ_GAME_BINARY) + " --config '"
            + (settings / "config.json").string() + "' --check --resources '" + folder.folder() + "' 2>&1");
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << output.substr(0, 2000);
        // The condition of ?: is the whole of "empty or a note", because || binds more tightly.
        // Such scripts exit with 0, the others with 1.
        EXPECT_EQ(WEXITSTATUS(status), monster.expected.empty() || monster.isNote ? 0 : 1) << output.substr(0, 2000);
        // The closing summary must be there as well, which shows that the check ran to its end
        // after meeting the script.
        EXPECT_NE(output.find(" files checked in "), std::string::npos) << output.substr(0, 2000);
    }
    EXPECT_FALSE(fs::exists(settings / "config.json"));
}

TEST(ResourceCheck, TheProgramSaysWhatItFoundAndExitsAccordingly)
{
    const dz::test::TempDir settings;
    // Returns the output, with the error stream merged into it, and the wait status. The exit
    // codes are 0 for a folder without problems, 1 for problems found and 2 for a folder that
    // cannot be read.
    const auto check = [&settings](const std::string& folder) {
        return dz::test::runProgram(std::string(DZ_GAME_BINARY) + " --config '" + (settings / "config.json").string()
            + "' --check --resources '" + folder + "' 2>&1");
    };
    const auto [clean, cleanStatus] = check(DZ_RESOURCE_DIR);
    EXPECT_EQ(WEXITSTATUS(cleanStatus), 0) << clean;
    EXPECT_NE(clean.find(": no problems\n"), std::string::npos) << clean;

    const LinkedResources damaged;
    damaged.write("maps/EuclidHouse.json", "{ \"zones\": [ }");
    damaged.remove("maps/Africa.png");
    const auto [found, foundStatus] = check(damaged.folder());
    EXPECT_EQ(WEXITSTATUS(foundStatus), 1) << found;
    EXPECT_NE(found.find("maps/EuclidHouse.json:1: "), std::string::npos) << found;
    EXPECT_NE(found.find(": 2 problems in 2 files\n"), std::string::npos) << found;

    const auto [missing, missingStatus] = check((settings / "no-such-folder").string());
    EXPECT_EQ(WEXITSTATUS(missingStatus), 2) << missing;
    EXPECT_NE(missing.find("the resource folder cannot be read"), std::string::npos) << missing;
    // A check neither plays nor keeps settings.
    EXPECT_FALSE(fs::exists(settings / "config.json"));
}

TEST(ResourceCheck, TheProgramChecksWithoutADisplayAScriptThatMakesItemsAtItsTopLevel)
{
    // A copy, not links: the folder is the program's to read on its own.
    const dz::test::TempDir copy;
    // The resources go one level below the temporary folder, so that the path given for the
    // settings file lies outside the folder being checked.
    const auto folder = copy / "Resources";
    fs::create_directories(folder);
    for (fs::recursive_directory_iterator entry(DZ_RESOURCE_DIR), end; entry != end; ++entry) {
        // The path relative to the shipped folder is joined to the new one, which keeps the
        // layout. Folders come before their contents here as well, so copying a file finds its
        // parent in place.
        const auto target = folder / fs::relative(entry->path(), DZ_RESOURCE_DIR);
        if (fs::is_directory(entry->path())) {
            fs::create_directories(target);
        } else {
            fs::copy_file(entry->path(), target);
        }
    }
    // Items made when the script is read need their pictures, which once
    // needed the graphics driver, and that a display.
    std::ofstream((folder / "lua/Africa.lua").string(), std::ios::app)
        << "\nlocal probe = ItemFactory.createItem(\"cactus_fruit\")\n"
           "assert(probe ~= nil and probe:name() ~= nil)\n";
    // With DISPLAY removed, a check that opened a connection to the display would fail or
    // complain. The assert in the added script turns an item that was not made, or has no name,
    // into a script error, and so into an exit code of 1.
    const auto [report, status] = dz::test::runProgram("env -u DISPLAY '" + std::string(DZ_GAME_BINARY)
        + "' --config '" + (copy / "config.json").string() + "' --check --resources '" + folder.string() + "' 2>&1");
    ASSERT_TRUE(WIFEXITED(status)) << report;
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
    EXPECT_NE(report.find(": no problems\n"), std::string::npos) << report;
    // Looks for complaints from the display library that would not change the exit code.
    EXPECT_EQ(report.find("X11"), std::string::npos) << report;
}

// Through the real program, under a watchdog: a FIFO among the scripts used
// to hang the check for good.
TEST(ResourceCheck, TheProgramFinishesOnAFolderWithAFifoAndNamesIt)
{
    const dz::test::TempDir settings;
    const LinkedResources damaged;
    // Two FIFOs in different roles: notes.lua is an added script that no scene names, so it is met
    // while going through the scripts, whereas the music is reached through the map of the
    // hospital.
    damaged.fifo("lua/notes.lua");
    damaged.fifo("music/hospital.wav");
    const auto [found, status] = dz::test::runProgram("timeout -k 5 20 '" + std::string(DZ_GAME_BINARY)
        + "' --config '" + (settings / "config.json").string() + "' --check --resources '" + damaged.folder()
        + "' 2>&1");
    ASSERT_TRUE(WIFEXITED(status)) << found;
    // 124 is the watchdog's.
    EXPECT_EQ(WEXITSTATUS(status), 1) << found;
    // The script is reported under its own name. The music below is reported under the map that
    // plays it, so that its author knows where to look.
    EXPECT_NE(found.find("lua/notes.lua: is not a regular file\n"), std::string::npos) << found;
    EXPECT_NE(found.find("maps/Hospital.json: music 'music/hospital.wav' is not a regular file\n"), std::string::npos) << found;
}

} // namespace
