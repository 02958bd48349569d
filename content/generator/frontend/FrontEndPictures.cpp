#include "Families.hpp"
#include "frontend/IntroScenes.hpp"
#include "kit/SceneKit.hpp"

#include <array>
#include <string>

namespace dz::content {

namespace {

// The splash screen shows the picture at a third of its size; painted at
// 300 x 200 and enlarged six times, each painted pixel lands on two screen
// pixels there, so it stays crisp.
constexpr int SplashScale = 6;

} // namespace

void addFrontEndPictures(AssetCatalog& catalog)
{
    catalog.addPicture("frontend", "images/splash.jpg",
        [] { return paintStudioEmblem().toImage(SplashScale); });
    using Painter = Canvas (*)();
    const std::array<Painter, 8> scenes{paintStreetAtDusk, paintHospital, paintAirport, paintDesertRoad,
        paintSavanna, paintGoldenDragon, paintCourthouse, paintCampInTheWoods};
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Painter painter = scenes[i];
        catalog.addPicture("frontend", "images/dzrg-intro-screen-" + std::to_string(i + 1) + ".png",
            [painter] { return painter().toImage(kit::Scale); });
    }
}

} // namespace dz::content
