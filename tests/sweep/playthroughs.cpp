#include "sweep/playthroughs.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/surgery_steps.h"

namespace sweep {

std::vector<Playthrough> makePlaythroughs() {
    std::vector<Playthrough> out;

    // Title (sound off and on again), selection screen (every icon slides
    // in), back to the title.
    simtest::Session launch;
    launch.wait(2.5);
    simtest::Point sound = simtest::worldCentre(launch.node("soundButton"));
    launch.tap(sound).wait(1.2).tap(sound).wait(1.2);
    launch.tap(simtest::boxCentre(launch.node("playButton"))).wait(2.5).add("key back").wait(1);
    out.push_back({"launch", "", launch.script(), false});

    // The sticker book from the title, every page turned to.
    simtest::Session book;
    book.wait(2.5);
    book.tap(simtest::worldCentre(book.node("stickerBookButton"))).wait(1);
    for (int page = 0; page < 3; ++page) book.tap(simtest::worldCentre(book.node("nextPageButton"))).wait(0.3);
    out.push_back({"sticker book", "", book.script(), false});

    // Every surgery visited four times from the selection screen: each
    // visit brings the next patient.
    simtest::Session visits("Level_Screen");
    visits.wait(2.0);
    for (const char* icon : {"eyeSurgeryIcon", "faceSurgeryIcon", "lipsSurgeryIcon"}) {
        for (int visit = 0; visit < 4; ++visit) {
            visits.tap(simtest::worldCentre(visits.node(icon))).wait(3.5).add("key back").wait(2.0);
        }
    }
    out.push_back({"visits", "Level_Screen", visits.script(), false});

    simtest::Session face(simtest::face::kScene);
    face.wait(2.2);
    simtest::face::play(face);
    out.push_back({"face", simtest::face::kScene, face.script(), true});

    simtest::Session eye(simtest::eye::kScene);
    simtest::eye::playUpToLamp(eye);
    simtest::eye::lampOn(eye);
    simtest::eyeZoom::playUpToPlate(eye);
    simtest::eyeZoom::clearLashes(eye);
    eye.wait(2.0);
    out.push_back({"eye", simtest::eye::kScene, eye.script(), true});

    simtest::Session lips(simtest::lips::kScene);
    simtest::lips::play(lips);
    simtest::lipsZoom::play(lips);
    lips.wait(3.0);  // the panel opens 1.2 s after the last stitch and spreads for 1.3 s
    out.push_back({"lips", simtest::lips::kScene, lips.script(), true});
    return out;
}

void savePlaythroughs(const std::vector<Playthrough>& all, const std::string& file) {
    nlohmann::json list = nlohmann::json::array();
    for (const Playthrough& p : all)
        list.push_back({{"name", p.name}, {"scene", p.scene}, {"script", p.script}, {"endsWithOpenPanel", p.endsWithOpenPanel}});
    std::ofstream(file) << list.dump();
}

std::vector<Playthrough> loadPlaythroughs(const std::string& file) {
    std::ifstream in(file);
    if (!in) return {};
    // With exceptions off, malformed text gives a discarded value, which fails the array test
    // below.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::vector<Playthrough> out;
    if (!list.is_array()) return out;
    for (auto& p : list) out.push_back({p["name"], p["scene"], p["script"], p["endsWithOpenPanel"]});
    return out;
}

}  // namespace sweep
