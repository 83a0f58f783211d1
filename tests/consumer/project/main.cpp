// A tiny application built against an installed VelmoraQt only.
#include <KyApp.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/TopoShape.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Compiled against one Qt, running on the same one: a package that mixed
    // the two versions would load the other at run time.
    if (QString::fromLatin1(qVersion()).section(QLatin1Char('.'), 0, 0).toInt() != QT_VERSION_MAJOR) {
        std::fprintf(stderr, "consumer: compiled against Qt %d, running on Qt %s\n", QT_VERSION_MAJOR, qVersion());
        return 1;
    }
    Tarvo::QtUi::KyMainWindow::InitializeApplication(QStringLiteral("consumer.cfg"));

    Tarvo::QtUi::KyWindow3d view;
    view.resize(320, 240);
    view.show();
    view.ShowGeometry(Tarvo::API::TopoShape::MakeBox(1.0f, 2.0f, 3.0f), 42, 0.1f);
    if (view.FindSceneNode(42).IsNull()) {
        std::fprintf(stderr, "consumer: the shape is not in the scene\n");
        return 1;
    }
    if (Tarvo::QtUi::KyApp::ToString(QStringLiteral("abc")) != "abc") {
        std::fprintf(stderr, "consumer: string conversion failed\n");
        return 1;
    }
    QTimer::singleShot(200, &app, &QApplication::quit);
    return app.exec();
}
