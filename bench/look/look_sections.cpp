// Renders the sections of a fixed family's interface to PNG files, to look at them as a
// user would. Opens no socket worth speaking of, but creates the main window, so run it in
// a private network namespace:
//   tests/harness/vqtest --net build/bench/look/look_sections OUTDIR [FAMILY] [SCALE]
// FAMILY is the index of the model button (0 = first generation), SCALE the scale factor.

#include "devicecfg.h"
#include "maindialog.h"
#include "netguard.h"
#include "scale.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    if (argc < 2 || !vqInPrivateNetwork()) {
        std::fprintf(stderr, "usage (in a private network namespace): %s OUTDIR [FAMILY] [SCALE]\n",
                     argv[0]);
        return 2;
    }
    const QDir out(argv[1]);
    const int family = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    scaleFactor = argc > 3 ? QByteArray(argv[3]).toDouble() : 1.0;

    MainDialog window;
    window.show();
    const auto models = window.ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    models.at(family)->click();
    QCoreApplication::processEvents();

    QWidget *contents = window.ui->scrollAreaWidgetContents;
    const auto sections = contents->findChildren<QPushButton *>("tabButton");
    // A section is styled and sized when it first opens; a grab lays out the closed ones
    // too, so each is opened once before anything is grabbed.
    for (QPushButton *section : sections) {
        section->setChecked(true);
        QCoreApplication::processEvents();
        section->setChecked(false);
    }
    QCoreApplication::processEvents();
    int n = 0;
    for (QPushButton *section : sections) {
        section->setChecked(true);
        QCoreApplication::processEvents();
        contents->adjustSize();
        const QString file = out.filePath(QString("section%1.png").arg(++n));
        contents->grab().save(file);
        std::printf("%s: %s\n", qPrintable(file), qPrintable(section->text()));
        section->setChecked(false);
        QCoreApplication::processEvents();
    }
    window.grab().save(out.filePath("window.png"));
    return 0;
}
