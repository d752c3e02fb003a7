#include "board/ContentInfo.h"

#include "board/ContentInfoVariable.h"
#include "board/LevelContent.h"
#include "serialization/DocumentScope.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"

namespace KMatchThree::Core {

namespace {

const std::vector<ContentInfo::Variable>& NoVariables() {
    static const std::vector<ContentInfo::Variable> none;
    return none;
}

} // namespace

ContentInfo::ContentInfo(std::shared_ptr<LevelContent> reference) : Reference(std::move(reference)) {
    if (!Reference)
        throw Kovrel::NullReferenceError("reference");
    BaseType = &Reference->GetContentBaseType();
}

ContentInfo::ContentInfo(std::shared_ptr<LevelContent> reference, std::vector<Variable> variables)
    : ContentInfo(std::move(reference)) {
    this->variables = std::move(variables);
}

std::optional<std::string> ContentInfo::ID() const {
    if (!Reference)
        return std::nullopt;
    return Reference->GetID();
}

const std::vector<ContentInfo::Variable>& ContentInfo::Variables() {
    if (!variables) {
        // Without a prototype nothing is made, so a prototype given later still gets its kinds.
        if (!Reference)
            return NoVariables();
        variables = Reference->EmitVariables();
    }
    return *variables;
}

void ContentInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("ID", ID());
    if (!variables)
        return;
    for (auto& variable : *variables)
        if (variable)
            variable->Serialize(writer);
}

void ContentInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    std::optional<std::string> id;
    reader.Read("ID", id);
    auto previous = Reference;
    Reference = id ? LevelContent::GetItem<LevelContent>(*id) : nullptr;
    // Variables made for another prototype are not this prototype's.
    if (Reference != previous)
        variables.reset();
    if (id && !id->empty() && !Reference)
        // Its holder stores it without a prototype, or drops it (a slot): said once, here, with
        // the file being read.
        Kovrel::Serialization::DocumentScope::LogError("A content design names the prototype \"" + *id +
                                                       "\", which the content storage \"" +
                                                       LevelContent::storage().Name() + "\" does not hold");
    if (Reference && !Reference->IsAlive()) {
        // A dead prototype is not placed again: the design counts as one without a prototype.
        Kovrel::Serialization::DocumentScope::LogError("A content design names the prototype \"" + *id +
                                                       "\", which is no longer alive");
        Reference.reset();
    }
    if (!Reference) {
        BaseType = nullptr;
        variables.reset();
        return;
    }
    BaseType = &Reference->GetContentBaseType();
    for (auto& variable : Variables())
        if (variable)
            variable->Deserialize(reader);
}

} // namespace KMatchThree::Core
