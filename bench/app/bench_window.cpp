// The whole window path: the real main window finds a simulated board over UDP, builds
// the interface, reads the board and resynchronises every editor. For each fixed family
// (the version with the largest interface), a dynamic device of 200 parameters and a
// board whose layout replaces the interface opened offline before it came, it prints
// the time from the board's identification reply to the resynchronised editors,
// the cost of a configuration frame inside the window against the same frame of the
// model's transfer outside it, and the resident memory. The board runs in a thread of
// its own, so that its work is not counted as the window's. Run inside a private network
// namespace, offscreen or on an X server:
//   tests/harness/vqtest --net build/bench/app/bench_window [rounds] [case...]
//   tests/harness/vqtest --net xvfb-run -a -s "-screen 0 1280x1024x24" env
//       QT_QPA_PLATFORM=xcb build/bench/app/bench_window [rounds] [case...]
// After the read it opens every section in turn, as a user clicking each one would, and
// prints the slowest first opening, the resident memory with all of them open and how
// many combo box popups exist then.
// Each round of each case runs in a fresh process (the program builds one interface per
// run); the figures are medians over the rounds, with the slowest round beside them.

#include "benchsupport.h"
#include "devicecfg.h"
#include "devvqfixed.h"
#include "maindialog.h"
#include "simboard.h"
#include "simudp.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <pthread.h>
#include <time.h>

