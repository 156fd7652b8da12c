#include "app/wexli.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program lives on in the tray with every window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wexli.png")));

    wexli window;
    if (!window.Form_Load())
        return 0;
    return app.exec();
}
