// Converts a style sheet of many rules from "sp" lengths to pixels, as the window does
// whenever it applies its sheet, and prints the milliseconds per conversion (median of
// the rounds) for each size, and a sheet without a single "sp" length beside them.
//   build/bench/app/bench_style [rounds]
#include "maindialog.h"
#include "scale.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString sheetOf(int rules, const char *unit)
{
    QString sheet;
    for (int i = 0; i < rules; ++i) {
        sheet += QString("QPushButton#button%1 { margin: 12%2 4%2; padding: 2%2; }\n")
                     .arg(i)
                     .arg(QLatin1String(unit));
    }
    return sheet;
}

double medianMs(const QString &sheet, int rounds)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        const QString px = MainDialog::spToPx(sheet);
        ms.push_back(clock.nsecsElapsed() / 1e6);
        if (px.isEmpty())
            std::abort();
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    scaleFactor = 1.5;
    std::printf("%8s %12s %12s\n", "rules", "sp ms", "px ms");
    for (int rules : {1000, 10000, 40000}) {
        std::printf("%8d %12.2f %12.2f\n", rules, medianMs(sheetOf(rules, "sp"), rounds),
                    medianMs(sheetOf(rules, "px"), rounds));
    }
    return 0;
}
