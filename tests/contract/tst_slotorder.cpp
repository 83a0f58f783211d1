// The virtual operations are part of the binary interface: applications built
// against one version override them by slot. Under the Itanium C++ ABI a
// pointer to a virtual member function holds its vtable offset in bytes plus
// one, which lets the test read every operation's slot.
#include <KyEventListener.h>
#include <KyFrameWindow.h>
#include <KyMainWindow.h>

#include <QMainWindow>
#include <QtTest>

#include <cstddef>
#include <cstring>

using Tarvo::QtUi::KyEventListener;
using Tarvo::QtUi::KyMainWindow;

namespace {

template <class Pointer>
long Slot(Pointer pointer)
{
    static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t), "Itanium member function pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &pointer, sizeof(words));
    if ((words[0] & 1) == 0)
        return -1;  // not virtual
    return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

} // namespace

class TestSlotOrder : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowOperations();
    void listenerOperations();
};

void TestSlotOrder::mainWindowOperations()
{
    const QList<long> order = {
        Slot(&KyMainWindow::InitializeWindow), Slot(&KyMainWindow::AddMenu),
        Slot(&KyMainWindow::AddToolBar),       Slot(&KyMainWindow::ExecuteCommand),
        Slot(&KyMainWindow::WantInput),        Slot(&KyMainWindow::GetInput),
        Slot(&KyMainWindow::CreateCentralWidget), Slot(&KyMainWindow::CreateStatusBar),
        Slot(&KyMainWindow::CreateDockWindows), Slot(&KyMainWindow::GetActiveView),
        Slot(&KyMainWindow::OnInitilizedUI),   Slot(&KyMainWindow::OnNewDocument),
        Slot(&KyMainWindow::OnSaveDocument),   Slot(&KyMainWindow::OnSaveAsDocument),
        Slot(&KyMainWindow::OnOpenDocument),   Slot(&KyMainWindow::OnUndo),
        Slot(&KyMainWindow::OnRedo),           Slot(&KyMainWindow::OnAbout),
        Slot(&KyMainWindow::OnStartPage),      Slot(&KyMainWindow::OnClose),
        Slot(&KyMainWindow::OnOnlineExchange)};
    QCOMPARE(order.size(), 21);
    // QMainWindow's last virtual is createPopupMenu; the frame window then has
    // the one entry of its GetWidget override (a secondary base's function),
    // and the main window's own 21 follow in table order.
    const long first = Slot(&QMainWindow::createPopupMenu) + 2;
    for (int index = 0; index < order.size(); ++index)
        QCOMPARE(order.at(index), first + index);
}

void TestSlotOrder::listenerOperations()
{
    // Slot 0 is the destructor, which takes two entries (complete and deleting).
    const QList<long> order = {
        Slot(&KyEventListener::IsNull),           Slot(&KyEventListener::OnDocumentModified),
        Slot(&KyEventListener::OnSelectElement),  Slot(&KyEventListener::OnDebugWarning),
        Slot(&KyEventListener::OnGetOpenFileName), Slot(&KyEventListener::OnGetSaveFileName),
        Slot(&KyEventListener::OnTraceEditor),    Slot(&KyEventListener::OnChangeCursor),
        Slot(&KyEventListener::OnMousePositionChanged), Slot(&KyEventListener::OnExecuteEventLoop),
        Slot(&KyEventListener::OnExitLoopEvent),  Slot(&KyEventListener::OnGetInput),
        Slot(&KyEventListener::GetWidget)};
    QCOMPARE(order.size(), 13);
    for (int index = 0; index < order.size(); ++index)
        QCOMPARE(order.at(index), long(index + 2));

    // The main window overrides its listener operations in the same slots.
    using Listener = Tarvo::API::EventListener;
    QCOMPARE(Slot(static_cast<void (Listener::*)(const std::string&)>(&Listener::OnDebugWarning)), 5L);
    QCOMPARE(Slot(static_cast<void (Listener::*)(const Tarvo::API::Vector3&)>(&Listener::OnMousePositionChanged)),
             10L);
}

QTEST_APPLESS_MAIN(TestSlotOrder)
#include "tst_slotorder.moc"
