/*
 * Keeps a list of named makers and turns them into files. The add functions fill the list; build()
 * picks entries by family, runs each maker and hands the result with a matching save function to
 * writeIfChanged(). That function encodes to a scratch file and replaces the real one only if the
 * bytes differ, and its answer feeds the counts in the outcome. Failures to write are thrown,
 * which ends the build at that asset.
 */
#include "kit/AssetCatalog.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include <SFML/Audio/OutputSoundFile.hpp>

namespace dz::content {

namespace {

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void savePicture(const sf::Image& image, const std::filesystem::path& file)
{
    if (!image.saveToFile(file.string())) {
        throw std::runtime_error("could not write picture " + file.string());
    }
}

void saveText(const std::string& text, const std::filesystem::path& file)
{
    std::ofstream stream(file, std::ios::binary);
    stream << text;
    // One check after writing also covers a failed open, because output to an unopened stream
    // leaves it in a failed state.
    if (!stream) {
        throw std::runtime_error("could not write text " + file.string());
    }
}

void saveSound(const Wave& wave, const std::filesystem::path& file)
{
    const auto pcm = wave.toPcm16();
    // The destructor closes the file on return, before writeIfChanged() reads it back.
    sf::OutputSoundFile output;
    if (!output.openFromFile(file.string(), wave.sampleRate, 1)) {
        throw std::runtime_error("could not write sound " + file.string());
    }
    output.write(pcm.data(), pcm.size());
}

} // namespace

bool writeIfChanged(const std::filesystem::path& target,
    const std::function<void(const std::filesystem::path&)>& encode)
{
    std::filesystem::create_directories(target.parent_path());
    auto scratch = target;
    std::string scratchName = ".";
    // For images/splash.jpg the scratch file is images/.splash.new.jpg.
    scratchName.append(target.stem().string()).append(".new").append(target.extension().string());
    scratch.replace_filename(scratchName);
    // If this throws, the target has not been touched yet.
    encode(scratch);
    if (std::filesystem::exists(target) && readBytes(target) == readBytes(scratch)) {
        std::filesystem::remove(scratch);
        return false;
    }
    std::filesystem::rename(scratch, target);
    return true;
}

void AssetCatalog::addPicture(const std::string& family, const std::string& name, PictureMaker maker)
{
    // The position of the maker decides the kind: picture, sound, text. The two others stay empty,
    // and build() relies on that.
    add({family, name, std::move(maker), nullptr, nullptr});
}

void AssetCatalog::addSound(const std::string& family, const std::string& name, SoundMaker maker)
{
    add({family, name, nullptr, std::move(maker), nullptr});
}

void AssetCatalog::addText(const std::string& family, const std::string& name, TextMaker maker)
{
    add({family, name, nullptr, nullptr, std::move(maker)});
}

void AssetCatalog::add(Asset asset)
{
    // Names must be unique across families too, since build() uses the name alone as the path
    // below the folder.
    const bool taken = std::any_of(entries.begin(), entries.end(),
        [&asset](const Asset& entry) { return entry.name == asset.name; });
    if (taken) {
        throw std::logic_error("asset " + asset.name + " is registered twice");
    }
    entries.push_back(std::move(asset));
}

std::vector<std::string> AssetCatalog::families() const
{
    // Keeps the order in which families were first registered.
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        if (std::find(names.begin(), names.end(), entry.family) == names.end()) {
            names.push_back(entry.family);
        }
    }
    return names;
}

AssetCatalog::Outcome AssetCatalog::build(const std::filesystem::path& folder,
    const std::vector<std::string>& families, bool onlyMissing) const
{
    const std::set<std::string> wanted(families.begin(), families.end());
    // All requested families are checked before anything is made, so a misspelt one throws without
    // leaving a partial build.
    for (const auto& family : wanted) {
        const auto known = this->families();
        if (std::find(known.begin(), known.end(), family) == known.end()) {
            throw std::invalid_argument("unknown family " + family);
        }
    }
    Outcome outcome;
    for (const auto& entry : entries) {
        if (!wanted.empty() && wanted.count(entry.family) == 0) {
            continue;
        }
        const auto target = folder / entry.name;
        // Skipped before the maker runs, which is what makes this mode cheap. In the normal mode
        // each selected maker runs, even if its file turns out unchanged.
        if (onlyMissing && std::filesystem::exists(target)) {
            ++outcome.unchanged;
            continue;
        }
        bool changed = false;
        if (entry.picture) {
            const sf::Image image = entry.picture();
            changed = writeIfChanged(target, [&image](const auto& file) { savePicture(image, file); });
        } else if (entry.text) {
            const std::string text = entry.text();
            changed = writeIfChanged(target, [&text](const auto& file) { saveText(text, file); });
        } else {
            // Sound is what remains when neither a picture nor a text maker is set.
            const Wave wave = entry.sound();
            changed = writeIfChanged(target, [&wave](const auto& file) { saveSound(wave, file); });
        }
        ++(changed ? outcome.written : outcome.unchanged);
    }
    return outcome;
}

} // namespace dz::content
