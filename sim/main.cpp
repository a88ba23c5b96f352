// vqboardsim: one simulated controller board for trying the program by hand.
//   vqboardsim --udp [--triple 0103,0100,0201] [--image cfg.bin] [--nvm nvm.bin]
//   vqboardsim --usb [options] -- COMMAND [ARG...]
//   vqboardsim --bridge [--name NAME] [--bridge-name NAME --password TEXT] [options]
//   vqboardsim --udp|--usb|--bridge --dynamic SET [options]
// Over UDP it answers the probe on port 8964 and serves frames; over USB it emulates
// the board with umockdev and runs COMMAND against it; as a network bridge it answers
// the discovery on port 10501 and serves the connection there. With --dynamic it is a
// dynamic device that describes one of the parameter sets of SimDynamic. It prints each
// frame.
// SIGUSR1 takes the board away (unplugged from USB, silent on UDP), SIGUSR2 brings it
// back, so that a program can be tried with a board that comes and goes.

#include "simboard.h"
#include "simbridge.h"
#include "simdynamic.h"
#include "simudp.h"
#ifdef VQSIM_HAVE_USB
#include "simusbbus.h"
#include "simusbdevice.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QSet>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VQSIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQSIM_ASAN 1
#endif
#endif
#ifdef VQSIM_ASAN
extern "C" void __asan_init();
#endif

namespace {

bool privateNetwork()
{
    const QSet<QString> allowed{"lo", "v0", "v1"};
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (!allowed.contains(iface.name()))
            return false;
    }
    return true;
}

bool loadFile(const QString &path, QByteArray &memory)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vqboardsim: cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.read(memory.size());
    memory.replace(0, bytes.size(), bytes);
    return true;
}

int fail(const char *text)
{
    std::fprintf(stderr, "vqboardsim: %s\n", text);
    return 2;
}

#ifdef VQSIM_HAVE_USB
const char umockdevPreload[] = "libumockdev-preload.so.0";
// What the command's LD_PRELOAD is to be, once this process has started again.
const char commandPreloadKey[] = "VQBOARDSIM_COMMAND_PRELOAD";

// The emulated device's uevents (its unplugging above all) reach the command only when
// this process runs under umockdev's preload library too: start again under it.
void runUnderPreload(int argc, char **argv)
{
    bool usb = false;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        usb = usb || std::strcmp(argv[i], "--usb") == 0;
    const QByteArray preload = qgetenv("LD_PRELOAD");
    if (!usb || preload.contains(umockdevPreload))
        return;
    const QByteArray command =
        preload.isEmpty() ? QByteArray(umockdevPreload) : umockdevPreload + (':' + preload);
    QByteArray own = command;
#ifdef VQSIM_ASAN
    // A sanitized build needs its runtime ahead of the preload library.
    Dl_info info;
    if (::dladdr(reinterpret_cast<void *>(&__asan_init), &info) && info.dli_fname)
        own = QByteArray(info.dli_fname) + ':' + own;
#endif
    qputenv(commandPreloadKey, command);
    qputenv("LD_PRELOAD", own);
    ::execv("/proc/self/exe", argv);
    // Not started again: the board still works, but the command does not see it leave.
    qunsetenv(commandPreloadKey);
    qputenv("LD_PRELOAD", preload);
}
#endif

int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = number == SIGUSR1 ? '1' : number == SIGUSR2 ? '2' : 'q';
    // Only the pipe is touched here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Calls change with false on SIGUSR1 and with true on SIGUSR2, from the event loop; on
// SIGTERM and SIGINT the event loop ends (and with it a command that was started).
bool watchSignals(QObject *owner, const std::function<void(bool)> &change)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [change] {
        char byte = 0;
        if (::read(signalPipe[0], &byte, 1) != 1)
            return;
        if (byte == 'q')
            QCoreApplication::quit();
        else
            change(byte == '2');
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT}) {
        if (::sigaction(number, &action, nullptr) != 0)
            return false;
    }
    return true;
}

