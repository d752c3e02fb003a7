/*
 * Runs the frame loop between SDL, the client and OpenGL. Each pass of Run turns SDL events into
 * touches in world coordinates, works out how many fixed steps the real time owes, hands each step
 * one batch of touches, then draws, saves a screenshot if one is due and swaps. Resize keeps the
 * offscreen targets and the camera's viewport in line with the window, so it comes before anything
 * that places touches or draws. The OpenGL calls rely on the context the constructor makes
 * current.
 */
#include "platform/window/Window.h"

#include "platform/EngineTime.h"
#include "platform/ViewCamera.h"
#include "platform/PngImage.h"
#include "platform/window/SceneRenderer.h"
#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// An upper bound: Resize lowers it to what the driver offers.
constexpr int WantedSamples = 4;
// A stall longer than this (a debugger, a dragged window) is not caught up at all.
constexpr double LongestFrame = 0.25;

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// SDL_GetError tells of the latest failure, so call this straight after the SDL call that failed,
// before another can replace the message.
[[noreturn]] void Fail(const std::string& what) {
    throw Kovrel::InvalidOperationError(what + ": " + SDL_GetError());
}

} // namespace

// A destructor does not run for an object whose constructor threw, so the catch block below calls
// Close itself. SDL's own start stays outside the try, because Close ends the subsystems and that
// must match a start that succeeded.
Window::Window(Options chosen) : options(std::move(chosen)) {
    // Touches come as touches and clicks as clicks: neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video cannot start");
    try {
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The window's own framebuffer receives nothing but a colour blit in DrawFrame, so it asks
        // for no depth or stencil.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) Fail("The window cannot open");
        context = SDL_GL_CreateContext(AsWindow(window));
        if (!context) Fail("No OpenGL 3.3 core context");
        SDL_GL_MakeCurrent(AsWindow(window), context);
        // The version comes as major times ten plus minor, so 3.3 is 33, and a 2.1 context gives
        // 21 and is reported as "2.1". The query needs a current context.
        if (epoxy_gl_version() < 33)
            throw Kovrel::InvalidOperationError("OpenGL 3.3 is needed, the context has " +
                                                std::to_string(epoxy_gl_version() / 10) + "." +
                                                std::to_string(epoxy_gl_version() % 10));
        // Without vsync (or where the driver cannot) the loop paces itself.
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        renderer = options.font.empty() ? std::make_unique<SceneRenderer>()
                                        : std::make_unique<SceneRenderer>(options.font);
        // There is no client yet, so this makes the offscreen targets only; the camera gets its
        // viewport on the first pass of Run.
        Resize(nullptr);
    } catch (...) {
        Close();
        throw;
    }
}

Window::~Window() {
    Close();
}

