// Read and write throughput of the keyed text format on a large generated level catalogue, beside
// nlohmann-json parsing and dumping the same data as JSON in the same run. The JSON side keeps its
// members in insertion order (ordered_json), as the keyed text does, so both documents hold the
// same members in the same order ("type" first). Writing is compared twice: building the JSON
// tree from the records and dumping it (the same work the keyed writer does), and dumping a tree
// built beforehand alone. The last lines printed are the time ratios (keyed text / JSON).

#include "app/ApplicationTypes.h"
#include "serialization/Serializator.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"
#include "utility/TypeCatalog.h"
#include "utility/Vector.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kovrel::Serialization::ISerializable;
using Kovrel::Serialization::Reader;
using Kovrel::Serialization::Serializator;
using Kovrel::Serialization::Writer;
using json = nlohmann::ordered_json;

// Level-like records: a catalogue of levels, each with slot descriptions (coordinates and
// content designs), each content design with an ID, a colour and design variables.
struct BenchVariable final : ISerializable {
    std::string name;
    int value = 0;
    // The keys and their order are repeated in ToJson, and Deserialize looks up the same keys. A
    // change to one has to be made in all three, and in FromJson, or the two formats stop carrying
    // the same data.
    void Serialize(Writer& writer) const override {
        writer.Write("name", name);
        writer.Write("value", value);
    }
    void Deserialize(Reader& reader) override {
        reader.Read("name", name);
        reader.Read("value", value);
    }
};

struct BenchContent final : ISerializable {
    // May be empty, which the JSON side shows as null. MakeCatalogue gives every content an ID.
    std::optional<std::string> id;
    Platform::Color color;
    float weight = 0;
    std::vector<std::shared_ptr<BenchVariable>> variables;
    void Serialize(Writer& writer) const override {
        writer.Write("ID", id);
        writer.Write("color", color);
        writer.Write("weight", weight);
        writer.Write("variables", variables);
    }
    void Deserialize(Reader& reader) override {
        reader.Read("ID", id);
        reader.Read("color", color);
        reader.Read("weight", weight);
        // The list is assigned as a whole, so whatever the object held before is replaced rather
        // than added to.
        variables = reader.ReadCollection<std::shared_ptr<BenchVariable>>("variables").ToList();
    }
};

struct BenchSlot final : ISerializable {
    Platform::GridPoint coordinate;
    Platform::Vector2 offset;
    // The records form a tree of shared pointers: a catalogue holds levels, a level slots, a slot
    // content and a content variables. Writing or reading the catalogue therefore covers them all.
    std::vector<std::shared_ptr<BenchContent>> content;
    void Serialize(Writer& writer) const override {
        writer.Write("coordinate", coordinate);
        writer.Write("offset", offset);
        writer.Write("content", content);
    }
    void Deserialize(Reader& reader) override {
        reader.Read("coordinate", coordinate);
        reader.Read("offset", offset);
        content = reader.ReadCollection<std::shared_ptr<BenchContent>>("content").ToList();
    }
};

struct BenchLevel final : ISerializable {
    std::string name;
    Platform::GridPoint size;
    int seed = 0;
    std::vector<std::shared_ptr<BenchSlot>> slots;
    void Serialize(Writer& writer) const override {
        writer.Write("name", name);
        writer.Write("size", size);
        writer.Write("seed", seed);
        // The nested list comes last, after the level's plain values, and ToJson keeps to the same
        // order.
        writer.Write("slots", slots);
    }
    void Deserialize(Reader& reader) override {
        reader.Read("name", name);
        reader.Read("size", size);
        reader.Read("seed", seed);
        slots = reader.ReadCollection<std::shared_ptr<BenchSlot>>("slots").ToList();
    }
};

struct BenchCatalogue final : ISerializable {
    std::vector<std::shared_ptr<BenchLevel>> levels;
    void Serialize(Writer& writer) const override { writer.Write("levels", levels); }
    void Deserialize(Reader& reader) override {
        levels = reader.ReadCollection<std::shared_ptr<BenchLevel>>("levels").ToList();
    }
};

