/*
 * Checks the game's settings from registration through loading and changing to saving. A typical
 * test registers the game's keys with registerSettings, loads a small file from its own temporary
 * folder, and looks at the typed values, the thrown message or the text written back. Loading and
 * saving share a remembered path, so save without an argument writes to the file named last. Two
 * rules run through the tests: a refused value leaves its setting alone, and a failed save leaves
 * what is on disk as it was.
 */
#include "settings/Settings.hpp"

#include <system_error>

#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "support/Fifo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

// What is saved when nothing differs from the defaults. Tests compare with it byte for byte, so a
// key added to registerSettings, or a changed default, has to be put in here too, in sorted order.
const std::string DefaultFile = "{\n"
                                "    \"audio.volume.music\": 100,\n"
                                "    \"audio.volume.sfx\": 100,\n"
                                "    \"logs.music.enabled\": false,\n"
                                "    \"logs.sfx.enabled\": false,\n"
                                "    \"ui.captions.sounds\": false,\n"
                                "    \"ui.text.size\": 100,\n"
                                "    \"video.fullscreen\": true\n"
                                "}";

// Catches Error and what derives from it; another kind of exception escapes and fails the test, so
// a caller checks the type along with the message. The text for "nothing thrown" can be compared
// like a message.
template <typename Error>
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

TEST(Settings, SaveWritesSortedFourSpaceLayoutWithoutFinalLineBreak)
{
    TempDir dir;
    auto settings = registerSettings();
    settings->save((dir / "config").string());
    EXPECT_EQ(dir.read("config"), DefaultFile);
}

TEST(Settings, LoadRejectsBadFilesWithTheirMessages)
{
    struct Case {
        std::string content;
        std::string message;
    };
    // The files are valid JSON, but their values do not fit: 150 is above the range of 0 to 100,
    // 50.5 is not whole, -5 is below the range, and "maybe" is no boolean word. An unknown key is
    // an error too, not something to skip.
    const std::vector<Case> cases{
        {R"({"audio.volume.music": 150})", "error loading config item 'audio.volume.music': invalid value '150'"},
        {R"({"audio.volume.music": 50.5})", "error loading config item 'audio.volume.music': invalid value '50.5'"},
        {R"({"audio.volume.music": -5})", "error loading config item 'audio.volume.music': invalid value '-5'"},
        {R"({"video.fullscreen": "maybe"})", "error loading config item 'video.fullscreen': invalid value 'maybe'"},
        {R"({"graphics.gamma": 2})", "unregistered config value 'graphics.gamma'"},
        // Lists and objects are never values; they are named, not written out.
        {R"({"video.fullscreen": [true]})", "error loading config item 'video.fullscreen': invalid value '[...]'"},
        {R"({"audio.volume.sfx": {"level": 5}})", "error loading config item 'audio.volume.sfx': invalid value '{...}'"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.content);
        TempDir dir;
        const auto file = dir.write("config", testCase.content);
        auto settings = registerSettings();
        EXPECT_EQ(messageOf<std::invalid_argument>([&] { settings->load(file.string()); }), testCase.message);
    }
}

TEST(Settings, LoadKeepsTheFileKindOfAValue)
{
    TempDir dir;
    const auto file = dir.write("config", R"({"video.fullscreen": "on", "audio.volume.sfx": 30})");
    auto settings = registerSettings();
    // The answer is the number of values taken from the file.
    EXPECT_EQ(settings->load(file.string()), 2u);
    // "on" is a boolean word, but the stored value is a string, so the boolean lookup falls back.
    EXPECT_FALSE(settings->value("video.fullscreen", false));
    EXPECT_EQ(settings->value("video.fullscreen", std::string("x")), "on");
    EXPECT_EQ(settings->value("audio.volume.sfx", 0u), 30u);
    EXPECT_EQ(settings->value("audio.volume.music", 0u), 100u);
    // No path is given, so the file loaded before is written. The text "on" must come back as
    // text, not as true.
    settings->save();
    EXPECT_NE(dir.read("config").find("\"video.fullscreen\": \"on\""), std::string::npos);
}

