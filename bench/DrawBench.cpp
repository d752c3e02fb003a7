// The window's draw time for a full 9 x 9 board in play, against the frame budget of 60 frames per
// second. The board is built as the field builds it, from scene objects: the rounded plate, a
// chequer of slot sprites, a chip body of three sprites on every slot (each colour its own shape),
// and effects: sparkles flying over the board, score labels rising, a line wave whose plate is
// rebuilt every frame. Chips bob every frame, so nothing stands still for the renderer.
//
// Each frame is timed in two parts: the headless step (moving things, the clip players) and the
// draw (the scene into the window's picture and onto the screen, waited for with glFinish, since a
// software driver draws late). Run it under Xvfb with Mesa's software renderer:
//   xvfb-run -s "-screen 0 1280x1024x24" build/bench/pindlewood_bench_draw
// The last lines printed give the median and worst frame against the 16.7 ms budget.

#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TouchTracker.h"
#include "platform/ViewCamera.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Window.h"
#include "presentation/SlotRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// Chips are indexed row by row through Side, and Cell turns a cell index into scene units, so the
// board spans 9 * 0.7 = 6.3 units each way.
constexpr int Side = 9;
constexpr float Cell = 0.7f;
constexpr int Sparkles = 60;
constexpr int ScoreLabels = 10;
constexpr int Frames = 600;
constexpr double BudgetMs = 1000.0 / 60.0;

// Returns a shared sprite, so one shape can serve many renderers. The sides, inner radius and
// corner radius are filled in whatever the shape is.
std::shared_ptr<Sprite> MakeSprite(SpriteShape shape, Vector2 size, Color color, int sides = 6,
                                   float inner = 0.5f) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = shape;
    sprite->size = size;
    sprite->color = color;
    sprite->sides = sides;
    sprite->innerRadius = inner;
    sprite->cornerRadius = 0.1f;
    return sprite;
}

// Everything added here goes into the "Field" layer, so the order number alone ranks it there. The
// scene uses slots -10, shadows 5, chip bodies 10, shines 11 and sparkles 50, with the plate at
// -20 and the wave at 40 set by hand.
std::shared_ptr<SpriteRenderer> AddSprite(const std::shared_ptr<SceneObject>& object, std::shared_ptr<Sprite> sprite,
                                          int order) {
    auto renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::move(sprite));
    renderer->SetSortingLayer("Field");
    renderer->SetSortingOrder(order);
    return renderer;
}

// A level in play as the window sees it, or an empty scene.
class BoardScene final : public IWindowClient {
public:
    // Build hangs every object under root, so root has to exist first. Without a board the lists
    // stay empty and wave stays null, which leaves Step with nothing to move and makes the empty
    // frame a baseline.
    explicit BoardScene(bool board) : root(SceneObject::Create("Bench")) {
        // The centre of the board: 9 * 0.7 / 2 = 3.15 on both axes. The sparkles circle this same
        // point.
        camera.position = {Side * Cell / 2, Side * Cell / 2};
        camera.orthographicSize = 6.3f;
        if (board)
            Build();
    }
    ~BoardScene() override { root->Destroy(); }
    BoardScene(const BoardScene&) = delete;
    BoardScene& operator=(const BoardScene&) = delete;

