#pragma once

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiToolBar.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tarvo {
namespace API {

struct UiCommandManagerData;

/// Reads a command file (format: docs/command-file.md) and holds its records.
/// Copies share the records.
class VELMORAAPI_EXPORT UiCommandManager
{
public:
    /// A manager without records.
    UiCommandManager();
    /// A manager that shares the other's records.
    UiCommandManager(const UiCommandManager& other);
    /// Shares the other's records from now on.
    UiCommandManager& operator=(const UiCommandManager& other);
    /// Releases this handle; the records live on in the handles that share them.
    ~UiCommandManager();

    /// Replaces the records with those of the file. On failure keeps no records,
    /// returns false and leaves "file:line: reason" in GetLastError() and on
    /// standard error.
    bool LoadFromFile(const std::string& path);
    /// Why the last LoadFromFile() failed; empty after one that succeeded.
    std::string GetLastError() const;
    /// What the last LoadFromFile let through that XML or the format does not
    /// ask for (a raw "<" in an attribute value, a declared entity): line and
    /// note, in file order, at most 100; also after a failed load, as far as
    /// the file was read. For tools that check command files.
    /// \return pairs of line number (from 1) and note text
    std::vector<std::pair<int, std::string>> GetLoadNotes() const;
    /// The file last given to LoadFromFile.
    std::string GetFileName() const;

    /// How many records (commands and separators) the file held.
    int GetUiCommandCount() const;
    /// The record at index (file order); invalid when out of range.
    UiCommand GetUiCommand(int index) const;
    /// The first command record with that id; invalid if there is none.
    UiCommand FindUiCommand(const std::string& id) const;
    /// The toolbar record of that name; invalid if there is none.
    UiToolBar FindUiToolBar(const std::string& name) const;
    /// The toolbar records, in file order.
    std::vector<UiToolBar> GetUiToolBars() const;

private:
    std::shared_ptr<UiCommandManagerData> m_Data;
};

} // namespace API
} // namespace Tarvo
