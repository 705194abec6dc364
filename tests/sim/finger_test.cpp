// Where the finger is, on five screen shapes: every tray tool picks up for a
// touch anywhere on its picture as the shot shows it, and a finger's width
// round it; the held tool, its glow and the point that meets the patient
// keep one offset from the finger wherever it goes; the selection screen's
// and the title's buttons answer on their pictures.
//
// The icons are found in the pixels of the runner's shots: the tray before
// it slides in against the tray at rest, so what changed is the icons as
// drawn, whatever the game's own idea of their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "gles2/frame_diff.h"
#include "sim/surgery_steps.h"

namespace simtest {
namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{360, 800}, {390, 844}, {412, 915}, {820, 1180}, {1024, 768}};

// How far round a picture a finger still reaches it, in design points (the
// game's figure: 48 CSS px on a 360 px phone).
constexpr double kReach = 104;

// Another build of the runner to test (today's, say), else this one's.
RunOptions options(const std::string& scene, Shape shape) {
    RunOptions o(scene);
    o.surfaceWidth = shape.w;
    o.surfaceHeight = shape.h;
    if (const char* other = std::getenv("KELMORA_FINGER_TEST_RUNNER")) o.binary = other;
    return o;
}

std::string shapeName(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// --- the picture ---------------------------------------------------------------

using gles2test::Picture;

Picture load(const std::string& file) { return gles2test::loadPng(file); }

// The design frame fitted whole into the surface and centred, as every host shows it.
struct Layout {
    double scale, x0, y0;
    explicit Layout(Shape s) {
        scale = std::min(s.w / 768.0, s.h / 1024.0);
        x0 = (s.w - 768 * scale) / 2;
        y0 = (s.h - 1024 * scale) / 2;
    }
    // Pixel edges (y down) to a design box (y up).
    Box toDesign(int left, int top, int right, int bottom) const {
        double x = (left - x0) / scale, w = (right - left) / scale;
        double yTop = 1024 - (top - y0) / scale, h = (bottom - top) / scale;
        return {x, yTop - h, w, h};
    }
    void toPixels(const Box& b, int& left, int& top, int& right, int& bottom) const {
        left = static_cast<int>(std::floor(x0 + b.x * scale));
        right = static_cast<int>(std::ceil(x0 + (b.x + b.w) * scale));
        top = static_cast<int>(std::floor(y0 + (1024 - (b.y + b.h)) * scale));
        bottom = static_cast<int>(std::ceil(y0 + (1024 - b.y) * scale));
    }
};

// The box round every pixel that differs between the two shots within a
// window: the window is the node's box grown by `margin` pixels, only to
// keep neighbours out.
Box changedBox(const Picture& before, const Picture& after, const Layout& layout, const Box& near, int margin) {
    int l, t, r, b;
    layout.toPixels(near, l, t, r, b);
    l = std::max(0, l - margin);
    t = std::max(0, t - margin);
    r = std::min(after.width, r + margin);
    b = std::min(after.height, b + margin);
    int minX = after.width, minY = after.height, maxX = -1, maxY = -1;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const uint8_t *p = before.at(x, y), *q = after.at(x, y);
            int d = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
            if (d <= 40) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    if (maxX < 0) return {};
    return layout.toDesign(minX, minY, maxX + 1, maxY + 1);
}

// One name a process: CTest runs the cases of one scene and shape side by
// side, and a shot one of them is writing is a broken PNG to the other.
std::string tempFile(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) /
            ("kelmora_finger_" + std::to_string(getpid()) + "_" + name + ".png")).string();
}

// The tray's icons as drawn: a shot before the tray slides in and one at
// rest, the icon found where they differ.
Box drawnIcon(const Session& atRest, const std::string& scene, Shape shape, const std::string& icon) {
    const std::string tag = scene + "_" + shapeName(shape) + "_" + icon;
    const std::string before = tempFile(tag + "_before"), after = tempFile(tag + "_after");
    Session shots(options(scene, shape));
    shots.wait(0.5).add("shot " + before);
    shots.wait(atRest.scriptTime() - 0.5).add("shot " + after);
    shots.run();
    Picture a = load(before), b = load(after);
    std::filesystem::remove(before);
    std::filesystem::remove(after);
    if (a.width != shape.w || b.width != shape.w) {
        ADD_FAILURE() << "no shots of the tray";
        return {};
    }
    return changedBox(a, b, Layout(shape), world(atRest.node(icon)), 6);
}

