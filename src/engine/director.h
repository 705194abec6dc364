#pragma once
// The director owns the scenes, runs the frame and plays scene transitions.
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"

namespace kel {

enum class Transition { None, Fade, RadialCW, PageTurn, MoveInR };
const char* transitionName(Transition t);

// The rendering view: a named window (or off-screen surface) showing the
// design space. Where the design sits on it is the platform's view layout.
class GLView {
public:
    explicit GLView(std::string name, Size frameSize = {768, 1024})
        : name_(std::move(name)), frameSize_(frameSize) {}
    virtual ~GLView() = default;
    const std::string& name() const { return name_; }
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    enum class Policy { ExactFit };
    void setDesignResolutionSize(float w, float h, Policy) { designSize_ = {w, h}; }
    Size designSize() const { return designSize_; }

    // How a backend makes a view for a name when the game asks for one.
    using Factory = std::function<std::unique_ptr<GLView>(const std::string& name)>;
    static void setFactory(Factory f);
    static std::unique_ptr<GLView> create(const std::string& name);

private:
    std::string name_;
    Size frameSize_;
    Size designSize_{768, 1024};
};

// What a backend or the runner wants to hear about, beyond audio and host calls.
struct DirectorObserver {
    std::function<void(const std::string& to, Transition, float duration)> sceneReplaced;
};

// A transition in progress, for renderers.
struct TransitionState {
    Transition type = Transition::None;
    Scene* outgoing = nullptr;
    Scene* incoming = nullptr;
    float progress = 0;  // 0 to 1
};

class Director {
public:
    static Director& instance();  // one for the process: see engine_context.h

    GLView* openGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view) { view_ = std::move(view); }
    Size winSize() const { return view_ ? view_->designSize() : Size{768, 1024}; }
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, winSize().height - viewPoint.y}; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void runWithScene(std::unique_ptr<Scene> scene);
    // The change is applied at the next safe point of the frame (never inside
    // the caller's own handler). Asked for during a transition, it waits for
    // the transition's end; the latest request wins.
    void replaceScene(std::unique_ptr<Scene> scene, Transition t = Transition::None, float duration = 0);
    void applyPendingSceneChange();

    // The scene that gets input: the incoming one during a transition.
    Scene* runningScene() const { return running_.get(); }
    const TransitionState& transition() const { return transitionState_; }
    bool inTransition() const { return outgoing_ != nullptr; }

    // One frame: actions, particles and timers of the active scenes.
    void tick(float dt);
    void setObserver(DirectorObserver o) { observer_ = std::move(o); }
    // Drops every scene; the engine starts over (tests, runner start-up).
    void reset();

private:
    void beginReplace(std::unique_ptr<Scene> scene, Transition t, float duration);
    void finishTransition();

    std::unique_ptr<GLView> view_;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    Transition pendingTransition_ = Transition::None;
    float pendingDuration_ = 0;
    TransitionState transitionState_;
    float transitionDuration_ = 0;
    double transitionElapsed_ = 0;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ticking_ = false;
    DirectorObserver observer_;
};

// The engine's callbacks into the game.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace kel
