#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace KMatchThree::Core {
class ContentInfo;
class Level;
class LevelScriptOrdered;
class PuzzleSpace;
} // namespace KMatchThree::Core

// What the benchmark programs share: the square test board on the shipped content, the script it
// plays under, the shipped content with a bench's own gameplay, and the run that prints each
// benchmark's time beside its budget after Google Benchmark's own table.
namespace PindlewoodBench {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr double FrameBudget = 1.0 / 60.0;

// A side x side level on the realistic physic with a fixed seed: the shipped plain chip in every
// slot when `chips` (each given to `paint` with its cell first, when there is one), and a default
// chip generator on the top row when `generators`.
std::shared_ptr<KMatchThree::Core::Level>
SquareLevel(int side, const std::string& gameplay, bool chips, bool generators,
            const std::function<void(KMatchThree::Core::ContentInfo& chip, int x, int y)>& paint = {});

// A level script with five fixed colours, as the bench boards play.
std::shared_ptr<KMatchThree::Core::LevelScriptOrdered> FiveColourScript();

// One frame as the game runs it, at the fixed frame time: engine time, the space with its field,
// the clips.
void StepFrame(KMatchThree::Core::PuzzleSpace& space);

// The thread's processor time in seconds: other work on the machine does not count.
double ThreadSeconds();

// Reads the shipped content storage with one more item (a bench's own gameplay, as its stored
// text) at its end.
void LoadShippedContentWith(const std::string& extraItem);

// The mean time of an iteration of each benchmark function, as Google Benchmark reports them.
using Seconds = std::map<std::string, double>;

// Runs the benchmarks the command line selects, then a blank line and `printRatios` with their
// times. The exit status of main.
int RunBenchmarks(int argc, char** argv, const std::function<void(const Seconds&)>& printRatios);

} // namespace PindlewoodBench