bool tapped(const Session& s, double from) {
    return firstTime(s.look(), "sfx_play", from, "file", "tap_sound.mp3") >= 0;
}

Point centreOfWorld(const Session& s, const std::string& node) { return world(s.node(node)).centre(); }

// --- the tray ---------------------------------------------------------------------

struct TrayCase {
    const char* scene;
    const char* icon;  // offered as the scene starts
    const char* held;
    const char* neighbour;  // the next icon to the right, dimmed
};
const TrayCase kTrays[] = {
    {"Eye_SurgeryView", "tissueBoxIcon", "tissueInUse", "syringeIcon"},
    {"Eye_SurgeryView_ZOOM", "cottonIcon", "cottonInUse", "laserIcon"},
    {"Face_SurgeryView", "syringeIcon", "syringeInUse", "laserIcon"},
    {"Lips_SurgeryView", "tissueBoxIcon", "tissueInUse", "syringeIcon"},
    {"Lips_SurgeryView_ZOOM", "cottonIcon", "cottonInUse", "knifeIcon"},
};

struct TrayOnShape {
    TrayCase tray;
    Shape shape;
};
void PrintTo(const TrayOnShape& c, std::ostream* os) { *os << c.tray.scene << " " << shapeName(c.shape); }

std::vector<TrayOnShape> trayCases() {
    std::vector<TrayOnShape> all;
    for (const TrayCase& t : kTrays)
        for (Shape s : kShapes) all.push_back({t, s});
    return all;
}

class TrayByFinger : public testing::TestWithParam<TrayOnShape> {
protected:
    Session atRest() const {
        Session s(options(GetParam().tray.scene, GetParam().shape));
        s.wait(2.5);  // the tray slides in from 1 s for 1 s
        return s;
    }
};

TEST_P(TrayByFinger, TheOfferedToolPicksUpAnywhereOnItsPictureAndAFingerRoundIt) {
    const TrayOnShape& c = GetParam();
    Session s = atRest();
    Box icon = drawnIcon(s, c.tray.scene, c.shape, c.tray.icon);
    ASSERT_GT(icon.w, 20) << "the icon is not in the shot";
    ASSERT_GT(icon.h, 20) << "the icon is not in the shot";
    // Two pixels inside each edge of what is drawn.
    const double in = 2 / Layout(c.shape).scale;
    Point m = icon.centre();
    struct Touch {
        const char* where;
        Point at;
    };
    const Touch touches[] = {
        {"the middle", m},
        {"the top edge", {m.x, icon.y + icon.h - in}},
        {"the bottom edge", {m.x, icon.y + in}},
        {"the left edge", {icon.x + in, m.y}},
        {"the right edge", {icon.x + icon.w - in, m.y}},
        {"a finger's width below", {m.x, icon.y - kReach + 8}},
        {"a finger's width above", {m.x, icon.y + icon.h + kReach - 8}},
    };
    for (const Touch& t : touches) {
        Session down = s;
        double t0 = down.time();
        down.down(t.at);
        EXPECT_TRUE(tapped(down, t0)) << "a touch on " << t.where << " of the icon did not pick the tool up";
        // And it is the tool the finger then carries.
        down.move({150, 520});
        Box held = world(down.node(c.tray.held));
        Box seen = world(down.node(c.tray.scene));
        EXPECT_TRUE(held.x + held.w > seen.x && held.x < seen.x + seen.w) << "after a touch on " << t.where;
    }
}

