#pragma once

#include <VelmoraQtExport.h>

#include <VelmoraAPI/EventListener.h>

class QWidget;

namespace Tarvo {
namespace QtUi {

/// The platform's callback interface served with Qt: nested event loops for
/// the platform's waits, prompts on the main window's console, and the open
/// and save file dialogs.
///
/// Constructing one makes it the platform's listener (see
/// Tarvo::API::EventListener). Every main window is one, through
/// KyFrameWindow; an application rarely makes another. The platform calls
/// every operation on the Qt GUI thread; the other callbacks keep the
/// platform's empty behaviour.
class VELMORAQT_EXPORT KyEventListener : public Tarvo::API::EventListener
{
public:
    /// Registers the new listener with the platform, as the platform base does.
    KyEventListener();
    /// Registers the copy with the platform, as the platform base does.
    KyEventListener(const KyEventListener& other);
    /// Runs the platform base's assignment; the registration stays as it was.
    KyEventListener& operator=(const KyEventListener& other);
    /// Unregisters the listener, as the platform base does.
    ~KyEventListener() override;

    /// Shows Qt's open file dialog, parented to GetWidget(), in its default
    /// folder.
    /// \param title the dialog's caption
    /// \param filter the name filter, in Qt's form ("Parts (*.stl)")
    /// \return the chosen file in the local 8-bit encoding; empty when the user
    ///         cancelled
    std::string OnGetOpenFileName(const std::string& title, const std::string& filter) override;
    /// Shows Qt's save file dialog, parented to GetWidget(), in its default
    /// folder and with no name preset.
    /// \param title the dialog's caption
    /// \param second accepted and not used; its meaning is the platform's
    /// \param filter the name filter, in Qt's form
    /// \return the chosen file in the local 8-bit encoding; empty when the user
    ///         cancelled
    std::string OnGetSaveFileName(const std::string& title, const std::string& second, const std::string& filter) override;
    /// Runs a nested Qt event loop under the id until OnExitLoopEvent() ends
    /// it; the whole interface stays live meanwhile, further loops included.
    /// \param loopId the id the platform handed out for this wait
    /// \return the exit code given to OnExitLoopEvent(); 0 when Qt ended the
    ///         loop (on quit) or a command cleared the waits
    int OnExecuteEventLoop(int loopId) override;
    /// Ends the nested loop running under the id with the code; an id with no
    /// running loop (never started, already ended, cleared) is ignored.
    /// \param loopId the id given to OnExecuteEventLoop()
    /// \param code what that call returns: 1 for an answer, 0 without one
    void OnExitLoopEvent(int loopId, int code) override;
    /// The prompt road: hands the prompt to the process-wide main window's
    /// KyMainWindow::WantInput(), waits through the platform's
    /// WaitForEventLoop() while the interface stays live, and returns what
    /// KyMainWindow::GetInput() then gives. Needs a main window. An
    /// application's own command may call it on its window to ask on the
    /// console, with a loop id that no running wait uses (the guide shows how).
    /// \param prompt the text shown to the user
    /// \param option passed to WantInput() unchanged; its meaning is the
    ///        platform's, and nothing in this library reads it
    /// \param loopId the id of the wait, handed out by the platform
    /// \return the user's answer as typed, in the local 8-bit encoding; empty
    ///         when the wait ended without one
    std::string OnGetInput(const std::string& prompt, int option, int loopId) override;

    /// The parent of the file dialogs. The base returns null, so the dialogs of
    /// a plain listener have no parent window; KyFrameWindow returns itself.
    virtual QWidget* GetWidget();
};

} // namespace QtUi
} // namespace Tarvo