void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef VQSIM_HAVE_USB
    runUnderPreload(argc, argv);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vqboardsim");

    QCommandLineParser parser;
    QString sets;
    for (const QString &name : SimDynamic::names())
        sets += QString("\n  %1: %2").arg(name, SimDynamic::summary(name));
    parser.setApplicationDescription(
        "Simulated controller board.\n"
        "With --usb, SIGUSR1 unplugs the board and SIGUSR2 plugs it in again; with --udp,\n"
        "SIGUSR1 makes it stop answering and SIGUSR2 makes it answer again.\n"
        "Parameter sets of --dynamic:"
        + sets);
    parser.addHelpOption();
    const QCommandLineOption udpOption("udp", "Serve the board over UDP (port 8964).");
    const QCommandLineOption usbOption("usb", "Emulate the board on USB and run COMMAND.");
    const QCommandLineOption bridgeOption("bridge",
                                          "Serve the board behind a network bridge (port 10501).");
    const QCommandLineOption nameOption("name", "Controller name of the bridge's answer.",
                                        "name", "SIMBOARD");
    const QCommandLineOption bridgeNameOption(
        "bridge-name", "Announce the bridge board itself under this name.", "name");
    const QCommandLineOption passwordOption("password", "The bridge board's access password.",
                                            "text");
    const QCommandLineOption versionOption("bridge-version",
                                           "Version text of the bridge board's login.", "text",
                                           "2.3 sim");
    const QCommandLineOption addressOption("address", "Local address the bridge answers from.",
                                           "address");
    const QCommandLineOption tripleOption(
        "triple", "Identification triple, three hexadecimal words.", "a,b,c", "0103,0100,0201");
    const QCommandLineOption dynamicOption(
        "dynamic", "Be a dynamic device that describes this parameter set.", "set");
    const QCommandLineOption imageOption("image", "Configuration memory image.", "file");
    const QCommandLineOption nvmOption("nvm", "Non-volatile memory image.", "file");
    const QCommandLineOption serialOption("serial", "Serial number.", "text");
    const QCommandLineOption quietOption("quiet", "Do not print the frames.");
    const QCommandLineOption anyNetworkOption(
        "any-network", "Serve also outside a private network namespace.");
    parser.addOptions({udpOption, usbOption, bridgeOption, nameOption, bridgeNameOption,
                       passwordOption, versionOption, addressOption, tripleOption,
                       dynamicOption, imageOption, nvmOption, serialOption, quietOption,
                       anyNetworkOption});
    parser.addPositionalArgument("command", "With --usb: the program to run.", "[-- COMMAND]");
    parser.process(app);

    SimBoard board;
    const QStringList words = parser.value(tripleOption).split(',');
    if (words.size() != 3)
        return fail("--triple needs three words");
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        board.triple[i] = quint16(words.at(i).toUInt(&ok, 16));
        if (!ok)
            return fail("--triple needs hexadecimal words");
    }
    if (parser.isSet(dynamicOption)) {
        if (!parser.isSet(tripleOption)) {
            board.triple[0] = 0x0101;
            board.triple[2] = 0x0001;
        } else if (board.triple[1] != SimBoard::dynamicClass) {
            return fail("--dynamic needs a triple whose second word is 0200");
        }
        if (!SimDynamic::describe(&board, parser.value(dynamicOption)))
            return fail(qPrintable("--dynamic takes one of " + SimDynamic::names().join(", ")));
    }
    if (parser.isSet(imageOption) && !loadFile(parser.value(imageOption), board.cfg))
        return 1;
    if (parser.isSet(nvmOption) && !loadFile(parser.value(nvmOption), board.nvm))
        return 1;
    if (parser.isSet(serialOption))
        board.serial.replace(0, 15, parser.value(serialOption).toLatin1().left(15));

    if (!parser.isSet(quietOption)) {
        board.observer = [](const SimBoard::Frame &frame, const SimBoard::Answer &answer) {
            const char *via = frame.via == SimBoard::Frame::Udp   ? "udp"
                              : frame.via == SimBoard::Frame::Usb ? "usb"
                                                                  : "tcp";
            // The bridge login carries the password; it is not printed.
            const bool login = frame.via == SimBoard::Frame::Tcp && !frame.data.isEmpty()
                               && quint8(frame.data.at(0)) == 0xE0;
            std::printf("%s > %s\n", via,
                        login ? "e0 (login)" : frame.data.toHex(' ').constData());
            if (answer.replies)
                std::printf("%s < %s\n", via, answer.reply.toHex(' ').constData());
            std::fflush(stdout);
        };
    }
    // Every program that talks to the board broadcasts; keep it inside a namespace.
    if (!parser.isSet(anyNetworkOption) && !privateNetwork())
        return fail("run inside a private network namespace (for example through netns-run)");

    if (int(parser.isSet(udpOption)) + int(parser.isSet(usbOption))
            + int(parser.isSet(bridgeOption))
        != 1)
        return fail("choose one of --udp, --usb and --bridge");

    if (parser.isSet(bridgeOption)) {
        board.controllerName = parser.value(nameOption);
        board.bridgeName = parser.value(bridgeNameOption);
        board.bridgePassword = parser.value(passwordOption);
        board.bridgeVersion = parser.value(versionOption);
        if (!board.bridgeName.isEmpty() && board.bridgePassword.isEmpty())
            return fail("--bridge-name needs --password");
        QHostAddress address(QHostAddress::AnyIPv4);
        if (parser.isSet(addressOption) && !address.setAddress(parser.value(addressOption)))
            return fail("--address needs an IPv4 address");
        SimBridge bridge(&board);
        if (!bridge.start(address))
            return fail("cannot bind port 10501");
        std::printf("board %04x %04x %04x behind a bridge on port 10501 as %s\n",
                    board.triple[0], board.triple[1], board.triple[2],
                    qPrintable(board.controllerName));
        std::fflush(stdout);
        return app.exec();
    }

    if (parser.isSet(udpOption)) {
        SimUdp udp(&board);
        if (!udp.start())
            return fail("cannot bind UDP port 8964");
        const bool watched = watchSignals(&app, [&udp](bool back) {
            udp.setSilent(!back);
            say(back ? "answering again" : "not answering");
        });
        if (!watched)
            return fail("cannot watch SIGUSR1 and SIGUSR2");
        std::printf("board %04x %04x %04x on UDP port 8964\n", board.triple[0], board.triple[1],
                    board.triple[2]);
        std::fflush(stdout);
        return app.exec();
    }

