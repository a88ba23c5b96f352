// Feeds the input as answers to the network link's "DSCR" broadcast, sent to its
// discovery socket from three sources on the loopback network (two addresses with the
// same port, and another port), in batches, each read as the socket's readyRead reads it.
// Checked: only answers of 12 bytes or more that begin with "DSCR" count, read as their
// first 192 bytes; a controller name is at most 8 characters up to the first NUL, a bridge
// name at most 12 bytes of UTF-8 up to the first NUL, taken only from an answer of 24
// bytes or more and listed right after its controller with the same address and port; a
// name already listed adds nothing; entries are never changed or removed; every board
// announced is listed under its id with its name, and one already listed is announced
// again only to its own address and port.
//
// Input: datagrams, each a source byte (3 and above end the batch), a size byte and the
// bytes.
#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "tcpio.h"

#include <QUdpSocket>

#include <cstring>

namespace {

constexpr int sources = 3;
QUdpSocket *senders[sources] = {};
TcpIo *link = nullptr;

struct Sent
{
    int from;
    QByteArray data;
};

QUdpSocket *bound(const char *address, quint16 port)
{
    auto *socket = new QUdpSocket;
    return socket->bind(QHostAddress(QString::fromLatin1(address)), port) ? socket : nullptr;
}

bool sameSource(const TcpDevice &device, int from)
{
    return device.port == senders[from]->localPort()
           && device.address.isEqual(senders[from]->localAddress(),
                                     QHostAddress::TolerantConversion);
}

struct Announcement
{
    QString name;
    int id;
};

// The list and announcements the answers give, from the list before them.
void expect(const QList<Sent> &batch, QList<TcpDevice> &list, QList<Announcement> &told)
{
    for (const Sent &sent : batch) {
        const QByteArray data = sent.data.left(TcpIo::answerSize);
        if (data.size() < 12 || !data.startsWith("DSCR"))
            continue;
        const QByteArray raw = data.mid(4, 8);
        const QString name = QString::fromLatin1(raw.left(raw.indexOf('\0') < 0
                                                              ? 8
                                                              : raw.indexOf('\0')));
        FUZZ_CHECK(name.size() <= 8);
        int known = -1;
        for (int i = 0; i < list.size() && known < 0; ++i) {
            if (list.at(i).name == name)
                known = i;
        }
        const bool withBridge = data.size() >= 24;
        if (known >= 0) {
            if (list.at(known).kind == 0 && sameSource(list.at(known), sent.from)) {
                told.append({name, known});
                if (withBridge && known + 1 < list.size() && list.at(known + 1).kind == 1
                    && sameSource(list.at(known + 1), sent.from))
                    told.append({list.at(known + 1).name, known + 1});
            }
            continue;
        }
        const QHostAddress address = senders[sent.from]->localAddress();
        const quint16 port = senders[sent.from]->localPort();
        list.append({name, 0, address, port});
        told.append({name, list.size() - 1});
        if (withBridge) {
            const QByteArray bridge = data.mid(12, 12);
            const int end = bridge.indexOf('\0');
            list.append({QString::fromUtf8(bridge.left(end < 0 ? 12 : end)), 1, address, port});
            told.append({list.last().name, list.size() - 1});
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::requirePrivateNetwork();
    fuzz::startApplication();
    // Two addresses with one port, so that only the address tells them apart.
    for (int tries = 0; tries < 100 && !senders[1]; ++tries) {
        delete senders[0];
        senders[0] = bound("127.0.0.1", 0);
        senders[1] = bound("127.0.0.2", senders[0]->localPort());
    }
    senders[2] = bound("127.0.0.1", 0);
    if (!senders[1] || !senders[2]) {
        fprintf(stderr, "cannot bind the answering sockets\n");
        abort();
    }
    link = new TcpIo(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader in(data, size);
    // What the answers build is all the link keeps of them.
    link->found.clear();
    QList<Announcement> told;
    const QMetaObject::Connection announcements =
        QObject::connect(link, &TcpIo::newDevice, [&told](const QString &name, int id) {
            told.append({name, id});
        });
    QList<TcpDevice> list;
    QList<Announcement> expected;

    while (!in.atEnd()) {
        QList<Sent> batch;
        while (!in.atEnd() && batch.size() < 32) {
            const int from = in.byte();
            if (from >= sources)
                break;
            const int n = int(qMin<size_t>(in.byte(), in.left()));
            const QByteArray datagram(reinterpret_cast<const char *>(in.take(size_t(n))), n);
            senders[from]->writeDatagram(datagram, QHostAddress::LocalHost, TcpIo::linkPort);
            batch.append({from, datagram});
        }
        fuzz::settleLoopback();
        link->pendingUdpData();
        FUZZ_CHECK(!link->udp->hasPendingDatagrams());
        expect(batch, list, expected);

        FUZZ_CHECK(link->found.size() == list.size());
        for (int i = 0; i < list.size(); ++i) {
            const TcpDevice &is = link->found.at(i);
            const TcpDevice &was = list.at(i);
            FUZZ_CHECK(is.name == was.name && is.kind == was.kind && is.port == was.port);
            FUZZ_CHECK(is.address.isEqual(was.address, QHostAddress::TolerantConversion));
            FUZZ_CHECK(is.name.size() <= (is.kind == 0 ? 8 : 12));
            FUZZ_CHECK(!is.name.contains(QChar(0)));
            FUZZ_CHECK(is.kind == 0 || (i > 0 && link->found.at(i - 1).kind == 0));
        }
        FUZZ_CHECK(told.size() == expected.size());
        for (int i = 0; i < told.size(); ++i) {
            FUZZ_CHECK(told.at(i).id == expected.at(i).id);
            FUZZ_CHECK(told.at(i).name == link->found.at(told.at(i).id).name);
        }
    }
    QObject::disconnect(announcements);
    return 0;
}