// Also runs on a half-built window, where the null checks pass over what was never made. The order
// matters: the renderer and the targets go while their context is current, then the context, then
// the window it belongs to.
void Window::Close() {
    if (context) {
        SDL_GL_MakeCurrent(AsWindow(window), context);
        renderer.reset();
        ReleaseTargets();
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(AsWindow(window));
        window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::Run(IWindowClient& client) {
    const double step = EngineTime::FixedFrame;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    double accumulator = 0;
    int result = 0;
    running = true;
    while (running) {
        // Before the events, because PushTouch scales by the pixel size and goes through the
        // camera's viewport.
        Resize(&client);
        PollEvents(client);
        if (!running) break;
        std::uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        last = now;

        int steps = 1;
        if (!options.stepEveryFrame) {
            // Time that does not fill a step is carried over. With a step of 0.02 s, a gathered
            // 0.05 s runs two steps and leaves 0.01 s for the next frame.
            accumulator += std::min(elapsed, LongestFrame);
            steps = static_cast<int>(accumulator / step);
            // At least one, so that a limit of zero or less cannot stop the client from stepping.
            int most = std::max(options.maxStepsPerFrame, 1);
            if (steps > most) {
                // Behind by more than a few steps: go on from now rather than race to catch up.
                steps = most;
                // Drops the whole steps that will not run but keeps the fraction: with a step of
                // 0.02 s, a gathered 0.25 s leaves 0.01 s.
                accumulator = std::fmod(accumulator, step);
            } else {
                accumulator -= steps * step;
            }
        }
        // On a fast display this may run zero times; the frame is then drawn again unchanged and
        // the touches stay queued. The check of running stops the remaining steps when the client
        // asks to quit from inside Step.
        for (int i = 0; i < steps && running; ++i) {
            if (auto* tracker = client.Touches()) touches.DeliverNext(*tracker);
            client.Step(static_cast<float>(step));
        }

        DrawFrame(client);
        // DrawFrame has already counted this frame, so a screenshotFrame of 1 means the first one
        // drawn.
        if (options.screenshot && frames >= options.screenshotFrame) {
            if (!SaveScreenshot(*options.screenshot)) result = 1;
            running = false;
        }
        Present();
        // With a swap interval of 0 the swap does not wait for the display, so the loop sleeps out
        // the rest of the step, rounded down to whole milliseconds: a step of 20 ms with 5.5 ms
        // spent sleeps 14. With stepEveryFrame it runs as fast as it can.
        if (!options.stepEveryFrame && SDL_GL_GetSwapInterval() == 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < step) SDL_Delay(static_cast<std::uint32_t>((step - spent) * 1000));
        }
    }
    return result;
}

// Mouse events come in window units, which differ from pixels on high-density displays. They are
// divided by the window's size here, not the drawable's, to give the 0 .. 1 fractions that finger
// events already carry.
void Window::PollEvents(IWindowClient& client) {
    SDL_Event event;
    int width = 1, height = 1;
    SDL_GetWindowSize(AsWindow(window), &width, &height);
    auto across = [&](int x) {
        // The half aims at the middle of the unit: in a window 540 wide, x = 0 becomes 0.5 / 540
        // rather than the very edge.
        return (static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(width, 1));
    };
    auto down = [&](int y) {
        return (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(height, 1));
    };
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) running = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes out of touches are passed over, since the finger events
            // bring those. Testing mouseDown keeps each press paired with one release.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !mouseDown) {
                mouseDown = true;
                PushTouch(0, across(event.button.x), down(event.button.y), TouchPhase::Began, client);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                PushTouch(0, across(event.motion.x), down(event.motion.y), TouchPhase::Moved, client);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                mouseDown) {
                mouseDown = false;
                PushTouch(0, across(event.button.x), down(event.button.y), TouchPhase::Ended, client);
            }
            break;
        case SDL_FINGERDOWN: {
            // SDL's finger ids can be any number, so each press is given a small one of its own,
            // chosen before the new id enters the map.
            int finger = FreeFinger();
            fingers[event.tfinger.fingerId] = finger;
            PushTouch(finger, event.tfinger.x, event.tfinger.y, TouchPhase::Began, client);
            break;
        }
        case SDL_FINGERMOTION:
            // A finger missing from the map was canceled when focus was lost; its later moves and
            // its release are ignored until it presses again.
            if (auto found = fingers.find(event.tfinger.fingerId); found != fingers.end())
                PushTouch(found->second, event.tfinger.x, event.tfinger.y, TouchPhase::Moved, client);
            break;
        case SDL_FINGERUP:
            if (auto found = fingers.find(event.tfinger.fingerId); found != fingers.end()) {
                // Pushed before the erase, which would leave the iterator invalid.
                PushTouch(found->second, event.tfinger.x, event.tfinger.y, TouchPhase::Ended, client);
                fingers.erase(found);
            }
            break;
        case SDL_WINDOWEVENT:
            // The release may never reach a window without focus, which would leave the touch
            // pressed for good.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelTouches(client);
            break;
        default:
            break;
        }
    }
}

// Scales the fractions to pixels, flips y and converts to world coordinates at once, so the touch
// keeps the place it had under the camera at that moment. In a picture of 540 x 960, 0.5 across
// and 0.25 down is the screen point (270, 720). The clamp holds a drag that leaves the window at
// its edge.
void Window::PushTouch(int finger, float across, float down, TouchPhase phase, IWindowClient& client) {
    // The camera's screen has its origin at the bottom left and y up.
    Vector2 screen{std::clamp(across, 0.0f, 1.0f) * static_cast<float>(pixelWidth),
                   (1 - std::clamp(down, 0.0f, 1.0f)) * static_cast<float>(pixelHeight)};
    Vector2 world = client.Camera().ScreenToWorld(screen);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        lastPositions.erase(finger);
    else
        lastPositions[finger] = world;
    if (client.Touches()) touches.Push({finger, world, false, phase});
}

// Pushes straight into the queue because PushTouch erases from lastPositions, which is being
// walked here. Clearing fingers and mouseDown makes the moves and releases that still arrive for
// these touches count for nothing.
void Window::CancelTouches(IWindowClient& client) {
    for (auto& [finger, position] : lastPositions)
        if (client.Touches()) touches.Push({finger, position, false, TouchPhase::Canceled});
    lastPositions.clear();
    fingers.clear();
    mouseDown = false;
}