TEST_P(TrayByFinger, ATouchOutOfReachOrNearerADimmedNeighbourPicksNothingUp) {
    const TrayOnShape& c = GetParam();
    Session s = atRest();
    Box icon = drawnIcon(s, c.tray.scene, c.shape, c.tray.icon);
    Box neighbour = world(s.node(c.tray.neighbour));
    ASSERT_GT(icon.w, 20) << "the icon is not in the shot";
    Point m = icon.centre();
    // Out of reach of the picture's whole box, its clear margin included.
    Box whole = world(s.node(c.tray.icon));
    double top = std::max(icon.y + icon.h, whole.y + whole.h);
    // Two thirds of the way across the gap: nearer the dimmed icon.
    double gapX = icon.x + icon.w + (neighbour.x - icon.x - icon.w) * 2 / 3;
    const Point misses[] = {{m.x, top + kReach + 20}, {gapX, m.y}, {neighbour.centre().x, m.y}};
    for (Point p : misses) {
        Session down = s;
        double t0 = down.time();
        down.down(p);
        EXPECT_FALSE(tapped(down, t0)) << "a touch at (" << p.x << ", " << p.y << ") picked a tool up";
    }
}

// The finger at three heights: the drawn tool, the glow and the probe keep
// the offset they have from the finger, on screen.
struct Offsets {
    Point tool, glow, probe;
};
Offsets offsetsAt(Session s, const TrayCase& tray, Point finger) {
    s.move(finger);
    Point tool = centreOfWorld(s, tray.held), glow = centreOfWorld(s, "heldToolGlow"),
          probe = centreOfWorld(s, "toolProbe");
    return {{tool.x - finger.x, tool.y - finger.y}, {glow.x - finger.x, glow.y - finger.y},
            {probe.x - finger.x, probe.y - finger.y}};
}

TEST_P(TrayByFinger, TheHeldToolItsGlowAndItsProbeKeepOneOffsetFromTheFinger) {
    const TrayOnShape& c = GetParam();
    Session s = atRest();
    s.down(iconTouch(s, c.tray.icon));
    s.move({120, 520});
    // Low, in the middle and high, left of every target.
    const double heights[] = {250, 520, 800};
    Offsets at[3];
    for (int i = 0; i < 3; ++i) at[i] = offsetsAt(s, c.tray, {120, heights[i]});
    std::printf("[finger] %-22s %-9s tool-finger offset at finger y 250 / 520 / 800: (%.1f, %.1f) (%.1f, %.1f) "
                "(%.1f, %.1f) design points\n",
                c.tray.scene, shapeName(c.shape).c_str(), at[0].tool.x, at[0].tool.y, at[1].tool.x, at[1].tool.y,
                at[2].tool.x, at[2].tool.y);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(at[i].tool.x, at[0].tool.x, 0.5) << "the tool drifts across the finger at height " << heights[i];
        EXPECT_NEAR(at[i].tool.y, at[0].tool.y, 0.5) << "the tool drifts along the finger at height " << heights[i];
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(at[i].glow.x, at[i].probe.x, 0.5) << "the glow is not where the tool works";
        EXPECT_NEAR(at[i].glow.y, at[i].probe.y, 0.5) << "the glow is not where the tool works";
    }
}

INSTANTIATE_TEST_SUITE_P(FiveShapes, TrayByFinger, testing::ValuesIn(trayCases()), [](const auto& info) {
    return std::string(info.param.tray.scene) + "_" + shapeName(info.param.shape);
});

// Tools further on, with offsets of their own from the finger: the same, at
// the five shapes.
struct LaterTool {
    const char* name;
    const char* scene;
    void (*reach)(Session&);
    TrayCase tray;  // icon and held sprite (scene and neighbour unused)
    double fingerX = 120;  // where the finger goes up and down, clear of the tool's target
};

const LaterTool kLaterTools[] = {
    {"eye_syringe", "Eye_SurgeryView", [](Session& s) { eye::waitForPanel(s), eye::wipe(s); },
     {"", "syringeIcon", "syringeInUse", ""}},
    {"eye_zoom_laser", "Eye_SurgeryView_ZOOM", [](Session& s) { eyeZoom::waitForPanel(s), eyeZoom::rubIn(s); },
     {"", "laserIcon", "laserInUse", ""}},
    {"face_laser", "Face_SurgeryView", [](Session& s) { s.wait(2.2), face::inject(s); }, {"", "laserIcon", "laserInUse", ""}},
    {"lips_syringe", "Lips_SurgeryView", [](Session& s) { s.wait(2.2), lips::wipe(s); },
     {"", "syringeIcon", "syringeInUse", ""}, 700},
    {"lips_zoom_knife", "Lips_SurgeryView_ZOOM", [](Session& s) { s.wait(2.1), lipsZoom::rubIn(s); },
     {"", "knifeIcon", "knifeInUse", ""}},
};

