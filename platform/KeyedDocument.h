#pragma once

#include "serialization/Writer.h"

#include <string>

// A document of the keyed text format that is no stored object (no "type" entry): a store's file,
// a configuration file. `fill` writes the entries of its one block.
namespace Platform {

template <class Fill> std::string KeyedDocument(Fill&& fill) {
    std::string builder;
    Kovrel::Serialization::Writer document(builder, -1);
    {
        auto block = document.Subwriter();
        fill(block);
    }
    // Taken before the document writer closes: a document ends with its block's brace.
    std::string text = builder;
    return text;
}

} // namespace Platform