// `levels` times `open`, then `innermost`, then the closing brackets.
std::string nest(std::size_t levels, const std::string& open, const std::string& innermost, char close)
{
    // For example, nest(3, "[", "true", ']') gives [[[true]]]: 3 times (1 + 1) plus 4 makes the 10
    // characters reserved.
    std::string text;
    text.reserve(levels * (open.size() + 1) + innermost.size());
    for (std::size_t level = 0; level < levels; ++level) {
        text += open;
    }
    return text + innermost + std::string(levels, close);
}

// Deeply nested values are rejected like any other bad value: reading,
// checking and freeing them must not recurse once per level.
TEST(Settings, DeeplyNestedValuesAreRejectedWithoutRecursing)
{
    // At this depth, code that called itself once per level would be likely to overflow the stack
    // and crash the test program.
    constexpr std::size_t Levels = 100000;
    struct Case {
        std::string name;
        std::string content;
        std::string message;
    };
    // The messages show the outermost bracket alone, whatever lies within. When the whole file is
    // a list, places stand in for keys, so its first entry is looked up as '0' and refused as
    // unregistered.
    const std::vector<Case> cases{
        {"lists", "{\"video.fullscreen\": " + nest(Levels, "[", "", ']') + "}",
            "error loading config item 'video.fullscreen': invalid value '[...]'"},
        {"objects", "{\"audio.volume.music\": " + nest(Levels, "{\"a\": ", "1", '}') + "}",
            "error loading config item 'audio.volume.music': invalid value '{...}'"},
        {"a list as the whole file", nest(Levels, "[", "true", ']'), "unregistered config value '0'"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir dir;
        const auto file = dir.write("config", testCase.content);
        auto settings = registerSettings();
        EXPECT_EQ(messageOf<std::invalid_argument>([&] { settings->load(file.string()); }), testCase.message);
        EXPECT_EQ(settings->serialize(), DefaultFile);
    }
    // Cut off in the middle: the reader's parse error, and nothing deep is left to free.
    TempDir dir;
    const auto file = dir.write("config", "{\"video.fullscreen\": " + std::string(Levels, '['));
    auto settings = registerSettings();
    EXPECT_THROW(settings->load(file.string()), nlohmann::json::parse_error);
}

TEST(Settings, BooleansWrittenAsZeroOrOneLoadAsBooleans)
{
    TempDir dir;
    const auto file = dir.write("config", R"({"video.fullscreen": 0, "logs.sfx.enabled": 1})");
    auto settings = registerSettings();
    EXPECT_EQ(settings->load(file.string()), 2u);
    // The fallback is the opposite of the value expected, so a lookup that fell back would fail
    // the check.
    EXPECT_FALSE(settings->value("video.fullscreen", true));
    EXPECT_TRUE(settings->value("logs.sfx.enabled", false));
    settings->save();
    const auto saved = nlohmann::json::parse(dir.read("config"));
    // nlohmann does not hold a number equal to a boolean, so this shows that false was written and
    // not 0.
    EXPECT_EQ(saved["video.fullscreen"], false);
    EXPECT_EQ(saved["logs.sfx.enabled"], true);
}

// Whatever kind the file gave a value, a new text is stored in the kind the
// key was registered with.
TEST(Settings, SetStoresTheRegisteredKindWhateverTheFileHeld)
{
    struct Case {
        std::string file;
        std::string key;
        std::string text;
        nlohmann::json stored;
    };
    // Each row gives the file, the key to change, the text handed to set, and what must be stored,
    // kind included. JSON keeps 20 and "20" apart, so a number left as text because the file held
    // text would be caught.
    const std::vector<Case> cases{
        {R"({"video.fullscreen": 1})", "video.fullscreen", "false", false},
        {R"({"video.fullscreen": "on"})", "video.fullscreen", "false", false},
        {R"({"video.fullscreen": "OFF"})", "video.fullscreen", "true", true},
        {R"({"audio.volume.music": "50"})", "audio.volume.music", "20", 20u},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file + " then " + testCase.text);
        TempDir dir;
        const auto file = dir.write("config", testCase.file);
        auto settings = registerSettings();
        settings->load(file.string());
        settings->set(testCase.key, testCase.text);
        EXPECT_EQ(nlohmann::json::parse(settings->serialize())[testCase.key], testCase.stored);
        // Loading again puts the file's value back, so that setNoThrow starts from the same point
        // as set did.
        settings->load(file.string());
        EXPECT_TRUE(settings->setNoThrow(testCase.key, testCase.text));
        EXPECT_EQ(nlohmann::json::parse(settings->serialize())[testCase.key], testCase.stored);
    }
    // The same rule for a key registered as text: the file holds the number 7, and if the new
    // value were not stored as text, the lookup below would answer with its empty fallback.
    qor::Settings settings;
    settings.registerString("name", "dabbo");
    TempDir dir;
    settings.load(dir.write("config", R"({"name": 7})").string());
    settings.set("name", "zarvello");
    EXPECT_EQ(settings.value("name", std::string()), "zarvello");
}

