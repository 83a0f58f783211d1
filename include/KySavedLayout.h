#pragma once

#include <VelmoraQtExport.h>

#include <QObject>
#include <QString>

#include <memory>

class QMainWindow;

namespace Tarvo {
namespace QtUi {

/// Keeps a main window's geometry and the places and visibility of its docks
/// and toolbars under a group, in the library's own file beside the
/// application's settings: saved when the window closes, and when the
/// application quits with it open, restored once the window's docks and
/// toolbars exist.
///
/// Opt-in: KyMainWindow::EnableSavedLayout() makes one; any QMainWindow can
/// have one. Docks and toolbars are told apart by their object names, so give
/// your own docks one; a layout saved with an older set of toolbars restores
/// what still exists. A damaged or foreign layout is ignored with one line
/// through qWarning() (on standard error, unless the application installs a
/// message handler of its own), and the next save writes a sound one. A
/// window whose command file did not load saves nothing (its layout lacks the
/// file's toolbars). The helper is a child of the window. Set the
/// application's organisation and name before, as the file is named after
/// them.
class VELMORAQT_EXPORT KySavedLayout : public QObject
{
    Q_OBJECT

public:
    /// Watches the window and restores its saved layout at once when the
    /// window's central widget is set (after KyMainWindow::InitializeWindow()),
    /// else when the window is first shown.
    /// \param window the window; it becomes the helper's parent
    /// \param group the QSettings group that holds the layout
    KySavedLayout(QMainWindow* window, const QString& group);
    /// Stops watching the window; the saved layout stays.
    ~KySavedLayout() override;

    /// The QSettings group given at construction.
    const QString& GetGroup() const;

    /// Saves the window's layout now (closing the window saves it too);
    /// nothing when the window's command file did not load.
    void Save() const;
    /// Restores the saved layout.
    /// \return false when none is saved or it was ignored as damaged or foreign
    bool Restore();
    /// Forgets the saved layout, only its own values (others kept under the
    /// same group stay); the window stays as it is.
    void Clear() const;

protected:
    /// Saves when the window closes and restores when it is first shown; every
    /// event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // An application that quits with the window still open saves it too.
    void OnAboutToQuit();

private:
    // The window, the group and whether the layout was restored, behind a
    // pointer so that they can change without changing the class's size.
    class Private;
    const std::unique_ptr<Private> m_Private;
};

} // namespace QtUi
} // namespace Tarvo