namespace {

struct Case
{
    const char *name;
    quint16 triple[3];
    // The model whose interface is opened offline before the board comes, by its button
    // in the model list, for the board's own interface to replace; -1: none.
    int offlineModel = -1;
};

// The largest layout of each family: the newest version words and every option bit.
const Case cases[] = {
    {"first-generation", {0x0103, 0x0100, 0x0202}},
    {"cctalk", {0x0242, 0x0100, 0xF202}},
    {"totalizer", {0x0304, 0x0100, 0x0202}},
    {"robo", {0x0100, 0x0100, 0x0400}},
    {"exchange", {0x0300, 0x0100, 0x0300}},
    {"dynamic", {0x0101, 0x0200, 0x0001}},
    // A board whose layout replaces the one opened offline.
    {"cctalk-offline", {0x0242, 0x0100, 0xF202}, 1},
};

const Case *findCase(const QByteArray &name)
{
    for (const Case &c : cases) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

QElapsedTimer clock0;
// The window's thread's processor time, readable from the board's thread: on a busy
// machine it shows the window's own cost when the wall clock also counts the others'.
clockid_t guiClock;

double nowMs()
{
    return double(clock0.nsecsElapsed()) / 1e6;
}

double guiCpuMs()
{
    timespec ts;
    clock_gettime(guiClock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double statusKb(const char *key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The dynamic device's description: 200 parameters of group 1 in the areas a board has
// (validators, hoppers, ten views, WiFi, system, fiscal, buttons) and a few counters.
QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

unsigned int uidOf(int group, int type, int kind, int inst, int item)
{
    return unsigned(group) << 30 | unsigned(type) << 24 | unsigned(kind) << 20
        | unsigned(inst) << 12 | unsigned(item);
}

void describeDynamic(SimBoard &board)
{
    QList<QByteArray> &g1 = board.groups[0];
    auto number = [&](int kind, int inst, int item, int value) {
        g1 << le32(uidOf(1, 0x02, kind, inst, item)) + le16(0) + le16(10000) + le16(value);
    };
    auto mask16 = [&](int kind, int inst, int item) {
        g1 << le32(uidOf(1, 0x05, kind, inst, item)) + le16(0x0005);
    };
    auto mask32 = [&](int kind, int inst, int item) {
        g1 << le32(uidOf(1, 0x06, kind, inst, item)) + le32(0x00010002);
    };
    auto text = [](const QByteArray &s) { return le16(s.size()) + s; };
    for (int inst : {2, 3}) {
        mask16(1, inst, 1);
        for (int i = 0; i < 16; ++i)
            number(1, inst, 2 + i, 10 * i);
        mask32(1, inst, 0x800);
        QByteArray table = le16(0) + le16(1000);
        for (int i = 0; i < 16; ++i)
            table += le16(5 * i);
        g1 << le32(uidOf(1, 0x08, 1, inst, 20)) + table;
    }
    mask16(2, 40, 1);
    for (int i = 0; i < 16; ++i)
        number(2, 40, 2 + i, 100 * i);
    for (int inst : {3, 4}) {
        mask16(3, inst, 1);
        for (int i = 0; i < 6; ++i)
            number(3, inst, 2 + i, i);
    }
    for (int inst = 1; inst <= 10; ++inst) {
        g1 << le32(uidOf(1, 0x09, 4, inst, 1)) + le16(1) + le16(0x1234) + le16(0x5678);
        g1 << le32(uidOf(1, 0x0A, 4, inst, 2)) + le16(0x0F00);
        g1 << le32(uidOf(1, 0x0A, 4, inst, 3)) + le16(0xF800);
        QByteArray view;
        for (int i = 0; i < 16; ++i)
            view += text(i < 3 ? QByteArray("LINE ") + QByteArray::number(i) : QByteArray())
                + le16(0xFFFF) + le16(20 * i) + le16(0x41);
        g1 << le32(uidOf(1, 0x0B, 4, inst, 4)) + view;
        number(4, inst, 5, 5);
        number(4, inst, 6, 30);
    }
    for (int i = 1; i <= 4; ++i)
        g1 << le32(uidOf(1, 0x07, 5, 0, i)) + text("value " + QByteArray::number(i));
    for (int i = 0; i < 30; ++i)
        number(15, 1, 1 + i, i);
    for (int i = 0; i < 5; ++i) {
        mask16(15, 1, 40 + i);
        mask32(15, 1, 50 + i);
    }
    for (int i = 0; i < 10; ++i)
        number(15, 2, 1 + i, i);
    mask32(15, 2, 20);
    mask32(15, 2, 21);
    for (int i = 0; i < 10; ++i)
        number(15, 3, 1 + i, i);
    for (int i = 0; i < 5; ++i)
        mask16(15, 3, 20 + i);
    for (int i = 1; i <= 10; ++i)
        board.groups[1] << le32(uidOf(2, 0x06, 15, 1, i)) + le32(quint32(i));
}

// A configuration a board would hold: the image a freshly built interface leaves, with
// its defaults and texts, stamped with its checksum.
int writeDefaultImage(const Case &c, const QString &path)
{
    MainDialog window;
    DevVqFixed *model = nullptr;
    for (DeviceCfg *m = DeviceCfg::first; m && !model; m = m->nextModel) {
        auto *fixed = qobject_cast<DevVqFixed *>(m);
        if (fixed && fixed->isCompatible(c.triple[0], c.triple[1], c.triple[2]))
            model = fixed;
    }
    if (!model)
        return 1;
    DeviceCfg::current = model;
    QWidget holder;
    model->createInterface(&holder);
    model->setChecksum();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(reinterpret_cast<const char *>(model->cfgImage), DevVqFixed::imageSize);
    return 0;
}

struct Stamp
{
    double ms;
    double cpuMs;
    int command;
};

// One board in a thread of its own, stamping every frame it serves.
class ThreadedBoard
{
public:
    ThreadedBoard()
    {
        board.observer = [this](const SimBoard::Frame &frame, const SimBoard::Answer &) {
            if (frame.data.size() >= 2)
                stamps.push_back({nowMs(), guiCpuMs(), quint8(frame.data.at(0))});
        };
    }
    ~ThreadedBoard()
    {
        QMetaObject::invokeMethod(udp, [this] { delete udp; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    bool start()
    {
        udp = new SimUdp(&board);
        udp->moveToThread(&thread);
        thread.start();
        bool ok = false;
        QMetaObject::invokeMethod(udp, [&] { ok = udp->start(); }, Qt::BlockingQueuedConnection);
        return ok;
    }
    std::vector<Stamp> take()
    {
        QMutexLocker lock(&board.mutex);
        std::vector<Stamp> out;
        out.swap(stamps);
        return out;
    }

    SimBoard board;

private:
    QThread thread;
    SimUdp *udp = nullptr;
    std::vector<Stamp> stamps;   // under board.mutex
};

// Mean time from one read frame to the next, over the read frames after the first; with
// cpu, the window's processor time instead.
double meanFrameMs(const std::vector<Stamp> &stamps, int readCommand, double *first,
                   bool cpu = false)
{
    std::vector<double> reads;
    for (const Stamp &s : stamps) {
        if (s.command == readCommand || s.command == 6)
            reads.push_back(cpu ? s.cpuMs : s.ms);
    }
    if (first)
        *first = reads.size() > 1 ? reads[1] - reads[0] : 0;
    if (reads.size() < 3)
        return 0;
    return (reads.back() - reads[1]) / double(reads.size() - 2);
}

// One round of one case in this process. Prints "key value" pairs on one line.
int runCase(const Case &c, const QString &imagePath)
{
    ThreadedBoard sim;
    for (int i = 0; i < 3; ++i)
        sim.board.triple[i] = c.triple[i];
    const bool dynamic = c.triple[1] == SimBoard::dynamicClass;
    if (dynamic) {
        describeDynamic(sim.board);
    } else {
        QFile image(imagePath);
        if (!image.open(QIODevice::ReadOnly))
            return 1;
        sim.board.cfg = image.readAll();
        sim.board.nvm.fill('\0');
    }
    if (!sim.start())
        return 1;

    MainDialog window;
    window.show();
    if (c.offlineModel >= 0) {
        const auto models = window.ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
            QString(), Qt::FindDirectChildrenOnly);
        if (c.offlineModel >= models.size())
            return 1;
        models[c.offlineModel]->click();
    }
    QProgressBar *bar = window.ui->progressBar;

    // The read ends with the bar hidden, and the resynchronisation follows. A slot on the
    // link's connected(), made after the window's own, runs as soon as the window's is done.
    double hiddenMs = -1, syncedMs = -1, idleMs = -1, syncedCpuMs = -1;
    bool done = false;
    struct HideWatch : QObject
    {
        std::function<void()> onHide;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide && onHide)
                onHide();
            return false;
        }
    } watch;
    watch.onHide = [&] {
        if (hiddenMs < 0 && DeviceCfg::current)
            hiddenMs = nowMs();
    };
    QObject::connect(window.usb, &UsbIo::connected, &window, [&] {
        if (hiddenMs < 0 || syncedMs >= 0)
            return;
        syncedMs = nowMs();
        syncedCpuMs = guiCpuMs();
        // What the event loop still has to do for the new interface: layout, polish and
        // paint of what is shown.
        QTimer::singleShot(0, [&] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            idleMs = nowMs();
            done = true;
        });
    });
    bar->installEventFilter(&watch);

    QElapsedTimer wait;
    wait.start();
    while (!done && wait.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!done) {
        std::fprintf(stderr, "%s: the board was not read\n", c.name);
        return 1;
    }
    bar->removeEventFilter(&watch);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const double rssKb = statusKb("VmRSS:");
    const double hwmKb = statusKb("VmHWM:");

    const std::vector<Stamp> inWindow = sim.take();
    double identMs = -1;
    double identCpuMs = -1;
    double firstReadMs = -1;
    double lastReadMs = -1;
    for (const Stamp &s : inWindow) {
        if (s.command == 1 && identMs < 0) {
            identMs = s.ms;
            identCpuMs = s.cpuMs;
        }
        if ((s.command == 3 || s.command == 9) && firstReadMs < 0 && identMs >= 0)
            firstReadMs = s.ms;
        if ((s.command == 3 || s.command == 6) && s.ms < hiddenMs)
            lastReadMs = s.ms;
    }
    double firstFrame = 0;
    const double insideMs = meanFrameMs(inWindow, 3, &firstFrame);
    const double insideCpuMs = meanFrameMs(inWindow, 3, nullptr, true);

    // The model's transfer outside the window: the same frames to the same board, with a
    // progress bar that is not shown.
    QProgressBar alone;
    double outsideSum = 0;
    double outsideCpuSum = 0;
    const int rounds = 5;
    bool failed = false;
    // A read of the board that is read already: the link as a command gets it.
    ModelWindow::Acting acting(ModelWindow::session(), ModelWindow::Use::Command);
    for (int r = 0; r < rounds; ++r) {
        failed |= DeviceCfg::current->devRead(&alone);
        const std::vector<Stamp> stamps = sim.take();
        outsideSum += meanFrameMs(stamps, 3, nullptr);
        outsideCpuSum += meanFrameMs(stamps, 3, nullptr, true);
    }
    const double outsideMs = outsideSum / rounds;
    const double outsideCpuMs = outsideCpuSum / rounds;
    // The same with the window's own progress bar shown: what painting it costs a frame.
    double barSum = 0;
    bar->show();
    for (int r = 0; r < rounds; ++r) {
        bar->setValue(0);
        failed |= DeviceCfg::current->devRead(bar);
        barSum += meanFrameMs(sim.take(), 3, nullptr);
    }
    bar->hide();
    const double barMs = barSum / rounds;

    // Every section opened in turn, the ones inside an opened one too, each until the
    // event loop has nothing left of it (layout, polish and paint).
    auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    settle();
    double openMax = 0;
    QString openSlowest;
    int opened = 0;
    QSet<QPushButton *> clicked;   // the dynamic device's tabs show one at a time
    for (bool more = true; more && opened < 1000;) {
        more = false;
        auto buttons = window.findChildren<QPushButton *>("tabButton");
        buttons += window.findChildren<QPushButton *>("tab2Button");
        for (QPushButton *b : qAsConst(buttons)) {
            if (b->isChecked() || !b->isVisible() || clicked.contains(b))
                continue;
            clicked.insert(b);
            const double t0 = nowMs();
            b->click();
            settle();
            const double ms = nowMs() - t0;
            ++opened;
            if (ms > openMax) {
                openMax = ms;
                openSlowest = b->text();
            }
            more = true;
            break;
        }
    }
    settle();
    const double openRssKb = statusKb("VmRSS:");
    int popups = 0;
    const auto combos = window.findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        for (QObject *child : combo->children()) {
            if (qstrcmp(child->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
                ++popups;
        }
    }
    const int widgets = QApplication::allWidgets().size();
    openSlowest.replace(' ', '_');

    std::printf("build %.2f firstframe %.3f frame %.4f outside %.4f bar %.4f framecpu %.4f "
                "outsidecpu %.4f tail %.2f sync %.2f total %.2f cpu %.2f idle %.2f rss %.0f "
                "hwm %.0f open %.2f opened %d openrss %.0f popups %d combos %d "
                "widgets %d slowest %s%s\n",
                firstReadMs - identMs, firstFrame, insideMs, outsideMs, barMs, insideCpuMs,
                outsideCpuMs, hiddenMs - lastReadMs,
                syncedMs - hiddenMs,
                syncedMs - identMs, syncedCpuMs - identCpuMs, idleMs - syncedMs, rssKb, hwmKb,
                openMax, opened, openRssKb, popups, int(combos.size()), widgets,
                openSlowest.isEmpty() ? "-" : qPrintable(openSlowest), failed ? " failed" : "");
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QByteArray mostOften(const QMap<QByteArray, int> &counts)
{
    QByteArray best;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (best.isEmpty() || it.value() > counts.value(best))
            best = it.key();
    }
    return best;
}

// Runs every round of every case as a child process and prints the table.
int runAll(const QString &self, int rounds, const QList<const Case *> &chosen)
{
    QTemporaryDir dir;
    std::printf("%-16s %7s %7s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s %7s %6s %7s %7s %6s %6s "
                "%6s %7s  %s\n", "case",
                "ident->", "max", "cpu", "build", "1st fr.", "frame", "outside", "ratio",
                "cpu r.", "w. bar", "tail", "sync", "idle", "RSS", "open", "max", "RSS",
                "sect.", "popups", "widgets", "slowest");
    std::printf("%-16s %7s %7s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s %7s %6s %7s %7s %6s %6s "
                "%6s %7s  %s\n", "",
                "synced", "ms", "ms", "ms", "ms", "us", "us", "", "", "us", "ms", "ms", "ms",
                "MB", "ms", "ms", "MB", "", "", "", "section");
    for (const Case *c : chosen) {
        const QString image = dir.filePath(QString(c->name) + ".bin");
        if (c->triple[1] != SimBoard::dynamicClass) {
            if (QProcess::execute(self, {"--image", c->name, image}) != 0) {
                std::fprintf(stderr, "%s: no image\n", c->name);
                return 1;
            }
        }
        QMap<QString, std::vector<double>> figures;
        QMap<QByteArray, int> slowest;
        for (int r = 0; r < rounds; ++r) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(self, {"--case", c->name, image});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: round %d failed\n", c->name, r + 1);
                return 1;
            }
            const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
            for (int i = 0; i + 1 < words.size(); i += 2)
                figures[words[i]].push_back(words[i + 1].toDouble());
            slowest[words.value(words.indexOf("slowest") + 1)] += 1;
            if (words.contains("failed"))
                std::fprintf(stderr, "%s: a read outside the window failed\n", c->name);
        }
        const double total = median(figures["total"]);
        const double worst = *std::max_element(figures["total"].begin(), figures["total"].end());
        const double frame = median(figures["frame"]);
        const double outside = median(figures["outside"]);
        const double frameCpu = median(figures["framecpu"]);
        const double outsideCpu = median(figures["outsidecpu"]);
        std::printf("%-16s %7.1f %7.1f %7.1f %7.1f %7.2f %7.1f %7.1f %6.2f %6.2f %7.1f %7.2f "
                    "%7.2f %7.2f %6.1f %7.1f %7.1f %6.1f %6.0f %6.0f %7.0f  %s\n",
                    c->name, total, worst, median(figures["cpu"]), median(figures["build"]),
                    median(figures["firstframe"]), frame * 1000, outside * 1000,
                    outside > 0 ? frame / outside : 0,
                    outsideCpu > 0 ? frameCpu / outsideCpu : 0, median(figures["bar"]) * 1000,
                    median(figures["tail"]),
                    median(figures["sync"]), median(figures["idle"]),
                    median(figures["rss"]) / 1024, median(figures["open"]),
                    *std::max_element(figures["open"].begin(), figures["open"].end()),
                    median(figures["openrss"]) / 1024, median(figures["opened"]),
                    median(figures["popups"]), median(figures["widgets"]),
                    mostOften(slowest).constData());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    clock0.start();
    pthread_getcpuclockid(pthread_self(), &guiClock);
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    if (!benchEnvironmentReady())
        return 2;
    const QStringList args = app.arguments();

    if (args.size() == 4 && args[1] == "--image") {
        const Case *c = findCase(args[2].toLatin1());
        return c ? writeDefaultImage(*c, args[3]) : 2;
    }
    if (args.size() >= 3 && args[1] == "--case") {
        const Case *c = findCase(args[2].toLatin1());
        return c ? runCase(*c, args.value(3)) : 2;
    }

    int rounds = 7;
    QList<const Case *> chosen;
    for (int i = 1; i < args.size(); ++i) {
        if (const Case *c = findCase(args[i].toLatin1()))
            chosen << c;
        else if (args[i].toInt() > 0)
            rounds = args[i].toInt();
    }
    if (chosen.isEmpty()) {
        for (const Case &c : cases)
            chosen << &c;
    }
    std::printf("%d rounds per case, each in a fresh process\n", rounds);
    return runAll(app.applicationFilePath(), rounds, chosen);
}