// Takes the lowest number not in use: with the mouse held and one touch on 1, the next touch gets
// 2.
int Window::FreeFinger() const {
    for (int finger = 0;; ++finger) {
        bool taken = mouseDown && finger == 0;
        for (auto& [id, used] : fingers)
            taken = taken || used == finger;
        if (!taken) return finger;
    }
}

void Window::Resize(IWindowClient* client) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsWindow(window), &width, &height);
    // A minimized window can report a size of zero, which would make an incomplete framebuffer and
    // a viewport without area.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Set before the early return, so that a client which switches to another camera gets the
    // right viewport even when the size has not changed.
    if (client) {
        client->Camera().viewportWidth = static_cast<float>(width);
        client->Camera().viewportHeight = static_cast<float>(height);
    }
    // The targets are rebuilt only when the size changes; a framebuffer name of zero means they
    // have not been made yet.
    if (resolvedFramebuffer && width == pixelWidth && height == pixelHeight) return;
    ReleaseTargets();
    pixelWidth = width;
    pixelHeight = height;

    glGenRenderbuffers(1, &resolvedColor);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolvedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor);
    // This target is required, so failure throws; the multisampled one below is optional and
    // failure there just turns smoothing off.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw Kovrel::InvalidOperationError("The offscreen picture of " + std::to_string(width) + "x" +
                                            std::to_string(height) + " pixels cannot be made");

    // Smooth edges where the driver can; drawn straight into the plain picture otherwise.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(WantedSamples, static_cast<int>(most));
    if (samples > 1) {
        glGenRenderbuffers(1, &sampledColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sampledColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &sampledFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColor);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &sampledFramebuffer);
            glDeleteRenderbuffers(1, &sampledColor);
            // A zero here is what tells DrawFrame to draw into the plain target and skip the
            // resolve.
            sampledFramebuffer = sampledColor = 0;
            samples = 0;
        }
    } else {
        samples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs the context to be current. Names are set to zero once deleted, so a second call does
// nothing.
void Window::ReleaseTargets() {
    for (unsigned int* framebuffer : {&sampledFramebuffer, &resolvedFramebuffer})
        if (*framebuffer) {
            glDeleteFramebuffers(1, framebuffer);
            *framebuffer = 0;
        }
    for (unsigned int* color : {&sampledColor, &resolvedColor})
        if (*color) {
            glDeleteRenderbuffers(1, color);
            *color = 0;
        }
}

void Window::Present() {
    SDL_GL_SwapWindow(AsWindow(window));
}

void Window::Finish() {
    glFinish();
}

void Window::DrawFrame(IWindowClient& client) {
    // Repeated here because a caller may draw without Run, and the steps may have changed the
    // camera.
    Resize(&client);
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer ? sampledFramebuffer : resolvedFramebuffer);
    renderer->Draw(client.Roots(), client.Camera(), pixelWidth, pixelHeight);
    // Two blits are needed: OpenGL resolves a multisampled picture only between rectangles of
    // equal size, so any scaling to the window has to wait for the second one. The resolved
    // picture is also what SaveScreenshot reads.
    if (sampledFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sampledFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer);
        glBlitFramebuffer(0, 0, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsWindow(window), &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBlitFramebuffer(0, 0, pixelWidth, pixelHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++frames;
}

bool Window::SaveScreenshot(const std::filesystem::path& path) const {
    if (!resolvedFramebuffer || frames == 0) {
        Kovrel::KDebug::Log::Error("Cannot save " + path.string() + ": nothing has been drawn yet");
        return false;
    }
    PngImage image;
    image.width = pixelWidth;
    image.height = pixelHeight;
    // Four bytes a pixel, 2,073,600 for 540 x 960. The cast comes first so that the product is not
    // worked out in int.
    image.pixels.resize(static_cast<std::size_t>(pixelWidth) * pixelHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer);
    // Rows are to follow each other without padding, as the row arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL's rows run from the bottom, a picture's from the top.
    std::size_t row = static_cast<std::size_t>(pixelWidth) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends toward the middle. With a height of 5, rows 0 and 4 and rows 1 and
    // 3 change places, and row 2 stays.
    for (int y = 0; y < pixelHeight / 2; ++y) {
        std::uint8_t* upper = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* lower = image.pixels.data() + static_cast<std::size_t>(pixelHeight - 1 - y) * row;
        std::memcpy(swap.data(), upper, row);
        std::memcpy(upper, lower, row);
        std::memcpy(lower, swap.data(), row);
    }
    // Every fourth byte is alpha. Drawing may leave it below full, which would make the saved
    // picture see-through.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image.Save(path);
}

} // namespace Platform
