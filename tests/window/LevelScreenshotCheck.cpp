// Checks the game's screenshot of a level cell by cell. It plays the same session headless (the
// same catalogue, level, view size and frames, the same repeatable numbers), so it knows where
// every cell lies on the screen and what stands in it, then reads the picture there: the chip's
// palette colour at each chip's centre, the chequer colour of each slot in the corner its chip
// leaves free, the board's plate along the rim of a slot-less cell and the page behind in the
// middle of it (or, on a board without holes, along its outer rim). With swipes it plays them as
// the game did and checks that each one made a move and that the board stands still again.
// Used by the level screenshot test under xvfb-run.
// Drags (a chain drawn, a group tapped) are played and checked the same way.
//   pindlewood_level_check --data DIR --size WxH --frames N [--swipe X,Y,SIDE]... [--drag X,Y:X,Y...]...
//                          LEVEL PICTURE.png
#include "app/LevelSession.h"
#include "app/LevelView.h"
#include "board/Chip.h"
#include "board/ContentOverlay.h"
#include "board/Field.h"
#include "board/ItemColorPalette.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/PngImage.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Color;
using Platform::GridPoint;
using Platform::Vector2;

// Colours may differ this much per channel (out of 255): edges are smoothed and blending rounds.
constexpr int Tolerance = 8;

struct Rgb {
    int r = 0, g = 0, b = 0;
    std::string ToString() const {
        return "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
    }
};

Rgb Of(Color color) {
    auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    return {byte(color.r), byte(color.g), byte(color.b)};
}

