#pragma once

#include <string>

namespace Tarvo {
namespace API {

// What changed in a document, as reported through EventListener::OnDocumentModified.
struct DocumentChangeArgs
{
    std::string documentName;
    int changeKind = 0;

    DocumentChangeArgs() = default;
    DocumentChangeArgs(std::string name, int kind) : documentName(std::move(name)), changeKind(kind) {}
};

} // namespace API
} // namespace Tarvo
