// Built by the guide's pkg-config commands, moc included, and run: the
// program fails unless the class's meta-object works, which only the code
// that moc wrote provides.
#include "viewer.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Viewer window;
    if (std::strcmp(window.metaObject()->className(), "Viewer") != 0) {
        std::fprintf(stderr, "the meta-object is %s's\n", window.metaObject()->className());
        return 1;
    }
    if (!QObject::connect(&window, SIGNAL(Ping(int)), &window, SLOT(OnPing(int)))) {
        std::fprintf(stderr, "the signal and slot of the own class cannot be connected\n");
        return 1;
    }
    emit window.Ping(42);
    if (window.m_Received != 42 || qobject_cast<Tarvo::QtUi::KyMainWindow*>(&window) != &window) {
        std::fprintf(stderr, "the slot was not called\n");
        return 1;
    }
    return 0;
}
