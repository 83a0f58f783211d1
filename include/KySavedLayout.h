#pragma once

#include <VelmoraQtExport.h>

#include <QObject>
#include <QString>

class QMainWindow;

namespace Tarvo {
namespace QtUi {

// Keeps a main window's geometry and the places and visibility of its docks
// and toolbars under a group, in the library's own file beside the
// application's settings: saved when the window closes, and when the
// application quits with it open, restored once the window's docks and
// toolbars exist. Docks and toolbars are told apart by their object names; a
// saved layout from an older set of toolbars restores what still exists. A
// damaged or foreign layout is ignored with one line on standard error. A
// window whose command file did not load saves nothing (its layout lacks
// the file's toolbars). A child of the window.
class VELMORAQT_EXPORT KySavedLayout : public QObject
{
    Q_OBJECT

public:
    // Restores at once when the window's central widget is set (after
    // InitializeWindow), else when the window is first shown.
    KySavedLayout(QMainWindow* window, const QString& group);
    ~KySavedLayout() override;

    const QString& GetGroup() const { return m_Group; }

    // Saves the window's layout now (nothing when the window's command file
    // did not load).
    void Save() const;
    // Restores the saved layout; false when none is saved or it was ignored.
    bool Restore();
    // Forgets the saved layout (only its own values: others kept under the
    // same group stay).
    void Clear() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // An application that quits with the window still open saves it too.
    void OnAboutToQuit();

private:
    QMainWindow* m_Window;
    QString m_Group;
    bool m_Restored;
};

} // namespace QtUi
} // namespace Tarvo