TEST(Settings, LoadAppliesMembersReadBeforeAnError)
{
    TempDir dir;
    // The music volume comes first both in the file and in sorted order, so it is applied before
    // 500 is refused. Loading is not all or nothing: the 20 stays, and the other volume keeps its
    // default of 100.
    const auto file = dir.write("config", R"({"audio.volume.music": 20, "audio.volume.sfx": 500})");
    auto settings = registerSettings();
    EXPECT_THROW(settings->load(file.string()), std::invalid_argument);
    EXPECT_EQ(settings->value("audio.volume.music", 0u), 20u);
    EXPECT_EQ(settings->value("audio.volume.sfx", 0u), 100u);
}

TEST(Settings, InvalidJsonRaisesTheParseError)
{
    TempDir dir;
    const auto file = dir.write("config", "{\"audio.volume.music\": ");
    auto settings = registerSettings();
    EXPECT_THROW(settings->load(file.string()), nlohmann::json::parse_error);
}

TEST(Settings, MissingFileLoadsNothingAndIsCreatedBySave)
{
    TempDir dir;
    const auto file = (dir / "new-config").string();
    auto settings = registerSettings();
    // A missing file is no error. It gives zero values, but its path is remembered, so the save
    // below creates it.
    EXPECT_EQ(settings->load(file), 0u);
    settings->save();
    EXPECT_EQ(dir.read("new-config"), DefaultFile);
}

// A FIFO would block the game before its first frame and /dev/zero would
// fill the memory: neither is read, and loading says which file it was.
TEST(Settings, WhatIsNoRegularFileIsRefusedWithoutBeingRead)
{
    TempDir dir;
    const auto fifo = (dir / "config").string();
    ASSERT_TRUE(dz::test::makeFifo(fifo));
    boost::filesystem::create_directory(dir / "folder");
    // Opening a FIFO for reading normally waits for a writer, so a load that opened it would hang
    // this test rather than fail it.
    for (const auto& path : {fifo, std::string("/dev/zero"), (dir / "folder").string()}) {
        SCOPED_TRACE(path);
        auto settings = registerSettings();
        EXPECT_EQ(messageOf<std::runtime_error>([&] { settings->load(path); }), "'" + path + "' is not a regular file");
    }
}

TEST(Settings, EmptyPathsAreRejected)
{
    qor::Settings settings;
    EXPECT_EQ(messageOf<std::runtime_error>([&] { settings.load(""); }), "cannot load empty settings file");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { settings.save(""); }), "cannot save empty settings file");
}

