#include "maindialog.h"
#include "scale.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->physicalDotsPerInch() : 0.0;
    qDebug("DPI: %f", dpi);
    scaleFactor = scaleFactorForDpi(dpi);

    MainDialog dialog;
    // Closing the window ends the program, also in the middle of a transfer or with a
    // window of the program's own still open.
    QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit);
    dialog.show();
    return app.exec();
}