struct LaterOnShape {
    LaterTool tool;
    Shape shape;
};
void PrintTo(const LaterOnShape& c, std::ostream* os) { *os << c.tool.name << " " << shapeName(c.shape); }

std::vector<LaterOnShape> laterCases() {
    std::vector<LaterOnShape> all;
    for (const LaterTool& t : kLaterTools)
        for (Shape s : kShapes) all.push_back({t, s});
    return all;
}

class LaterToolByFinger : public testing::TestWithParam<LaterOnShape> {};

TEST_P(LaterToolByFinger, PicksUpOnItsPictureAndKeepsOneOffsetFromTheFinger) {
    const LaterOnShape& c = GetParam();
    Session s(options(c.tool.scene, c.shape));
    c.tool.reach(s);
    const double scale = Layout(c.shape).scale;
    // Both lower corners of the icon as drawn: the part the old hit area missed.
    Box icon = world(s.node(c.tool.tray.icon));
    for (Point p : {Point{icon.x + 3, icon.y + 3}, Point{icon.x + icon.w - 3, icon.y + 3}}) {
        Session down = s;
        double t0 = down.time();
        down.down(p);
        EXPECT_TRUE(tapped(down, t0)) << "a touch on a lower corner of the icon did not pick the tool up";
    }
    s.down(iconTouch(s, c.tool.tray.icon));
    const double x = c.tool.fingerX;
    s.move({x, 520});
    const double heights[] = {250, 520, 800};
    Offsets at[3];
    for (int i = 0; i < 3; ++i) at[i] = offsetsAt(s, c.tool.tray, {x, heights[i]});
    // For a look by eye: KELMORA_FINGER_SHOTS=DIR keeps a shot of the tool held at mid height.
    if (const char* dir = std::getenv("KELMORA_FINGER_SHOTS")) {
        Session shot = s;
        shot.move({x, 520}).add("shot " + std::string(dir) + "/" + c.tool.name + "_" + shapeName(c.shape) + ".png");
        shot.run();
    }
    std::printf("[finger] %-16s %-9s tool-finger offset at finger y 250 / 520 / 800: (%.1f, %.1f) (%.1f, %.1f) "
                "(%.1f, %.1f) design points = (%.1f, %.1f) px; glow-finger (%.1f, %.1f) px at each\n",
                c.tool.name, shapeName(c.shape).c_str(), at[0].tool.x, at[0].tool.y, at[1].tool.x, at[1].tool.y,
                at[2].tool.x, at[2].tool.y, at[0].tool.x * scale, -at[0].tool.y * scale, at[0].glow.x * scale,
                -at[0].glow.y * scale);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(at[i].tool.x, at[0].tool.x, 0.5) << "the tool drifts across the finger at height " << heights[i];
        EXPECT_NEAR(at[i].tool.y, at[0].tool.y, 0.5) << "the tool drifts along the finger at height " << heights[i];
        EXPECT_NEAR(at[i].glow.x, at[0].glow.x, 0.5) << "the glow drifts from the finger at height " << heights[i];
        EXPECT_NEAR(at[i].glow.y, at[0].glow.y, 0.5) << "the glow drifts from the finger at height " << heights[i];
        EXPECT_NEAR(at[i].glow.x, at[i].probe.x, 0.5) << "the glow is not where the tool works";
        EXPECT_NEAR(at[i].glow.y, at[i].probe.y, 0.5) << "the glow is not where the tool works";
    }
}

INSTANTIATE_TEST_SUITE_P(FiveShapes, LaterToolByFinger, testing::ValuesIn(laterCases()), [](const auto& info) {
    return std::string(info.param.tool.name) + "_" + shapeName(info.param.shape);
});

// --- the parked tools -------------------------------------------------------------

// The tools waiting for their turn, and those used and gone: none shows at
// the side of a wide screen, where a child would try to take it.
struct ParkedCase {
    const char* name;
    const char* scene;
    void (*play)(Session&);
};
void PrintTo(const ParkedCase& c, std::ostream* os) { *os << c.name; }

class ParkedTools : public testing::TestWithParam<ParkedCase> {};