// Adds the five record types to the application's catalogue after the application's own types. The
// registered names are the same strings that ToJson writes as "type", which keeps the two
// documents alike. It has to run before the first text is made, so main calls it first.
void RegisterBenchTypes() {
    Pindlewood::RegisterApplicationTypes();
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Bench", {"kovrel.core"});
    catalog.Register<BenchVariable, ISerializable>(module, "Pindlewood.Bench.BenchVariable");
    catalog.Register<BenchContent, ISerializable>(module, "Pindlewood.Bench.BenchContent");
    catalog.Register<BenchSlot, ISerializable>(module, "Pindlewood.Bench.BenchSlot");
    catalog.Register<BenchLevel, ISerializable>(module, "Pindlewood.Bench.BenchLevel");
    catalog.Register<BenchCatalogue, ISerializable>(module, "Pindlewood.Bench.BenchCatalogue");
}

// A deterministic catalogue of `levels` 9x9 levels.
std::shared_ptr<BenchCatalogue> MakeCatalogue(int levels) {
    static const char* ids[] = {"Chip",     "Block",      "Jelly", "Virus",
                                "Ladybird", "Ingredient", "Wall",  "Teleport"};
    // A fixed start value gives the same catalogue on every run, so timings from different runs
    // concern the same data.
    unsigned state = 12345;
    auto next = [&state] {
        // A linear congruential step. The arithmetic is unsigned, so overflow wraps by definition
        // instead of being undefined.
        state = state * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, giving 0 to 32767, because the low bits of such a
        // generator repeat after short periods.
        return (state >> 16) & 0x7fff;
    };
    auto catalogue = std::make_shared<BenchCatalogue>();
    for (int l = 0; l < levels; ++l) {
        auto level = std::make_shared<BenchLevel>();
        level->name = "Level " + std::to_string(l + 1);
        level->size = {9, 9};
        // Each call to next moves the shared state on, so adding, removing or reordering calls
        // changes all the data generated after that point.
        level->seed = static_cast<int>(next());
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                auto slot = std::make_shared<BenchSlot>();
                slot->coordinate = {x, y};
                // Eighths from 0 to 99 / 8 = 12.375 are exact in binary, so these floats have
                // short decimal forms, unlike the colour and the weight below.
                slot->offset = {static_cast<float>(next() % 100) / 8.0f, -0.5f};
                // One to three contents, so no slot is empty. With 81 slots a level, this number
                // largely decides the size of the document.
                int contents = 1 + static_cast<int>(next() % 3);
                for (int c = 0; c < contents; ++c) {
                    auto content = std::make_shared<BenchContent>();
                    content->id = ids[next() % 8];
                    content->color = {static_cast<float>(next() % 256) / 255.0f, 0.5f, 0.25f, 1};
                    // Most sevenths have no exact binary form, so the weights make both writers
                    // produce long fractions. The range is 0 to 999 / 7, about 142.7.
                    content->weight = static_cast<float>(next() % 1000) / 7.0f;
                    // Zero to two variables, so empty collections are part of the measured data as
                    // well.
                    int variables = static_cast<int>(next() % 3);
                    for (int v = 0; v < variables; ++v) {
                        auto variable = std::make_shared<BenchVariable>();
                        variable->name = v == 0 ? "layers" : "charges";
                        variable->value = static_cast<int>(next() % 10);
                        content->variables.push_back(variable);
                    }
                    slot->content.push_back(content);
                }
                level->slots.push_back(slot);
            }
        catalogue->levels.push_back(level);
    }
    return catalogue;
}

// The same records as JSON, with the same member names (and the "type" member first).
json ToJson(const BenchCatalogue& catalogue) {
    // Made as an array explicitly: a default json value is null, so a list without elements would
    // otherwise be written as null instead of [].
    json levels = json::array();
    for (auto& level : catalogue.levels) {
        json slots = json::array();
        for (auto& slot : level->slots) {
            json content = json::array();
            for (auto& c : slot->content) {
                // This is the list that does come out empty, for contents without variables.
                json variables = json::array();
                for (auto& v : c->variables)
                    variables.push_back(
                        {{"type", "Pindlewood.Bench.BenchVariable"}, {"name", v->name}, {"value", v->value}});
                // Both branches of the ID are wrapped in json because the conditional needs one
                // common type. The inner braces of the colour hold only numbers, so they become an
                // array, while the outer pairs that start with a string become an object.
                content.push_back({{"type", "Pindlewood.Bench.BenchContent"},
                                   {"ID", c->id ? json(*c->id) : json(nullptr)},
                                   {"color", {c->color.r, c->color.g, c->color.b, c->color.a}},
                                   {"weight", c->weight},
                                   {"variables", std::move(variables)}});
            }
            // The finished content list is moved into its slot, which spares a deep copy of the
            // subtree. The local is made afresh for the next slot.
            slots.push_back({{"type", "Pindlewood.Bench.BenchSlot"},
                             {"coordinate", {slot->coordinate.x, slot->coordinate.y}},
                             {"offset", {slot->offset.x, slot->offset.y}},
                             {"content", std::move(content)}});
        }
        levels.push_back({{"type", "Pindlewood.Bench.BenchLevel"},
                          {"name", level->name},
                          {"size", {level->size.x, level->size.y}},
                          {"seed", level->seed},
                          {"slots", std::move(slots)}});
    }
    return {{"type", "Pindlewood.Bench.BenchCatalogue"}, {"levels", std::move(levels)}};
}

