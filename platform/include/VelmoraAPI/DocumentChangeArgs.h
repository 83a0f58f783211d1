#pragma once

#include <string>

namespace Tarvo {
namespace API {

/// What changed in a document, as reported through EventListener::OnDocumentModified.
struct DocumentChangeArgs
{
    /// The name of the document that changed.
    std::string documentName;
    /// What kind of change it was; the values are the platform's.
    int changeKind = 0;

    /// No document, change kind 0.
    DocumentChangeArgs() = default;
    /// A change of the named document, of that kind.
    DocumentChangeArgs(std::string name, int kind) : documentName(std::move(name)), changeKind(kind) {}
};

} // namespace API
} // namespace Tarvo
