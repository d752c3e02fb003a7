#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Regular expressions over UTF-8 text (PCRE2): successive non-overlapping matches with their
// byte offsets, named groups, look-behind and look-ahead. An invalid pattern is an error when
// the expression is built.
namespace Kovrel {

class Regex {
public:
    struct Group {
        bool success = false;
        std::size_t index = 0;
        std::size_t length = 0;
    };

    class Match {
    public:
        std::size_t Index() const { return groups[0].index; }
        std::size_t Length() const { return groups[0].length; }
        std::string_view Value() const { return text.substr(groups[0].index, groups[0].length); }
        // The text of a numbered or named group; empty when the group took no part.
        std::string_view Group(std::size_t number) const;
        std::string_view Group(std::string_view name) const;

    private:
        friend class Regex;
        std::string_view text;
        std::vector<Regex::Group> groups;
        std::vector<std::pair<std::string, std::size_t>> names;
    };

    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    const std::string& Pattern() const { return pattern; }
    // The first match at or after `start`, or none. Matches refer to `text`, which must outlive them.
    std::optional<Match> Find(std::string_view text, std::size_t start = 0) const;
    // Every match, left to right, each search starting where the previous match ended (an
    // empty match moves one character on).
    std::vector<Match> Matches(std::string_view text) const;

private:
    struct Compiled;
    std::string pattern;
    std::unique_ptr<Compiled> compiled;
};

} // namespace Kovrel
