#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// Names the document being read, so that what reading it logs says where: a loader opens a scope
// around each file it reads ("Data/LevelContent.ks"), and every message the reader, the packers
// and the stored classes log inside it starts with that name. Scopes nest; the innermost names
// the document. Outside every scope messages stand as they are. One thread reads at a time.
namespace Kovrel::Serialization {

class DocumentScope {
public:
    explicit DocumentScope(std::string name);
    ~DocumentScope();
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

    // The name of the innermost document, or the empty text outside every scope.
    static const std::string& Current();
    // `text` after the innermost document's name ("Data/LevelContent.ks: text").
    static std::string Named(const std::string& text);

    // Log through the hub with the document's name in front.
    static void LogError(const std::string& text);
    // The error being handled (call inside a catch block).
    static void LogCurrentException();

private:
    DocumentScope* outer;
    std::string name;
};

// An error raised while a named document was read, with the document's name in its message; it
// keeps the error it stands for.
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner(std::move(inner)) {}
    const std::exception_ptr& Inner() const { return inner; }

private:
    std::exception_ptr inner;
};

} // namespace Kovrel::Serialization