bool Near(Rgb a, Rgb b, int tolerance = Tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class Picture {
public:
    explicit Picture(Platform::PngImage image) : image(std::move(image)) {}
    // The pixel at a point given from the bottom left, as the camera gives it.
    std::optional<Rgb> At(Vector2 screen) const {
        int x = static_cast<int>(std::floor(screen.x));
        int y = image.height - 1 - static_cast<int>(std::floor(screen.y));
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return std::nullopt;
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

private:
    Platform::PngImage image;
};

struct Checker {
    const Picture& picture;
    Pindlewood::LevelView& view;
    int failures = 0;
    int checks = 0;

    std::optional<Rgb> Read(GridPoint cell, Vector2 offset, const std::string& what) {
        auto at = view.OnScreen(cell, offset);
        auto pixel = at ? picture.At(*at) : std::nullopt;
        if (!pixel) {
            ++failures;
            std::cerr << what << " at " << cell.ToString() << " is off the picture\n";
        }
        return pixel;
    }
    void Expect(GridPoint cell, Vector2 offset, Rgb wanted, const std::string& what, int tolerance = Tolerance) {
        ++checks;
        auto pixel = Read(cell, offset, what);
        if (pixel && !Near(*pixel, wanted, tolerance)) {
            ++failures;
            std::cerr << what << " at " << cell.ToString() << ": " << pixel->ToString() << ", wanted "
                      << wanted.ToString() << "\n";
        }
    }
};

std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int Usage() {
    std::cerr << "Usage: pindlewood_level_check --data DIR --size WxH --frames N [--swipe X,Y,SIDE]... "
                 "[--drag X,Y:X,Y...]... LEVEL PICTURE.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    std::optional<std::string> data, size, framesText;
    std::vector<Pindlewood::LevelView::Swipe> swipes;
    std::vector<Pindlewood::LevelView::Drag> drags;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string>* option = arg == "--data" ? &data : arg == "--size" ? &size
                                           : arg == "--frames" ? &framesText : nullptr;
        if (option || arg == "--swipe" || arg == "--drag") {
            if (i + 1 >= argc)
                return Usage();
            std::string value = argv[++i];
            if (option) {
                *option = value;
            } else if (arg == "--swipe") {
                auto swipe = Pindlewood::LevelView::ParseSwipe(value);
                if (!swipe)
                    return Usage();
                swipes.push_back(*swipe);
            } else if (auto drag = Pindlewood::LevelView::ParseDrag(value)) {
                drags.push_back(*drag);
            } else {
                return Usage();
            }
        } else if (arg.starts_with("-")) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (!data || !size || !framesText || positional.size() != 2)
        return Usage();
    const std::string& levelID = positional[0];
    const std::string& pictureFile = positional[1];
    auto cross = size->find('x');
    if (cross == std::string::npos)
        return Usage();
    auto width = WholeNumber(size->substr(0, cross));
    auto height = WholeNumber(size->substr(cross + 1));
    auto frames = WholeNumber(*framesText);
    if (!width || !height || !frames)
        return Usage();
    auto image = Platform::PngImage::Load(pictureFile);
    if (!image)
        return 1;
    if (image->width != *width || image->height != *height) {
        std::cerr << "The picture is " << image->width << "x" << image->height << ", not " << *size << "\n";
        return 1;
    }

    std::string error;
    auto session = Pindlewood::LevelSession::Start({*data, levelID, true}, error);
    if (!session) {
        std::cerr << "The level cannot be opened: " << error << "\n";
        return 1;
    }
    auto& view = session->View();
    // As the window does: the view takes the picture's size before the first frame.
    view.Camera().viewportWidth = static_cast<float>(*width);
    view.Camera().viewportHeight = static_cast<float>(*height);
    for (auto& swipe : swipes)
        view.AddSwipe(swipe);
    for (auto& drag : drags)
        view.AddDrag(drag);
    for (int i = 0; i < *frames; ++i)
        view.Step(Platform::EngineTime::FixedFrame);
    auto field = view.GetField();
    auto slots = field ? field->slots : nullptr;
    auto body = slots ? std::dynamic_pointer_cast<KMatchThree::Core::SlotsBody>(slots->slotsBody) : nullptr;
    auto palette = field && field->gameplay ? field->gameplay->colorPalette : nullptr;
    if (!view.IsPlaying() || !body || !palette) {
        std::cerr << "The level is not in play after " << *frames << " frames: " << view.Notice() << "\n";
        return 1;
    }
    // Each swipe must have made a move, and after them the board must stand still again for its
    // cells to be read (a level played by nobody only has to be built).
    const int turns = field->gameplay->Turns();
    const int moves = static_cast<int>(swipes.size() + drags.size());
    if (view.SwipesLeft() > 0 || turns != moves || (moves > 0 && !field->gameplay->IsWaitingForPlayerTurn())) {
        std::cerr << "After " << *frames << " frames " << view.SwipesLeft() << " of " << moves
                  << " swipes and drags are left, " << turns << " moves were made, and the level "
                  << (field->gameplay->IsWaitingForPlayerTurn() ? "waits" : "does not wait") << " for a move\n";
        return 1;
    }

    Picture picture(std::move(*image));
    Checker check{picture, view};
    int chips = 0, even = 0, odd = 0;
    for (auto& [cell, slot] : slots->all) {
        // The chequer shows in the slot's upper right corner, which no chip shape reaches.
        bool isEven = (cell.x + cell.y) % 2 == 0;
        check.Expect(cell, {0.39f, 0.39f}, Of(isEven ? body->evenSlotColor : body->oddSlotColor),
                     isEven ? "the even slot colour" : "the odd slot colour");
        (isEven ? even : odd) += 1;
        if (auto chip = slot->GetContent<KMatchThree::Core::Chip>()) {
            auto colored = std::dynamic_pointer_cast<KMatchThree::Core::IColored>(chip);
            if (!colored)
                continue;
            // A bomb's overlay over a group of the tap rule set covers the chip's centre.
            auto chipBody = chip->BodyObject();
            auto overlay = chipBody ? chipBody->GetComponentInChildren<KMatchThree::Core::ContentOverlay>(true) : nullptr;
            if (overlay && overlay->sprite)
                continue;
            check.Expect(cell, {}, Of(palette->Get(colored->colorInfo().ID)),
                         "the colour of chip " + std::to_string(colored->colorInfo().ID));
            ++chips;
        }
    }
    // The plate shows a little beyond the slots: just inside a hole of the board from its left
    // neighbour (the page shows in the hole's middle), or else just left of the board's left
    // column (the page shows a cell further out). The page is a vertical gradient, so the two
    // points of one row see the same page colour.
    auto plateAt = body->slotRenderer;
    int plates = 0;
    auto checkPlate = [&](GridPoint cell, Vector2 plateOffset, Vector2 pageOffset) {
        auto page = check.Read(cell, pageOffset, "the page beside the board");
        if (!page || !plateAt)
            return;
        Color plate = plateAt->Color().ToColor();
        Color blended{plate.r * plate.a + page->r / 255.0f * (1 - plate.a),
                      plate.g * plate.a + page->g / 255.0f * (1 - plate.a),
                      plate.b * plate.a + page->b / 255.0f * (1 - plate.a), 1};
        check.Expect(cell, plateOffset, Of(blended), "the plate");
        ++check.checks;
        if (Near(*page, Of(blended), 2)) {
            ++check.failures;
            std::cerr << "The plate cannot be told from the page\n";
        }
        ++plates;
    };
    const auto& edge = slots->edge;
    for (int y = 0; y * 0.7f < edge.yMax() && plates == 0; ++y)
        for (int x = 0; x * 0.7f < edge.xMax() && plates == 0; ++x) {
            GridPoint hole(x, y);
            bool inside = slots->Get(hole + GridPoint(-1, 0)) && slots->Get(hole + GridPoint(1, 0));
            if (!slots->Get(hole) && inside)
                checkPlate(hole, {-0.42f, 0}, {});
        }
    if (plates == 0) {
        // The leftmost slot of the middle row, away from the plate's rounded corners.
        std::optional<GridPoint> left;
        const int middle = static_cast<int>(edge.yMax() / 0.7f / 2);
        for (auto& [cell, slot] : slots->all)
            if (cell.y == middle && (!left || cell.x < left->x))
                left = cell;
        if (left)
            checkPlate(*left, {-0.56f, 0}, {-0.82f, 0});
    }
    std::cout << pictureFile << ": " << check.checks << " checks on " << slots->all.Count() << " slots (" << chips
              << " chips, " << even << " even and " << odd << " odd slots, " << plates << " plate) after " << turns
              << " moves and a score of " << (field->gameplay->score ? field->gameplay->score->Value() : 0) << ", "
              << check.failures << " failed\n";
    if (chips == 0 || even == 0 || odd == 0 || plates == 0) {
        std::cerr << "The level lacks something to check\n";
        return 1;
    }
    return check.failures == 0 ? 0 : 1;
}