// Rebuilds the records so that JsonRead ends with the same kind of result as KeyedRead. The "type"
// members are skipped, since the nesting already tells which record comes next. Lookups by at()
// throw if a member is missing.
std::shared_ptr<BenchCatalogue> FromJson(const json& document) {
    auto catalogue = std::make_shared<BenchCatalogue>();
    for (auto& l : document.at("levels")) {
        auto level = std::make_shared<BenchLevel>();
        level->name = l.at("name").get<std::string>();
        level->size = {l.at("size")[0].get<int>(), l.at("size")[1].get<int>()};
        level->seed = l.at("seed").get<int>();
        for (auto& s : l.at("slots")) {
            auto slot = std::make_shared<BenchSlot>();
            slot->coordinate = {s.at("coordinate")[0].get<int>(), s.at("coordinate")[1].get<int>()};
            slot->offset = {s.at("offset")[0].get<float>(), s.at("offset")[1].get<float>()};
            for (auto& c : s.at("content")) {
                auto content = std::make_shared<BenchContent>();
                // A null ID leaves the optional empty, the reverse of what ToJson does.
                if (!c.at("ID").is_null()) content->id = c.at("ID").get<std::string>();
                auto& color = c.at("color");
                content->color = {color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                                  color[3].get<float>()};
                content->weight = c.at("weight").get<float>();
                for (auto& v : c.at("variables")) {
                    auto variable = std::make_shared<BenchVariable>();
                    variable->name = v.at("name").get<std::string>();
                    variable->value = v.at("value").get<int>();
                    content->variables.push_back(variable);
                }
                slot->content.push_back(content);
            }
            level->slots.push_back(slot);
        }
        catalogue->levels.push_back(level);
    }
    return catalogue;
}

// The records and both of their texts are kept together, so each benchmark works from the same
// source.
struct Data {
    std::shared_ptr<BenchCatalogue> catalogue;
    std::string keyedText;
    std::string jsonText;
};

const Data& Shared() {
    // Built on the first call and kept until the program ends. The benchmarks call Shared before
    // their timed loops, and main calls it earlier still, so the building is not measured.
    static const Data data = [] {
        Data d;
        // 64 levels of 81 slots make 5184 slots, each with one to three contents.
        d.catalogue = MakeCatalogue(64);
        d.keyedText = Serializator::ToTextData(*d.catalogue);
        // Indented with tabs, one member per line, like the keyed text.
        d.jsonText = ToJson(*d.catalogue).dump(1, '\t');
        return d;
    }();
    return data;
}

void KeyedWrite(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        // The string is made and destroyed inside the loop, so allocating and freeing it belong to
        // the measured time, as in the JSON counterparts.
        std::string text = Serializator::ToTextData(*data.catalogue);
        benchmark::DoNotOptimize(text.data());
    }
    // Throughput is counted in bytes of this format's own text. The two texts differ in size, so
    // the time ratios printed at the end compare the formats more directly than the MB/s figures
    // do.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.keyedText.size()));
    state.counters["docMB"] = static_cast<double>(data.keyedText.size()) / 1e6;
}

void JsonWrite(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        // The tree is built anew in every iteration, because the keyed writer also starts from the
        // records.
        std::string text = ToJson(*data.catalogue).dump(1, '\t');
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.jsonText.size()));
    state.counters["docMB"] = static_cast<double>(data.jsonText.size()) / 1e6;
}

void JsonDump(benchmark::State& state) {
    const Data& data = Shared();
    // Static because the library may call this function several times while it looks for an
    // iteration count; the tree is then built once, outside the timed loop.
    static const json tree = ToJson(*data.catalogue);
    for (auto _ : state) {
        std::string text = tree.dump(1, '\t');
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.jsonText.size()));
}