TEST(Settings, SetValidatesAndConvertsText)
{
    struct Case {
        std::string key;
        std::string text;
        std::string error; // empty: accepted
    };
    // Both sides of the range are tried: -5 lies below 0 and 101 just above 100. A leading blank
    // is refused where a leading plus is accepted, and OFF in capitals is a boolean word while
    // "no" is not.
    const std::vector<Case> cases{
        {"audio.volume.music", "abc", "the value 'abc' is not a numeric value"},
        {"audio.volume.music", "-5", "the value '-5' falls outside the range 0-100"},
        {"audio.volume.music", "101", "the value '101' falls outside the range 0-100"},
        {"audio.volume.music", " 40", "the value ' 40' is not a numeric value"},
        {"audio.volume.music", "+40", ""},
        {"video.fullscreen", "OFF", ""},
        {"video.fullscreen", "no", "the value 'no' is not a boolean value"},
        {"no.such.key", "1", "setting 'no.such.key' has not been registered"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key + " = " + testCase.text);
        auto settings = registerSettings();
        const auto message = messageOf<std::invalid_argument>([&] { settings->set(testCase.key, testCase.text); });
        // An empty error stands for an accepted text, so the marker from messageOf is expected
        // then.
        EXPECT_EQ(message, testCase.error.empty() ? "(nothing thrown)" : testCase.error);
    }
    auto settings = registerSettings();
    // Being accepted is not enough: "+40" must be stored as the number 40 and "OFF" as false.
    settings->set("audio.volume.music", "+40");
    EXPECT_EQ(settings->value("audio.volume.music", 0u), 40u);
    settings->set("video.fullscreen", "OFF");
    EXPECT_FALSE(settings->value("video.fullscreen", true));
}

TEST(Settings, SetNoThrowAnswersFalseAndKeepsTheValue)
{
    auto settings = registerSettings();
    // A text that is no number and a key that is not registered both answer false, where set would
    // throw.
    EXPECT_FALSE(settings->setNoThrow("audio.volume.sfx", "loud"));
    EXPECT_FALSE(settings->setNoThrow("unknown", "1"));
    EXPECT_EQ(settings->value("audio.volume.sfx", 0u), 100u);
    EXPECT_TRUE(settings->setNoThrow("audio.volume.sfx", "7"));
    EXPECT_EQ(settings->value("audio.volume.sfx", 0u), 7u);
}

TEST(Settings, EnumSettingsIgnoreLetterCase)
{
    qor::Settings settings;
    settings.registerEnum("quality", "low", {"low", "high"});
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { settings.set("quality", "medium"); }),
        "invalid value 'medium', possible values are: low,high");
    // The text is matched without regard to case but kept as it was given: HIGH, not high.
    settings.set("quality", "HIGH");
    EXPECT_EQ(settings.value("quality", std::string()), "HIGH");
    // The default has to be among the listed values, or registering throws.
    EXPECT_THROW(settings.registerEnum("other", "medium", {"low", "high"}), std::invalid_argument);
}

TEST(Settings, TypedLookupsFallBackOnOtherKinds)
{
    qor::Settings settings;
    settings.registerNumber<unsigned int>("count", 3);
    settings.registerString("name", "dabbo");
    EXPECT_EQ(settings.value("count", 9u), 3u);
    // A number registered as unsigned can be read as signed, so the fallback -1 is not used here.
    // Asking for text where a number is stored, or the other way round, gives the fallback, as
    // does an unknown key.
    EXPECT_EQ(settings.value("count", -1), 3);
    EXPECT_EQ(settings.value("count", std::string("none")), "none");
    EXPECT_EQ(settings.value("name", 5u), 5u);
    EXPECT_TRUE(settings.value("missing", true));
    settings.set("name", "anything at all");
    EXPECT_EQ(settings.value("name", std::string()), "anything at all");
}

TEST(Settings, ResetRestoresEveryDefault)
{
    auto settings = registerSettings();
    settings->set("audio.volume.music", "10");
    settings->set("video.fullscreen", "false");
    settings->reset();
    // The fallbacks 0 and false differ from the defaults 100 and true, so these checks also show
    // that the keys are still registered after the reset.
    EXPECT_EQ(settings->value("audio.volume.music", 0u), 100u);
    EXPECT_TRUE(settings->value("video.fullscreen", false));
}

