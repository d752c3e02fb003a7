/*
 * Saves a small picture, loads it back and compares every byte, then gives saving and loading
 * input they have to turn down. Each failure must come back as a false or empty result with the
 * file's name in the log, because an exception would end the test.
 */
#include "platform/PngImage.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Platform;

// The folder and its files outlive a run, so no test here may create missing.png or
// no-such-folder.
std::filesystem::path Scratch(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / "pindlewood-window-tests";
    std::filesystem::create_directories(folder);
    return folder / name;
}

TEST(PngImage, SavesAndReadsBackEveryPixelTopRowFirst) {
    PngImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {255, 0,  0,  255, 0, 255, 0, 255, 0,   0,   255, 255,  // top row
                    10,  20, 30, 40,  0, 0,   0, 0,   255, 255, 255, 255}; // bottom row
    auto path = Scratch("round-trip.png");
    ASSERT_TRUE(image.Save(path));
    auto read = PngImage::Load(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->pixels, image.pixels);
}

TEST(PngImage, BadPicturesAndFilesAreReportedNotThrown) {
    PindlewoodTests::LogCapture log;
    PngImage wrong;
    wrong.width = 2;
    wrong.height = 2;
    // Two by two pixels of four bytes need 16 bytes, so 3 cannot fill the picture.
    wrong.pixels.resize(3);
    EXPECT_FALSE(wrong.Save(Scratch("wrong.png")));
    EXPECT_TRUE(log.Mentions("wrong.png"));

    PngImage fine;
    fine.width = fine.height = 1;
    fine.pixels = {1, 2, 3, 4};
    EXPECT_FALSE(fine.Save(Scratch("no-such-folder") / "picture.png"));
    EXPECT_TRUE(log.Mentions("picture.png"));

    auto damaged = Scratch("damaged.png");
    // The temporary stream closes at the end of this statement, so the text is written before Load
    // reads it.
    std::ofstream(damaged) << "not a picture";
    EXPECT_FALSE(PngImage::Load(damaged));
    EXPECT_FALSE(PngImage::Load(Scratch("missing.png")));
    EXPECT_TRUE(log.Mentions("damaged.png"));
    EXPECT_TRUE(log.Mentions("missing.png"));
}

} // namespace
