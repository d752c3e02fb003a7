#pragma once

#include "platform/window/TouchQueue.h"
#include "utility/Vector.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The game's window: an SDL2 window with an OpenGL 3.3 core context, the frame loop, input and
// screenshots. Run steps its client at the fixed EngineTime::FixedFrame with an accumulator of
// real time (a few steps at most per drawn frame, so a stall does not snowball), delivers mouse
// and touch input to the client's touch tracker one batch per step, then draws the client's roots
// through its camera. The scene is drawn into an offscreen picture first, which is what the
// screen shows and what screenshots read. Escape or closing the window ends the loop. One window
// per process, made and driven by main(); main thread only.
namespace Platform {

class SceneObject;
class SceneRenderer;
class TouchTracker;
class ViewCamera;

// What a window runs: the game, or a tool.
class IWindowClient {
public:
    virtual ~IWindowClient() = default;
    // One fixed step of `deltaSeconds`.
    virtual void Step(float deltaSeconds) = 0;
    // The camera to draw and to place touches through; the window keeps its viewport at the
    // window's size in pixels.
    virtual ViewCamera& Camera() = 0;
    // Where touches go; none drops them.
    virtual TouchTracker* Touches() = 0;
    // The live roots to draw this frame, back to front before sorting.
    virtual std::vector<std::shared_ptr<SceneObject>> Roots() = 0;
};

class Window {
public:
    struct Options {
        std::string title = "Pindlewood";
        // Pixels; a phone held upright.
        int width = 540;
        int height = 960;
        bool vsync = true;
        // Steps the client at most this often per drawn frame; real time beyond is dropped.
        int maxStepsPerFrame = 5;
        // One step per drawn frame whatever the real time, so that frame N always shows the same
        // picture (tools and checks).
        bool stepEveryFrame = false;
        // Saved after this many frames, then the loop ends.
        std::optional<std::filesystem::path> screenshot;
        int screenshotFrame = 1;
        std::filesystem::path font;
    };

    // Opens the window. Throws InvalidOperationError when SDL, the window, OpenGL 3.3 or the
    // shader cannot be had.
    explicit Window(Options options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs frames until the window is closed, Escape is pressed, RequestQuit is called or the
    // screenshot is taken. 0, or 1 when the screenshot could not be saved.
    int Run(IWindowClient& client);
    void RequestQuit() { running = false; }

    // Draws the client's roots into the offscreen picture and onto the window, without stepping
    // the client; Run does it once a frame. Present shows it, Finish waits until the driver has
    // drawn everything asked of it so far (for timing: a software driver draws late).
    void DrawFrame(IWindowClient& client);
    void Present();
    void Finish();

    // Saves the last drawn frame as a PNG picture; false (logged) when it cannot.
    bool SaveScreenshot(const std::filesystem::path& path) const;

    SceneRenderer& Renderer() { return *renderer; }
    // The drawn picture's size in pixels.
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    std::int64_t FrameCount() const { return frames; }

private:
    void PollEvents(IWindowClient& client);
    // A touch at a point of the screen given as 0 .. 1 across and down, in the camera's world.
    void PushTouch(int finger, float across, float down, TouchPhase phase, IWindowClient& client);
    void CancelTouches(IWindowClient& client);
    int FreeFinger() const;
    // Keeps the offscreen picture and the camera's viewport at the window's size in pixels.
    void Resize(IWindowClient* client);
    void ReleaseTargets();
    void Close();

    Options options;
    void* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    TouchQueue touches;
    bool running = false;
    std::int64_t frames = 0;
    int pixelWidth = 0, pixelHeight = 0;
    // The offscreen picture: a multisampled target drawn into and a plain one it resolves into.
    unsigned int sampledFramebuffer = 0, sampledColor = 0;
    unsigned int resolvedFramebuffer = 0, resolvedColor = 0;
    int samples = 0;
    bool mouseDown = false;
    // Touch devices' fingers by SDL finger id; the mouse is finger 0 while pressed.
    std::map<std::int64_t, int> fingers;
    // Where each pressed finger was last, for a cancel when the window loses focus.
    std::map<int, Vector2> lastPositions;
};

} // namespace Platform