TEST(Settings, RegisteringAfterLoadPutsTheDefaultBack)
{
    TempDir dir;
    const auto file = dir.write("config", R"({"audio.volume.music": 20})");
    auto settings = registerSettings();
    settings->load(file.string());
    // Registering sets the current value along with the default, so the loaded 20 is lost. Keys
    // therefore have to be registered before the file is loaded.
    settings->registerNumber<unsigned int>("audio.volume.music", 100);
    EXPECT_EQ(settings->value("audio.volume.music", 0u), 100u);
}

TEST(Settings, FailedSaveLeavesTheOldFileWhole)
{
    TempDir dir;
    const auto file = dir.write("config", DefaultFile);
    auto settings = registerSettings();
    settings->load(file.string());
    settings->set("audio.volume.music", "12");
    // A folder that cannot be written to: the temporary file cannot be made.
    boost::filesystem::permissions(dir.path(), boost::filesystem::perms::owner_read | boost::filesystem::perms::owner_exe);
    if (::geteuid() == 0) {
        // root writes anyway; then the new document must be complete.
        settings->save();
        boost::filesystem::permissions(dir.path(), boost::filesystem::perms::owner_all);
        EXPECT_NE(dir.read("config").find("\"audio.volume.music\": 12"), std::string::npos);
    } else {
        EXPECT_EQ(messageOf<std::system_error>([&] { settings->save(); }),
            "could not save settings file '" + file.string() + "': Permission denied");
        // Write access is given back before the checks, since without it the entries of the folder
        // could not be removed later.
        boost::filesystem::permissions(dir.path(), boost::filesystem::perms::owner_all);
        EXPECT_EQ(dir.read("config"), DefaultFile);
    }
    EXPECT_EQ(boost::filesystem::directory_iterator(dir.path())->path().filename(), "config");
}

// A save that cannot be made says so, with the file and the reason, and
// leaves whatever was there as it was.
TEST(Settings, FailedSaveIsReportedWithItsReason)
{
    struct Case {
        std::string name;
        std::string file;
        std::errc reason;
    };
    // What stands in the way is, in turn, a folder that does not exist, a name of 300 bytes where
    // common file systems allow 255, a plain file used as a folder, and a folder where the file
    // should go.
    const std::vector<Case> cases{
        {"missing folder", "no-such-folder/config", std::errc::no_such_file_or_directory},
        {"over-long name", std::string(300, 'c'), std::errc::filename_too_long},
        {"folder is a file", "plain-file/config", std::errc::not_a_directory},
        {"file is a folder", "a-folder", std::errc::is_a_directory},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir dir;
        dir.write("plain-file", "kept");
        dir.write("a-folder/inside", "kept");
        auto settings = registerSettings();
        const auto path = (dir / testCase.file).string();
        try {
            settings->save(path);
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::system_error& error) {
            // Two error codes are equal when both category and number match, so the exception must
            // carry the generic category that make_error_code gives for std::errc.
            EXPECT_EQ(error.code(), std::make_error_code(testCase.reason));
            EXPECT_EQ(std::string(error.what()),
                "could not save settings file '" + path + "': " + std::make_error_code(testCase.reason).message());
        }
        // The path is remembered even so: saving again tries it again.
        try {
            settings->save();
            ADD_FAILURE() << "the remembered path was not tried";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find("'" + path + "'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(dir.read("plain-file"), "kept");
        EXPECT_EQ(dir.read("a-folder/inside"), "kept");
        // The iterator does not go down into folders, so plain-file and a-folder make 2. A third
        // entry would be a leftover.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : boost::filesystem::directory_iterator(dir.path())) {
            ++entries;
        }
        EXPECT_EQ(entries, 2u) << "a temporary file was left behind";
    }
}

TEST(Settings, SaveReplacesTheFileAndLeavesNoTemporaryBehind)
{
    TempDir dir;
    const auto file = dir.write("config", "old content that is much longer than the new document will be......");
    auto settings = registerSettings();
    settings->save(file.string());
    EXPECT_EQ(dir.read("config"), DefaultFile);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : boost::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The save goes by way of a temporary file, which has to be gone afterwards, so config must be
    // the sole entry.
    EXPECT_EQ(entries, 1u);
}

} // namespace
