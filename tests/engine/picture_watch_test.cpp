// The picture watch: which changes to a scene make a new picture, which do
// not, and that a transition draws every frame until it ends.
#include <functional>
#include <string>

#include "engine/picture_watch.h"
#include "engine_fixture.h"

namespace {
using namespace kel;

// A timer target whose callback changes nothing.
struct Quiet : Node {
    void nothing(float) {}
};

// Makes a new image at each call, without the image cache, so it lives only as long as someone
// holds the returned pointer. Its 64 bytes are all zero: 4 x 4 pixels of four bytes.
std::shared_ptr<const Image> blankImage(const std::string& name) {
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 4;
    img->rgba.resize(4 * 4 * 4);
    return img;
}

// Every test starts from a scene that has just been counted as drawn, so whatever changed()
// reports afterwards comes from the test's own steps.
class PictureWatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runLayer();
        sprite = layer->addChild(Sprite::create("box_40x20.png"));
        sprite->setPosition(100, 100);
        other = layer->addChild(Sprite::create("frame_30x30.png"));
        other->setPosition(300, 300);
        settle();
    }
    // The watch has seen and drawn the scene as it is now.
    void settle() {
        // The answer is dropped on purpose. The call is made for its look at the scene, which
        // markDrawn() then takes as the picture on screen, so the order of the two matters.
        watch.changed();
        watch.markDrawn();
    }
    // These three are borrowed: the scene tree owns the nodes, so a pointer must not be used once
    // its node has been removed.
    Layer* layer = nullptr;
    Sprite* sprite = nullptr;
    Sprite* other = nullptr;
    PictureWatch watch;
};

struct ChangeCase {
    const char* what;
    // Receives the fixture's layer, sprite and other, in that order.
    std::function<void(Layer*, Sprite*, Sprite*)> change;
    // The answer changed() must give right after the change.
    bool shows;
};

class PictureChanges : public PictureWatchTest, public ::testing::WithParamInterface<ChangeCase> {};