TEST_P(ParkedTools, StayOutOfSightInLandscapeAndOnATablet) {
    const ParkedCase& c = GetParam();
    for (Shape shape : {Shape{1024, 768}, Shape{820, 1180}}) {
        Session s(options(c.scene, shape));
        c.play(s);
        const Layout layout(shape);
        const double right = (shape.w - layout.x0) / layout.scale;  // the visible area's right edge, in design points
        const Json* d = s.look().lastDump();
        ASSERT_NE(d, nullptr);
        int tools = 0;
        for (const Json& n : (*d)["nodes"]) {
            const std::string name = n["name"].get<std::string>();
            if (name.size() < 5 || name.substr(name.size() - 5) != "InUse" || !n["visible"].get<bool>()) continue;
            ++tools;
            Box w = world(n);
            // Off to the right, or on the patient (a tool resting there).
            if (w.x > 768) {
                EXPECT_GE(w.x, right) << name << " peeks in at the right edge on " << shapeName(shape);
            }
        }
        EXPECT_GT(tools, 0) << "no tools in the scene";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ParkedTools,
    testing::Values(ParkedCase{"eye_waiting", "Eye_SurgeryView", [](Session& s) { s.wait(2.5); }},
                    ParkedCase{"eye_after_wipe_and_syringe", "Eye_SurgeryView",
                               [](Session& s) { eye::waitForPanel(s), eye::wipe(s), eye::inject(s); }},
                    ParkedCase{"eye_zoom_waiting", "Eye_SurgeryView_ZOOM", [](Session& s) { s.wait(2.5); }},
                    ParkedCase{"face_after_syringe", "Face_SurgeryView", [](Session& s) { s.wait(2.2), face::inject(s); }},
                    ParkedCase{"lips_after_wipe", "Lips_SurgeryView", [](Session& s) { s.wait(2.2), lips::wipe(s); }},
                    ParkedCase{"lips_zoom_after_cut", "Lips_SurgeryView_ZOOM",
                               [](Session& s) { s.wait(2.1), lipsZoom::rubIn(s), lipsZoom::restKnife(s), lipsZoom::cut(s); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the buttons ------------------------------------------------------------------

class ButtonsByFinger : public testing::TestWithParam<Shape> {};

// Touches two pixels inside each edge of a drawn box and in its middle.
std::vector<Point> edgesOf(const Box& b, Shape shape) {
    const double in = 2 / Layout(shape).scale;
    Point m = b.centre();
    return {m, {m.x, b.y + b.h - in}, {m.x, b.y + in}, {b.x + in, m.y}, {b.x + b.w - in, m.y}};
}

TEST_P(ButtonsByFinger, EverySurgeryOnTheSelectionScreenAnswersOnItsPicture) {
    const Shape shape = GetParam();
    Session s(options("Level_Screen", shape));
    s.wait(2.5);
    const struct {
        const char* icon;
        const char* scene;
    } surgeries[] = {{"eyeSurgeryIcon", "Eye_SurgeryView"},
                     {"faceSurgeryIcon", "Face_SurgeryView"},
                     {"lipsSurgeryIcon", "Lips_SurgeryView"}};
    for (const auto& surgery : surgeries) {
        for (Point p : edgesOf(world(s.node(surgery.icon)), shape)) {
            Session tap = s;
            tap.tap(p).wait(2.5);
            const Trace& t = tap.look();
            EXPECT_TRUE(t.has("scene", "to", surgery.scene))
                << surgery.icon << " touched at (" << p.x << ", " << p.y << ") did not lead to " << surgery.scene;
        }
    }
}

TEST_P(ButtonsByFinger, TitlePlayAnswersOnItsPicture) {
    const Shape shape = GetParam();
    Session s(options("", shape));
    s.wait(2.5);
    for (Point p : edgesOf(world(s.node("playButton")), shape)) {
        Session tap = s;
        tap.tap(p).wait(0.1);
        EXPECT_TRUE(tap.run().has("sfx_play", "file", "PLay_button.wav")) << "Play touched at (" << p.x << ", " << p.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(FiveShapes, ButtonsByFinger, testing::ValuesIn(kShapes),
                         [](const auto& info) { return shapeName(info.param); });

}  // namespace
}  // namespace simtest
