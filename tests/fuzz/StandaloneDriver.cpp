// Runs a fuzz target without libFuzzer: every file of the given corpus
// folders, then a fixed number of deterministic mutations of them (bit flips,
// cuts, repeats, splices with other inputs). Used for the short smoke run in
// the regular test suite; long runs use libFuzzer (scripts/fuzz).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "FuzzTarget.hpp"

namespace {

using Input = std::vector<std::uint8_t>;

// The whole state is one number, so the same start gives the same sequence. It is passed by
// reference, so that main and mutate draw from one stream.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The check avoids a division by zero. The 0 it then returns is no valid index into an empty
    // container, so callers test for that themselves.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }
};

// Applies one to four edits to a copy, each working on the result of the one before. The corpus
// must not be empty, since a splice indexes it unchecked.
Input mutate(const Input& input, const std::vector<Input>& corpus, Random& random)
{
    Input result = input;
    const std::size_t edits = 1 + random.below(4);
    for (std::size_t edit = 0; edit < edits; ++edit) {
        switch (random.below(6)) {
        case 0:
            if (!result.empty()) {
                result[random.below(result.size())] ^= static_cast<std::uint8_t>(1u << random.below(8));
            }
            break;
        case 1:
            // The new length lies between 0 and the present size, so a cut may empty the input or
            // leave it whole.
            result.resize(random.below(result.size() + 1));
            break;
        case 2:
            if (!result.empty()) {
                const auto at = random.below(result.size());
                result.insert(result.begin() + static_cast<long>(at), result[at]);
            }
            break;
        case 3: {
            const Input& other = corpus[random.below(corpus.size())];
            if (!other.empty()) {
                const auto from = random.below(other.size());
                const auto at = random.below(result.size() + 1);
                // Inserts the other input's tail, from a random byte to its end, at any position
                // including the very end.
                result.insert(result.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from), other.end());
            }
            break;
        }
        case 4:
            // The literal has 24 characters, so the index 0 to 23 never reaches its closing null.
            result.insert(result.begin() + static_cast<long>(random.below(result.size() + 1)),
                static_cast<std::uint8_t>("0123456789,.-+e {}[]\":xX"[random.below(24)]));
            break;
        default:
            if (!result.empty()) {
                result[random.below(result.size())] = static_cast<std::uint8_t>(random.next());
            }
            break;
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Input> corpus;
    std::size_t mutations = 2000;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // True only if the argument starts with the prefix, whose 7 characters are then cut off:
        // "--runs=500" gives 500.
        if (argument.rfind("--runs=", 0) == 0) {
            mutations = std::stoul(argument.substr(7));
            continue;
        }
        for (const auto& entry : boost::filesystem::directory_iterator(argument)) {
            std::ifstream stream(entry.path().string(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
    }
    if (corpus.empty()) {
        // One empty input keeps the index into the corpus valid below when no files were found.
        corpus.emplace_back();
    }
    for (const auto& input : corpus) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    Random random{0x5EED};
    for (std::size_t run = 0; run < mutations; ++run) {
        const Input input = mutate(corpus[random.below(corpus.size())], corpus, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::cout << "ran " << corpus.size() << " corpus inputs and " << mutations << " mutations\n";
    // The targets' return values are ignored. A finding ends the process, for instance through
    // std::abort, so getting here counts as a pass.
    return 0;
}
