#include "devesprelay.h"

#include "devio.h"
#include "modelwindow.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DevEspRelay::DevEspRelay(QObject *parent)
    : DeviceCfg(parent)
{
    ver[0] = 0xFFFF;
    ver[1] = deviceClass;
    ver[2] = 0xFFFF;
}

// Only the middle word decides. The outer two are recorded on each call, also when the answer is
// no.
bool DevEspRelay::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    ver[2] = c;
    return b == ver[1];
}

QString DevEspRelay::name()
{
    return tr("ESP Bridge board");
}

unsigned char *DevEspRelay::textBase()
{
    return nullptr;
}

bool DevEspRelay::readFile(QFile &)
{
    return false;
}

bool DevEspRelay::writeFile(QFileDevice &)
{
    return false;
}

void DevEspRelay::hexDump(QString &)
{
}

bool DevEspRelay::devRead(QProgressBar *)
{
    // Nothing to read, and nothing failed: the window must not report a device error.
    return false;
}

void DevEspRelay::devWrite(QProgressBar *)
{
}

void DevEspRelay::devWriteText(QProgressBar *, int)
{
}

void DevEspRelay::createInterface(QWidget *parent)
{
    container = parent;
    auto *layout = new QVBoxLayout(parent);
    auto *version = new QLabel(parent);
    // The bridge's own words: markup in them is shown as it stands and loads nothing.
    version->setTextFormat(Qt::PlainText);
    const DevIo *io = ModelWindow::current ? ModelWindow::current->connectedLink() : nullptr;
    version->setText(io ? io->versionText : QString());
    layout->addWidget(version);
    auto *update = new QPushButton(tr("Update firmware"), parent);
    connect(update, &QAbstractButton::clicked, this, &DevEspRelay::firmwareUpdate);
    layout->addWidget(update);
}

QString DevEspRelay::label(unsigned int id)
{
    return tr("Parameter %1").arg(id, 0, 16);
}

QVariant DevEspRelay::parHelper(const QString &, unsigned int)
{
    return QVariant();
}

QString DevEspRelay::help(unsigned int)
{
    return QStringLiteral("unused");
}

void DevEspRelay::saveHelp()
{
}

void DevEspRelay::memoryChange(int, int)
{
}

void DevEspRelay::clearNvm()
{
}

void DevEspRelay::relayTest(quint16)
{
}

bool DevEspRelay::hasConfiguration()
{
    return false;
}

// A refused frame or a bridge that closed the connection ends the upload.
void DevEspRelay::uploadFailed()
{
    // The early returns in upload skip its own hide at the end, so the bar is taken down here.
    ModelWindow::current->progrssBar()->hide();
    QMessageBox::critical(container, tr("Firmware"), tr("Load failed"));
}

void DevEspRelay::firmwareUpdate()
{
    ModelWindow *window = ModelWindow::current;
    // One upload at a time: its frames let events run, a press among them included.
    if (!window || window->transferRunning())
        return;
    const quint64 asked = ModelWindow::session();
    const QString path = QFileDialog::getOpenFileName(
        container, tr("Select firmware"), window->fileFolder(), tr("Firmware (*.efrm)"));
    if (path.isEmpty())
        return;
    window->setFileFolder(QFileInfo(path).absolutePath());
    if (!ModelWindow::stillFor(asked, container,
                               tr("The device connected changed while the file was chosen, "
                                  "so no firmware was sent.")))
        return;
    upload(path);
}

namespace {

// The link is asked again for every frame: the board may leave in the middle, and a
// board that came meanwhile and is not read has no link.
bool sendFrame(unsigned short param, const QByteArray &data)
{
    BoardIo *io = ModelWindow::link();
    return io && io->frmData(param, data);
}

} // namespace

void DevEspRelay::upload(const QString &path)
{
    QFile file;
    if (!ModelWindow::openRegularFile(file, path)) {
        QMessageBox::critical(container, tr("Firmware"), tr("Load failed"));
        return;
    }
    // Read one byte past the largest image: a file that has it is none.
    const QByteArray image = file.read(maxImage + 1);
    file.close();
    const int size = image.size();
    if (size == 0 || size > maxImage) {
        QMessageBox::critical(container, tr("Firmware"), tr("Invalid file"));
        return;
    }

    const bool sent = sendImage(image);
    // Told once the transfer is over, so that the board, back after its restart, can be
    // read while the box is open; an interface replaced meanwhile goes once it is closed.
    const ModelWindow::Opened opened;
    if (!sent) {
        uploadFailed();
        return;
    }
    QMessageBox::information(container, tr("Firmware"),
                             tr("The firmware was sent. The device restarts with it."));
}

bool DevEspRelay::sendImage(const QByteArray &image)
{
    const int size = image.size();
    QByteArray header(4, '\0');
    for (int i = 0; i < 4; ++i)
        header[i] = char(quint32(size) >> (8 * i));
    header += image.right(headerTail);
    // A transfer of its own: the frames go to the board connected now and to no other,
    // and the window takes no other command until it is over.
    ModelWindow::Acting transfer(ModelWindow::session(), ModelWindow::Use::Write);
    if (!sendFrame(0, header))
        return false;

    QProgressBar *bar = ModelWindow::current->progrssBar();
    bar->setRange(0, size);
    bar->setValue(0);
    // The bar keeps the text of whatever used it last.
    bar->setFormat(tr("Sending firmware %p%"));
    bar->show();
    int offset = 0;
    int rest = size;
    while (rest > 0) {
        const int n = qMin(rest, DevIo::maxFirmwareFrame);
        // The parameter counts the bytes still to come, this frame included.
        const auto param = static_cast<unsigned short>(rest & 0xFFFF);
        if (!sendFrame(param, image.mid(offset, n)))
            return false;
        rest -= n;
        offset += n;
        bar->setValue(offset);
    }
    bar->hide();
    BoardIo *io = ModelWindow::link();
    if (!io)
        return false;
    io->reset();
    return true;
}