    // The engine clock moves on before anything is placed, and the clip players advance last.
    // Positions are computed from the accumulated time rather than from the previous position, so
    // equal step sequences give equal pictures.
    void Step(float deltaSeconds) override {
        EngineTime::Current().Advance(deltaSeconds);
        time += deltaSeconds;
        for (std::size_t i = 0; i < chips.size(); ++i) {
            // The index shifts the phase by one radian per chip, so neighbours stand at different
            // heights within 0.03 units of their cell centre.
            float bob = 0.03f * std::sin(time * 4 + static_cast<float>(i));
            // The index gives back the cell, which holds because Build adds the chips row by row.
            // Chip 10 is in column 1, row 1, so it sits at x = 1.5 * 0.7 = 1.05.
            chips[i]->SetLocalPosition({((i % Side) + 0.5f) * Cell, ((i / Side) + 0.5f) * Cell + bob, 0});
        }
        for (std::size_t i = 0; i < sparkles.size(); ++i) {
            float angle = time * 2 + static_cast<float>(i) * 0.7f;
            // Seven rings, from 1 to 1 + 6 * 0.35 = 3.1 units, which keeps the sparkle centres
            // inside the board's half width of 3.15.
            float radius = 1 + static_cast<float>(i % 7) * 0.35f;
            sparkles[i]->SetLocalPosition(
                {camera.position.x + radius * std::cos(angle), camera.position.y + radius * std::sin(angle), 0});
            sparkles[i]->SetLocalRotation(Quaternion::AngleZ(angle * 90));
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Each label climbs 3 units in 3 seconds and then starts again from the bottom. Ten
            // labels 0.3 apart fill that cycle evenly, and labels i and i + 5 share a column with
            // 1.5 units between them.
            float rise = std::fmod(time + static_cast<float>(i) * 0.3f, 3.0f);
            labels[i]->SetLocalPosition({0.6f + static_cast<float>(i % 5) * 1.3f, 1 + rise, 0});
        }
        // Null in the empty scene, where Build has not run.
        if (wave) {
            wave->SetOffset(0.05f + 0.04f * std::sin(time * 6));
            // The row moves on every quarter of a second and wraps after the ninth: at 2.3 s, 2.3
            // * 4 = 9.2 is cut to 9, and 9 % 9 is row 0 again.
            int row = static_cast<int>(time * 4) % Side;
            std::vector<GridPoint> cells;
            for (int x = 0; x < Side; ++x)
                cells.push_back({x, row});
            // Runs on every step, even while the row stays the same, because the offset has
            // changed. The cost of this call counts towards the step time, not the draw time.
            wave->RebuildImmediate(cells);
        }
        ClipPlayer::AdvanceAll(deltaSeconds);
    }
    ViewCamera& Camera() override { return camera; }
    TouchTracker* Touches() override { return nullptr; }
    std::vector<std::shared_ptr<SceneObject>> Roots() override { return {root}; }

private:
    void Build() {
        // This row-by-row order is what Step relies on to find a chip's cell from its index.
        std::vector<GridPoint> cells;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                cells.push_back({x, y});

        auto plate = SceneObject::Create("Plate", root);
        auto renderer = plate->AddComponent<KMatchThree::Core::SlotRenderer>();
        renderer->SetOffset(-0.12f);
        renderer->SetOuterCornerRadius(0.25f);
        renderer->SetColor({40, 60, 110, 220});
        auto plateMesh = plate->AddComponent<MeshRenderer>();
        plateMesh->SetSortingLayer("Field");
        plateMesh->SetSortingOrder(-20);
        // Called after the offset, radius, colour and mesh renderer are in place. Unlike the wave,
        // the plate is built this once and then left alone.
        renderer->RebuildImmediate(cells);

        // One white sprite serves all 81 slots. The chequer colour is set on each renderer
        // instead, so the shared sprite is not changed.
        auto slotSprite = MakeSprite(SpriteShape::RoundedRectangle, {0.66f, 0.66f}, Color::White());
        for (GridPoint cell : cells) {
            auto slot = SceneObject::Create("Slot", root);
            slot->SetLocalPosition({(cell.x + 0.5f) * Cell, (cell.y + 0.5f) * Cell, 0});
            auto sprite = AddSprite(slot, slotSprite, -10);
            sprite->SetColor((cell.x + cell.y) % 2 == 0 ? Color(0.23f, 0.32f, 0.55f) : Color(0.23f, 0.38f, 1));
        }

        // One shape per colour, as the chips' repaint gives them.
        const Color colors[] = {{0.91f, 0.3f, 0.24f}, {0.18f, 0.8f, 0.44f}, {0.2f, 0.6f, 0.86f},
                                {0.95f, 0.77f, 0.06f}, {0.61f, 0.35f, 0.71f}, {0.9f, 0.49f, 0.13f}};
        const std::shared_ptr<Sprite> shapes[] = {
            MakeSprite(SpriteShape::Ellipse, {0.56f, 0.56f}, colors[0]),
            MakeSprite(SpriteShape::Polygon, {0.58f, 0.58f}, colors[1], 6),
            MakeSprite(SpriteShape::Star, {0.62f, 0.62f}, colors[2], 5, 0.55f),
            MakeSprite(SpriteShape::RoundedRectangle, {0.5f, 0.5f}, colors[3]),
            MakeSprite(SpriteShape::Polygon, {0.6f, 0.6f}, colors[4], 3),
            MakeSprite(SpriteShape::Polygon, {0.56f, 0.56f}, colors[5], 4),
        };
        auto shadow = MakeSprite(SpriteShape::Ellipse, {0.5f, 0.2f}, Color(0, 0, 0, 0.25f));
        auto shine = MakeSprite(SpriteShape::Ellipse, {0.18f, 0.12f}, Color(1, 1, 1, 0.6f));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto chip = SceneObject::Create("Chip", root);
            // The shadow and the shine are children of the chip, so Step moves one object and all
            // three sprites follow.
            auto under = SceneObject::Create("Shadow", chip);
            under->SetLocalPosition({0, -0.22f, 0});
            AddSprite(under, shadow, 5);
            // Neighbours get different shapes: 7 % 6 is 1, so the index goes up by one along a
            // row, and a step of one row adds 9 * 7 + 1 = 64, which is 4 modulo 6. Chip 0 takes
            // shape 0, chip 1 shape 1 and chip 9 shape 4.
            AddSprite(chip, shapes[(i * 7 + i / Side) % 6], 10);
            auto light = SceneObject::Create("Shine", chip);
            light->SetLocalPosition({-0.1f, 0.12f, 0});
            AddSprite(light, shine, 11);
            chips.push_back(chip);
        }

