// Must not compile: the keyed text format has no double, and a double written or read through it
// would be skipped without a word. Each use below is refused on its own (the test counts three).
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <optional>

void ReadsAPrice(Kovrel::Serialization::Reader& reader) {
    double price = 0;
    reader.Read("price", price);
}

void WritesAnOptionalPrice(Kovrel::Serialization::Writer& writer) {
    std::optional<double> price = 1.99;
    writer.Write("price", price);
}

void ReadsAListOfPrices(const Kovrel::Serialization::Reader& reader) {
    for (long double price : reader.ReadCollection<long double>("prices"))
        (void)price;
}

int main() { return 0; }