// Checks two things for each case: the first look gives the expected answer, and after markDrawn()
// a second look finds nothing new. The second also guards against a watch that goes on reporting
// one change for ever.
TEST_P(PictureChanges, AChangeThatShowsMakesANewPictureAndOneThatDoesNotMakesNone) {
    const ChangeCase& c = GetParam();
    c.change(layer, sprite, other);
    EXPECT_EQ(watch.changed(), c.shows) << c.what;
    watch.markDrawn();
    EXPECT_FALSE(watch.changed()) << c.what << ": the picture drawn after it still counts as new";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureChanges,
    ::testing::Values(
        ChangeCase{"moved", [](Layer*, Sprite* s, Sprite*) { s->setPosition(101, 100); }, true},
        ChangeCase{"moved a parent", [](Layer* l, Sprite*, Sprite*) { l->setPosition(0, -3); }, true},
        ChangeCase{"scaled", [](Layer*, Sprite* s, Sprite*) { s->setScale(1.5f); }, true},
        ChangeCase{"turned", [](Layer*, Sprite* s, Sprite*) { s->setRotation(10); }, true},
        ChangeCase{"faded", [](Layer*, Sprite* s, Sprite*) { s->setOpacity(200); }, true},
        ChangeCase{"hidden", [](Layer*, Sprite* s, Sprite*) { s->setVisible(false); }, true},
        ChangeCase{"flipped", [](Layer*, Sprite* s, Sprite*) { s->setFlippedY(true); }, true},
        ChangeCase{"brought in front", [](Layer*, Sprite* s, Sprite*) { s->setLocalZOrder(5); }, true},
        ChangeCase{"image swapped, rectangle kept",
                   [](Layer*, Sprite* s, Sprite*) { s->setTexture("frame_30x30.png"); }, true},
        ChangeCase{"another frame shown", [](Layer*, Sprite* s, Sprite*) { s->setSpriteFrame("frame_30x30.png"); },
                   true},
        ChangeCase{"a child added",
                   [](Layer* l, Sprite*, Sprite*) { l->addChild(Sprite::create("box_40x20.png"))->setPosition(5, 5); },
                   true},
        ChangeCase{"a child removed", [](Layer*, Sprite*, Sprite* o) { o->removeFromParent(); }, true},
        ChangeCase{"a frame of a move action ran",
                   [](Layer*, Sprite* s, Sprite*) {
                       // At 60 units a second, the one frame of 1/60 s moves the sprite by a
                       // single unit, and that must be enough to count.
                       s->runAction(moveBy(1.0, {60, 0}));
                       Director::instance().tick(1.0f / 60);
                   },
                   true},
        ChangeCase{"a particle effect ran",
                   [](Layer* l, Sprite*, Sprite*) {
                       l->addChild(ParticleSystem::create("gravity.plist"))->setPosition(200, 200);
                       // The effect gets ten frames, a sixth of a second, to put out particles
                       // before the watch looks once.
                       for (int i = 0; i < 10; ++i) Director::instance().tick(1.0f / 60);
                   },
                   true},
        ChangeCase{"set to what it was",
                   [](Layer*, Sprite* s, Sprite*) {
                       // Repeats the values the sprite already has, so a watch that counted setter
                       // calls instead of comparing what is shown would fail here.
                       s->setPosition(100, 100);
                       s->setOpacity(255);
                       s->setTexture("box_40x20.png");
                   },
                   false},
        ChangeCase{"a delay and a timer counting down",
                   [](Layer* l, Sprite* s, Sprite*) {
                       // Both waits last 5 s and only 30 frames, half a second, are run, so
                       // neither the move nor the callback comes due. The added node draws nothing
                       // and must not count either.
                       s->runAction(sequence(delay(5.0), moveBy(1.0, {10, 0})));
                       l->addChild(std::make_unique<Quiet>())->scheduleOnce(&Quiet::nothing, 5.0f);
                       for (int i = 0; i < 30; ++i) Director::instance().tick(1.0f / 60);
                   },
                   false},
        ChangeCase{"a hidden node moved",
                   [](Layer*, Sprite*, Sprite* o) {
                       // The settled picture still showed this node, so hiding it is itself a
                       // visible change, and the case expects a new picture.
                       o->setVisible(false);
                       o->setPosition(0, 0);
                   },
                   true}),
    [](const auto& info) {
        // googletest allows only letters, digits and underscores in a test name, so "image
        // swapped, rectangle kept" becomes "image_swapped__rectangle_kept". Two texts that differ
        // only in punctuation would clash.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PictureWatchTest, AnActionThatEndsLeavesAStillPicture) {
    sprite->runAction(moveBy(0.5, {30, 0}));
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        Director::instance().tick(1.0f / 60);
        // Looking and marking in every frame makes each look compare with the frame just before,
        // so the count is the number of frames that differ from their predecessor.
        if (watch.changed()) ++drawn;
        watch.markDrawn();
    }
    EXPECT_EQ(drawn, 30) << "a half-second move must draw each of its 30 frames and nothing after";
}

TEST_F(PictureWatchTest, ATransitionDrawsEveryFrameUntilItEnds) {
    auto next = Scene::create();
    // The new scene holds a bare layer in which nothing moves, so the frames counted below come
    // from the transition itself.
    next->addChild(std::make_unique<Layer>());
    Director::instance().replaceScene(std::move(next), Transition::Fade, 0.5f);
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        Director::instance().tick(1.0f / 60);
        if (watch.changed()) ++drawn;
        watch.markDrawn();
    }
    // 30 frames of the fade, and the first one without it (the new scene alone).
    EXPECT_EQ(drawn, 31);
}

TEST_F(PictureWatchTest, AForcedDrawHappensOnceWithoutAChange) {
    // The scene is settled and untouched, so the true answer can only come from this request, and
    // markDrawn() must use it up.
    watch.forceDraw();
    EXPECT_TRUE(watch.changed());
    watch.markDrawn();
    EXPECT_FALSE(watch.changed());
}

TEST_F(PictureWatchTest, AnImageMadeWhereADroppedOneLivedIsStillANewPicture) {
    // The drawn image is dropped before the next one is made, so the new one
    // is usually allocated where it lived: the watch must tell them apart by
    // more than their address.
    sprite->setSpriteFrame(blankImage("a"));
    settle();
    // No look is taken between the two swaps, so the watch goes straight from image "a" to "b".
    // Both have the same size and the same pixels, which leaves little but their identity to tell
    // them apart.
    sprite->setSpriteFrame(ImageCache::instance().acquire("frame_30x30.png"));
    sprite->setSpriteFrame(blankImage("b"));
    EXPECT_TRUE(watch.changed());
}

}  // namespace