        auto sparkle = MakeSprite(SpriteShape::Star, {0.22f, 0.22f}, Color(1, 0.95f, 0.6f, 0.9f), 4, 0.35f);
        for (int i = 0; i < Sparkles; ++i) {
            auto object = SceneObject::Create("Sparkle", root);
            AddSprite(object, sparkle, 50);
            sparkles.push_back(object);
        }
        for (int i = 0; i < ScoreLabels; ++i) {
            auto object = SceneObject::Create("Score", root);
            auto label = object->AddComponent<TextLabel>();
            label->SetSortingLayer("Interface");
            label->SetSize(0.4f);
            // The texts run from "+60" to "+600", so the labels differ and vary in length.
            label->SetText("+" + std::to_string(60 * (i + 1)));
            labels.push_back(object);
        }

        auto waveObject = SceneObject::Create("Wave", root);
        // No cells are given to the wave here. The first Step does that, so a step has to come
        // before the first draw.
        wave = waveObject->AddComponent<KMatchThree::Core::SlotRenderer>();
        wave->SetColor({255, 255, 255, 110});
        auto waveMesh = waveObject->AddComponent<MeshRenderer>();
        waveMesh->SetSortingLayer("Field");
        waveMesh->SetSortingOrder(40);
    }

    std::shared_ptr<SceneObject> root;
    ViewCamera camera;
    std::vector<std::shared_ptr<SceneObject>> chips, sparkles, labels;
    std::shared_ptr<KMatchThree::Core::SlotRenderer> wave;
    float time = 0;
};

// Borrowed from the unique_ptr in main, which sets it before the benchmarks run. DrawFrames uses
// it without a null check.
Window* window = nullptr;

struct Summary {
    std::string name;
    double stepMedian = 0, drawMedian = 0, drawWorst = 0;
};
// Gains one entry per DrawFrames call and is printed by main after the run, so repeated benchmarks
// show up as several lines.
std::vector<Summary> summaries;

// Takes a copy because sorting reorders the values. With an even count it returns the upper of the
// two middle values, so 600 frames give the one at index 300; an empty list gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void DrawFrames(benchmark::State& state, bool board, const std::string& name) {
    BoardScene scene(board);
    // A few frames first: textures of text and gradients are made once.
    for (int i = 0; i < 5; ++i) {
        scene.Step(static_cast<float>(EngineTime::FixedFrame));
        window->DrawFrame(scene);
        window->Finish();
    }
    std::vector<double> steps, draws;
    for (auto _ : state) {
        auto start = Clock::now();
        scene.Step(static_cast<float>(EngineTime::FixedFrame));
        auto stepped = Clock::now();
        window->DrawFrame(scene);
        window->Finish();
        auto drawn = Clock::now();
        // Presenting comes after the last time stamp, so its cost is in neither the draw nor the
        // step figure.
        window->Present();
        double draw = std::chrono::duration<double>(drawn - stepped).count();
        steps.push_back(std::chrono::duration<double, std::milli>(stepped - start).count());
        draws.push_back(draw * 1000);
        // The library expects seconds here, while the lists above hold milliseconds for the
        // summary.
        state.SetIterationTime(draw);
    }
    // The worst frame is read through an iterator, which needs at least one measured frame; the
    // fixed iteration count provides it.
    Summary summary{name, Median(steps), Median(draws), *std::max_element(draws.begin(), draws.end())};
    state.counters["draw_median_ms"] = summary.drawMedian;
    state.counters["draw_worst_ms"] = summary.drawWorst;
    state.counters["step_median_ms"] = summary.stepMedian;
    // Describes the last frame drawn, not a sum or a mean over the run.
    state.counters["draw_calls"] = static_cast<double>(window->Renderer().LastBatchCount());
    summaries.push_back(summary);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Window::Options options;
    options.title = "Pindlewood draw bench";
    // With vsync on, swaps could wait for the display and slow the run down.
    options.vsync = false;
    // Declared outside the try block so that the window lives until main returns, past the last
    // use of the global pointer.
    std::unique_ptr<Window> opened;
    try {
        opened = std::make_unique<Window>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pindlewood_bench_draw: no window (%s); run it under xvfb-run\n", e.what());
        return 1;
    }
    window = opened.get();
    // The fixed iteration count gives both scenes the same number of frames, and manual time makes
    // the library report the draw part that DrawFrames hands over.
    benchmark::RegisterBenchmark("DrawEmptyFrame", [](benchmark::State& state) { DrawFrames(state, false, "empty frame"); })
        ->Iterations(Frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DrawFullBoardWithEffects",
                                 [](benchmark::State& state) { DrawFrames(state, true, "9x9 board with effects"); })
        ->Iterations(Frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nDraw time at %dx%d pixels, %d frames each (headless step apart), budget %.1f ms:\n",
                window->PixelWidth(), window->PixelHeight(), Frames, BudgetMs);
    // The ratios are fractions, not percentages: a 5 ms median against 16.67 ms prints as 0.30.
    for (auto& s : summaries)
        std::printf("  %-24s median %6.2f ms, worst %6.2f ms: median %.2f and worst %.2f of the budget "
                    "(headless step %.3f ms)\n",
                    s.name.c_str(), s.drawMedian, s.drawWorst, s.drawMedian / BudgetMs, s.drawWorst / BudgetMs,
                    s.stepMedian);
    return 0;
}
