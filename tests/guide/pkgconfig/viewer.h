#pragma once

// A window class of the application's own, with signals and slots: it needs
// moc, which the guide's pkg-config commands run.
#include <KyMainWindow.h>

class Viewer : public Tarvo::QtUi::KyMainWindow
{
    Q_OBJECT

public:
    int m_Received = 0;

signals:
    void Ping(int value);

public slots:
    void OnPing(int value) { m_Received = value; }
};
