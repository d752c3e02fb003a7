/*
 * Wraps PCRE2: the constructor compiles the pattern once and reads its table of group names, Find
 * runs one search and copies the offsets into a Match, and Matches repeats Find along the text. A
 * Match carries its own copy of the offsets and names but only a view of the text.
 */
#include "utility/Regex.h"

#include "utility/Errors.h"

// Must come before the include: it makes the unsuffixed PCRE2 names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace Kovrel {

// Defined here so that the header needs no PCRE2 types. It owns the compiled code, which stays
// null when compilation fails.
struct Regex::Compiled {
    pcre2_code* code = nullptr;
    std::vector<std::pair<std::string, std::size_t>> names;
    ~Compiled() {
        if (code)
            pcre2_code_free(code);
    }
};

std::string_view Regex::Match::Group(std::size_t number) const {
    if (number >= groups.size() || !groups[number].success)
        return {};
    return text.substr(groups[number].index, groups[number].length);
}

std::string_view Regex::Match::Group(std::string_view name) const {
    for (auto& [groupName, number] : names)
        if (groupName == name)
            return Group(number);
    return {};
}

Regex::Regex(std::string_view pattern) : pattern(pattern), compiled(std::make_unique<Compiled>()) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(this->pattern.data()), this->pattern.size(),
                                   PCRE2_UTF, &errorCode, &errorOffset, nullptr);
    if (!compiled->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        throw FormatError("Invalid pattern '" + this->pattern + "' at offset " + std::to_string(errorOffset) + ": " +
                          reinterpret_cast<const char*>(message));
    }
    uint32_t count = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < count; ++i) {
        PCRE2_SPTR entry = table + i * entrySize;
        // A name table entry starts with the group number in two bytes, high byte first, followed
        // by the zero-terminated name. Bytes 1 and 2 give 1 * 256 + 2 = 258.
        std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        compiled->names.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
}

// Placed here because the unique_ptr needs the complete Compiled type to delete it.
Regex::~Regex() = default;

std::optional<Regex::Match> Regex::Find(std::string_view text, std::size_t start) const {
    // A start equal to the size is allowed, so an empty match at the very end can be found.
    if (start > text.size())
        return std::nullopt;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
    int rc = pcre2_match(compiled->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                         0, data, nullptr);
    if (rc < 0) {
        pcre2_match_data_free(data);
        if (rc == PCRE2_ERROR_NOMATCH)
            return std::nullopt;
        // Text that is not valid UTF-8 matches nothing rather than failing the caller.
        return std::nullopt;
    }
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    uint32_t pairs = pcre2_get_ovector_count(data);
    Regex::Match match;
    match.text = text;
    match.names = compiled->names;
    for (uint32_t i = 0; i < pairs; ++i) {
        Group group;
        // rc is one more than the highest group that was set. For (a)|(b) on "a" it is 2 while
        // there are 3 pairs, so group 2 stays unsuccessful; on "b" it is 3 and group 1 is marked
        // unset.
        if (i < static_cast<uint32_t>(rc) && ovector[2 * i] != PCRE2_UNSET) {
            group.success = true;
            group.index = ovector[2 * i];
            group.length = ovector[2 * i + 1] - ovector[2 * i];
        }
        match.groups.push_back(group);
    }
    pcre2_match_data_free(data);
    return match;
}

std::vector<Regex::Match> Regex::Matches(std::string_view text) const {
    std::vector<Regex::Match> all;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto match = Find(text, start);
        if (!match)
            break;
        // Taken before the move, which hands the group offsets over to the stored match.
        std::size_t end = match->Index() + match->Length();
        all.push_back(std::move(*match));
        if (end == all.back().Index()) {
            // An empty match: step over one whole UTF-8 character.
            if (end >= text.size())
                break;
            // Continuation bytes have the form 10xxxxxx. Before a two-byte character at offset 0,
            // next goes from 1 to 2; a start inside the character would make the search fail and
            // end the loop early.
            std::size_t next = end + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
            start = next;
        } else {
            start = end;
        }
    }
    return all;
}

} // namespace Kovrel
