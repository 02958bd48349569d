// The traffic rules' cost as the road fills: one step of the city's traffic
// (every car drives or waits by the spacing and crossing rules, cars enter
// and leave) with the game's 25 cars and with 250, a count only this bench
// drives. Both roads run in one process in alternating blocks, so both see
// the same load on the machine.
//
//   dz_bench_traffic [--steps N] [--block N] [--cars N] [--results FILE]
//
// Nothing is drawn: the traffic runs as the headless traffic simulation
// runs it, on the city's map file, at 60 steps a game second.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "core/Clock.hpp"
#include "core/RandomSource.hpp"
#include "support/Environment.hpp"
#include "support/Results.hpp"
#include "support/Stats.hpp"
#include "traffic/Traffic.hpp"
#include "traffic/TrafficSimulation.hpp"

namespace {

using namespace dz;
using SteadyClock = std::chrono::steady_clock;

const sf::Time Frame = sf::microseconds(16667);

struct Options {
    int steps = 3600;
    int block = 120;
    std::size_t cars = 250;
    std::string results;
};

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string name = argv[index];
        const std::string value = argv[index + 1];
        if (name == "--steps") {
            options.steps = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--block") {
            options.block = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--cars") {
            options.cars = static_cast<std::size_t>(std::max(1, std::atoi(value.c_str())));
        } else if (name == "--results") {
            options.results = value;
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

// One road with its own game time; the cars' step clocks read the shared
// manual time, which only moves between steps.
struct Road {
    std::unique_ptr<Traffic> traffic;
    sf::Time now;
    std::vector<double> stepMicroseconds;
    std::vector<double> alive;

    void step(ManualTime& time, bool measured)
    {
        time.advance(Frame);
        const auto start = SteadyClock::now();
        traffic->step(now, nullptr);
        if (measured) {
            stepMicroseconds.push_back(
                std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
            alive.push_back(static_cast<double>(traffic->getVehicles().size()));
        }
        now += Frame;
    }
};

int run(const Options& options)
{
    bench::quietLogging();
    const TrafficSimulation city(bench::resourceFolder() + "/maps/Zarvello.json");
    RandomSource::game().reseed(20261218);
    ManualTime time;
    Road few{city.makeTraffic(Traffic::MaxVehicles), {}, {}, {}};
    Road many{city.makeTraffic(options.cars), {}, {}, {}};

    // Cars enter during every fifth second: fill both roads first, for at
    // most ten minutes of game time.
    for (int step = 0; step < 36000 && many.traffic->getVehicles().size() < options.cars; ++step) {
        many.step(time, false);
    }
    for (int step = 0; step < 3600 && few.traffic->getVehicles().size() < Traffic::MaxVehicles; ++step) {
        few.step(time, false);
    }
    std::cout << fmt::format("filled: {} cars on the game's road after {:.0f} s, {} on the crowded road after {:.0f} s\n",
        few.traffic->getVehicles().size(), few.now.asSeconds(), many.traffic->getVehicles().size(),
        many.now.asSeconds());

    for (int done = 0; done < options.steps; done += options.block) {
        const int count = std::min(options.block, options.steps - done);
        for (int step = 0; step < count; ++step) {
            few.step(time, true);
        }
        for (int step = 0; step < count; ++step) {
            many.step(time, true);
        }
    }

    const auto fewTimes = bench::summarize(few.stepMicroseconds);
    const auto manyTimes = bench::summarize(many.stepMicroseconds);
    const auto fewCars = bench::summarize(few.alive);
    const auto manyCars = bench::summarize(many.alive);
    for (const auto& [label, times, cars] :
        {std::tuple{"game's cap", fewTimes, fewCars}, std::tuple{"crowded", manyTimes, manyCars}}) {
        std::cout << fmt::format("{:<11} cars mean {:.1f} (min {:.0f}, max {:.0f}); step median {:.1f} us, p99 {:.1f} us, "
                                 "worst {:.1f} us\n",
            label, cars.mean, cars.min, cars.max, times.median, times.p99, times.max);
    }
    bench::Results results(options.results);
    const auto note = fmt::format("{:.0f} cars vs {:.0f} (mean alive), {} steps each", manyCars.mean, fewCars.mean,
        many.stepMicroseconds.size());
    results.add(fmt::format("traffic step, {} cars vs 25, median", options.cars), "ms", manyTimes.median / 1000.0,
        fewTimes.median / 1000.0, "<= 0.5 ms", note);
    results.add(fmt::format("traffic step, {} cars vs 25, p99", options.cars), "ms", manyTimes.p99 / 1000.0,
        fewTimes.p99 / 1000.0, "", note);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(readOptions(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "traffic bench: " << error.what() << '\n';
        return 1;
    }
}
