#pragma once

#include <VelmoraQtExport.h>

#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Tarvo {
namespace QtUi {

/// The files a user opened last, most recent first, kept under a group in
/// the library's own file beside the application's settings (one path a
/// line; a path that holds a line break is not kept).
///
/// Opt-in. The application's Open handler feeds it (AddRecentFile()); a menu
/// that the application makes and names (SetMenu()) shows the list, leaves out
/// files that no longer exist each time it opens, ends with "Clear Menu", and
/// reports the chosen file through RecentFileChosen(). Set the application's
/// organisation and name before, as the file is named after them.
class VELMORAQT_EXPORT KyRecentFiles : public QObject
{
    Q_OBJECT

public:
    /// How many files are kept unless SetMaximum() says otherwise.
    static const int DefaultMaximum = 10;

    /// Reads nothing yet: the list is read from QSettings whenever it is needed.
    /// \param group the QSettings group that holds the list
    /// \param parent the Qt parent, which owns the object
    explicit KyRecentFiles(const QString& group, QObject* parent = nullptr);
    /// Destroys the object; the kept list and the menu stay.
    ~KyRecentFiles() override;

    /// Puts the file at the front of the list, as an absolute, clean path, and
    /// once: an earlier entry of the same file goes. The oldest entry goes
    /// when the list is full. An empty path is ignored. GetFiles() reads at
    /// most GetMaximum() kept entries and then removes repeats, so a long list
    /// edited by hand costs what the maximum costs.
    void AddRecentFile(const QString& path);
    /// Takes the file out of the list; a file not in it is ignored.
    void RemoveRecentFile(const QString& path);
    /// Empties the list (the menu's "Clear Menu" does the same).
    void Clear();
    /// The kept list, most recent first; files that no longer exist stay in
    /// it until the menu opens or RemoveMissing() runs.
    QStringList GetFiles() const;
    /// Forgets the files that no longer exist.
    /// \return how many were forgotten
    int RemoveMissing();

    /// How many files are kept, at least 1.
    int GetMaximum() const;
    /// Sets how many files are kept; values below 1 count as 1. A smaller
    /// bound drops the oldest files at once.
    void SetMaximum(int maximum);

    /// Shows the list in this menu, refilled each time it opens. The menu
    /// stays the application's; null detaches the current one.
    void SetMenu(QMenu* menu);
    /// The menu given to SetMenu(); null without one or once it is destroyed.
    QMenu* GetMenu() const;

signals:
    /// Emitted when the user picks a file in the menu; open it from here
    /// (and feed it back with AddRecentFile()).
    /// \param path the file's absolute path
    void RecentFileChosen(const QString& path);

private slots:
    void OnAboutToShow();
    void OnTriggered();
    void OnClear();

private:
    void Store(const QStringList& files) const;
    void FillMenu();

    // The group, the bound and the menu, behind a pointer so that they can
    // change without changing the class's size.
    class Private;
    const std::unique_ptr<Private> m_Private;
};

} // namespace QtUi
} // namespace Tarvo