#ifdef VQSIM_HAVE_USB
    const QStringList command = parser.positionalArguments();
    if (command.isEmpty())
        return fail("--usb needs a command to run");
    SimUsbBus bus;
    // Left for the process's end: once the command has gone, nothing listens for the
    // device's removal.
    auto *device = new SimUsbDevice(&bus, &board, SimUsbDevice::Setup());
    if (!device->plug())
        return fail("cannot create the emulated USB device");
    const bool watched = watchSignals(&app, [&bus, &board, &device](bool back) {
        if (!back) {
            device->unplug();
            say("unplugged");
            return;
        }
        if (device->plugged())
            return;
        // As on a real bus, the board plugged in again gets the next address.
        SimUsbDevice::Setup setup = device->setup;
        ++setup.devnum;
        delete device;
        device = new SimUsbDevice(&bus, &board, setup);
        say(device->plug() ? "plugged in" : "cannot plug in again");
    });
    if (!watched)
        return fail("cannot watch SIGUSR1 and SIGUSR2");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString preload = env.value("LD_PRELOAD");
    if (env.contains(commandPreloadKey))
        env.insert("LD_PRELOAD", env.value(commandPreloadKey));
    else if (!preload.contains(umockdevPreload))
        env.insert("LD_PRELOAD", umockdevPreload + (preload.isEmpty() ? QString() : ":" + preload));
    env.remove(commandPreloadKey);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(&child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     &app, [&app](int code, QProcess::ExitStatus) { app.exit(code); });
    child.start(command.first(), command.mid(1));
    if (!child.waitForStarted())
        return fail("cannot start the command");
    return app.exec();
#else
    return fail("built without umockdev: no USB emulation");
#endif
}
