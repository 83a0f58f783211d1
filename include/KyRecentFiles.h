#pragma once

#include <VelmoraQtExport.h>

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

// The files a user opened last, most recent first, kept under a group in
// the library's own file beside the application's settings (one path a
// line; a path that holds a line break is not kept). The application's Open handler feeds it (AddRecentFile); a menu
// that the application makes and names shows the list, leaves out files
// that no longer exist each time it opens, and reports the chosen file
// through RecentFileChosen.
class VELMORAQT_EXPORT KyRecentFiles : public QObject
{
    Q_OBJECT

public:
    static const int DefaultMaximum = 10;

    explicit KyRecentFiles(const QString& group, QObject* parent = nullptr);
    ~KyRecentFiles() override;

    // Puts the file at the front (as an absolute, clean path), once.
    // GetFiles reads at most GetMaximum() kept entries and then removes
    // repeats, so a long list edited by hand costs what the maximum costs.
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);
    void Clear();
    // The kept list, most recent first (missing files included until the
    // menu opens or RemoveMissing runs).
    QStringList GetFiles() const;
    // Forgets the files that no longer exist; returns how many.
    int RemoveMissing();

    // How many files are kept (at least 1); a smaller bound drops the oldest.
    int GetMaximum() const { return m_Maximum; }
    void SetMaximum(int maximum);

    // Shows the list in this menu, refilled each time it opens. The menu
    // stays the application's.
    void SetMenu(QMenu* menu);
    QMenu* GetMenu() const { return m_Menu; }

signals:
    void RecentFileChosen(const QString& path);

private slots:
    void OnAboutToShow();
    void OnTriggered();
    void OnClear();

private:
    void Store(const QStringList& files) const;
    void FillMenu();

    QString m_Group;
    int m_Maximum;
    QPointer<QMenu> m_Menu;
};

} // namespace QtUi
} // namespace Tarvo