void KeyedRead(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        auto read = Serializator::FromTextData<BenchCatalogue>(data.keyedText);
        // Compares just the number of levels, which costs next to nothing beside the reading. It
        // is not a check of the full contents.
        if (!read || read->levels.size() != data.catalogue->levels.size())
            state.SkipWithError("the keyed text did not read back");
        benchmark::DoNotOptimize(read.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.keyedText.size()));
}

void JsonRead(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        // Two stages are timed together, text to tree and tree to records, to match what the keyed
        // reader delivers.
        auto read = FromJson(json::parse(data.jsonText));
        if (read->levels.size() != data.catalogue->levels.size())
            state.SkipWithError("the JSON text did not read back");
        benchmark::DoNotOptimize(read.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.jsonText.size()));
}

void KeyedParse(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        // Stops at the parsed tree without making records, so the gap to KeyedRead shows roughly
        // what filling the records costs.
        auto root = Reader::Parse(data.keyedText);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.keyedText.size()));
}

void JsonParse(benchmark::State& state) {
    const Data& data = Shared();
    for (auto _ : state) {
        json root = json::parse(data.jsonText);
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.jsonText.size()));
}

// All seven use milliseconds. The MB/s line in PrintRatios counts on that unit, so a change here
// has to be carried over there.
BENCHMARK(KeyedWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonDump)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedRead)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonRead)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonParse)->Unit(benchmark::kMillisecond);

// Prints as the console does and keeps each benchmark's time for the ratios at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // The base class prints its usual console lines first, and the times are then stored under the
    // benchmark's name.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; otherwise its one run.
        for (auto& run : runs) {
            // A failed run leaves no time behind, so a ratio that has no other run to draw on is
            // left out.
            if (run.error_occurred) continue;
            // The bare function name, without suffixes for repetitions or aggregates, so it
            // matches the names PrintRatios looks up.
            const std::string& name = run.run_name.function_name;
            // Other aggregates, such as the mean and the standard deviation, match neither branch
            // and are dropped. Among repeated single runs the last one overwrites the earlier
            // ones.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                times[name] = run.GetAdjustedRealTime();
        }
    }
    // Meant to be called after the benchmarks have run, since it reads the times that ReportRuns
    // collected.
    void PrintRatios() const {
        const Data& data = Shared();
        std::printf("\nkeyed text %.2f MB, JSON %.2f MB (same records)\n", data.keyedText.size() / 1e6,
                    data.jsonText.size() / 1e6);
        struct Pair {
            const char* keyed;
            const char* json;
            const char* what;
        };
        // KeyedWrite appears twice, once against building and dumping the JSON tree and once
        // against dumping alone. A ratio below 1 means the keyed text was faster: 12 ms against 20
        // ms prints 0.60.
        for (const Pair& pair : {Pair{"KeyedWrite", "JsonWrite", "Write (records to text)"},
                                 Pair{"KeyedWrite", "JsonDump", "Write against dump() alone"},
                                 Pair{"KeyedRead", "JsonRead", "Read (text to records)"},
                                 Pair{"KeyedParse", "JsonParse", "Parse (text to tree)"}}) {
            auto keyed = Time(pair.keyed);
            auto other = Time(pair.json);
            // Either time may be absent, for instance when a command-line filter left that
            // benchmark out, and the line is then skipped.
            if (keyed && other)
                std::printf("%-28s keyed text / JSON time ratio: %.2f\n", pair.what, *keyed / *other);
        }
        // Bytes become megabytes and milliseconds become seconds: 5 MB parsed in 20 ms is 5 / 0.02
        // = 250 MB/s.
        if (auto parse = Time("KeyedParse"))
            std::printf("Parse alone: %.0f MB/s\n", data.keyedText.size() / 1e6 / (*parse / 1e3));
    }

private:
    // Prefers the median over a single run, and returns an empty optional when the benchmark left
    // no time at all.
    std::optional<double> Time(const std::string& name) const {
        if (auto median = medians.find(name); median != medians.end()) return median->second;
        if (auto time = times.find(name); time != times.end()) return time->second;
        return std::nullopt;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    RegisterBenchTypes();
    benchmark::Initialize(&argc, argv);
    // Runs after Initialize has taken out the flags it knows, so whatever is left is a mistyped or
    // foreign argument and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Builds the shared data up front. The types are registered by now, which the keyed text made
    // here depends on.
    Shared();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter is passed by address and stays owned by main, so its collected times are still
    // there after the run.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
