// Sends the input as a firmware file to the bridge board, as the upload reads it. What
// the frames promise: an empty file is refused with a box and nothing is sent; otherwise
// the first frame carries the size and the file's last 32 bytes, the data frames carry
// the file unchanged in frames of 240 bytes (the last one shorter), each with the bytes
// still to come cut to 16 bits, and the board is reset once at the end, which a box tells.
#include "fuzzapp.h"
#include "fuzzlink.h"
#include "fuzzsupport.h"
#include "modalanswerer.h"

#include "devesprelay.h"
#include "maindialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QWidget>

namespace {

FuzzLink *link = nullptr;
MainDialog *window = nullptr;
DevEspRelay *model = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    link = new FuzzLink;
    window = fuzz::startWindow(link);
    model = new DevEspRelay(window);
    DeviceCfg::current = model;
    model->createInterface(new QWidget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    link->clear();
    ModalAnswerer answerer;
    model->upload(fuzz::writeFile("update.efrm", file));

    if (file.isEmpty()) {
        FUZZ_CHECK(answerer.boxes == 1);
        FUZZ_CHECK(answerer.lastText
                   == QCoreApplication::translate("DevEspRelay", "Invalid file"));
        FUZZ_CHECK(link->firmware.isEmpty() && link->resets == 0);
        return 0;
    }
    // The one box says that the upload is complete.
    FUZZ_CHECK(answerer.boxes == 1);
    FUZZ_CHECK(answerer.lastText
               == QCoreApplication::translate(
                   "DevEspRelay", "The firmware was sent. The device restarts with it."));
    FUZZ_CHECK(!link->firmware.isEmpty());
    const FuzzLink::Frame &header = link->firmware.first();
    FUZZ_CHECK(header.param == 0);
    QByteArray expected;
    for (int i = 0; i < 4; ++i)
        expected.append(char(quint32(size) >> (8 * i)));
    FUZZ_CHECK(header.data == expected + file.right(DevEspRelay::headerTail));

    QByteArray sent;
    for (int i = 1; i < link->firmware.size(); ++i) {
        const FuzzLink::Frame &frame = link->firmware.at(i);
        const int rest = file.size() - sent.size();
        FUZZ_CHECK(frame.param == (rest & 0xFFFF));
        FUZZ_CHECK(frame.data.size() == qMin(rest, int(DevIo::maxFirmwareFrame)));
        sent += frame.data;
    }
    FUZZ_CHECK(sent == file);
    FUZZ_CHECK(link->resets == 1);
    FUZZ_CHECK(window->progrssBar()->isHidden());
    return 0;
}
