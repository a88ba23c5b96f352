#include "maindialog.h"
#include "ui_maindialog.h"

#include "devcom2.h"
#include "devicecfg.h"
#include "devvqcontroler1_1.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "devvqcontrolerrobo1_0.h"
#include "devvqexchange1_0.h"
#include "edition.h"
#include "helpdocument.h"
#include "helpview.h"
#include "par.h"
#include "scale.h"
#include "setupdialog.h"
#include "sysdialog.h"
#include "usbio.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

MainDialog *mw = nullptr;

namespace {

// The maker's web page shown in the version label; a setting, so a reseller can point
// it elsewhere.
const char homePageKey[] = "homePage";
const char homePageDefault[] = "https://www.example.com/vqconfigurator/";

// The access code of the service menu; a setting, so that it can be changed in the field
// without a new build.
const char serviceCodeKey[] = "serviceCode";
const char serviceCodeDefault[] = "861";

// Lets go of a held button outside itself, so that it does not click when the user lets
// go, and the command behind the click does not follow.
void releaseHeld(QWidget *button)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-5, -5), QPointF(-5, -5),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

} // namespace

MainDialog::MainDialog(QWidget *parent)
    : QDialog(parent)
    , settings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat, this)
{
    ui = new Ui_MainDialog;
    mw = this;
    ModelWindow::current = this;
    helpWindow = nullptr;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    stylePath = filePath("res/style.css");
    loadStyle();
    auto *watcher = new QFileSystemWatcher(this);
    watcher->addPath(stylePath);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, &MainDialog::loadStyle);
    // Editors that save by renaming a new file over the old one end the watch of the old
    // file; its folder tells when a new one is in place, also one written a moment later.
    if (!stylePath.startsWith(QLatin1Char(':'))) {
        watcher->addPath(QFileInfo(stylePath).absolutePath());
        const auto rewatch = [this, watcher] {
            return !watcher->files().contains(stylePath) && watcher->addPath(stylePath);
        };
        connect(watcher, &QFileSystemWatcher::fileChanged, this, rewatch);
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this, rewatch] {
            if (rewatch())
                loadStyle();
        });
    }

    lastDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    ui->setupUi(this);
    ui->progressBar->hide();
    connect(&session, &BoardSession::changed, this, &MainDialog::offerCommands);
    connect(&session, &BoardSession::readDue, this, &MainDialog::askAndRead);
    // As often as the links look for boards.
    boardCheck = new QTimer(this);
    boardCheck->setInterval(UsbIo::scanPeriod);
    connect(boardCheck, &QTimer::timeout, this, &MainDialog::checkBoard);
    ui->butDevRead->hide();
    connect(ui->butDevRead, &QPushButton::clicked, this, &MainDialog::readBoard);
    QScroller::grabGesture(ui->scrollArea, QScroller::LeftMouseButtonGesture);
    resize(scale(width()), scale(height()));
    ui->scrollArea->installEventFilter(this);
    // To see every push button of the window polished, also those that the models add.
    qApp->installEventFilter(this);

    connect(ui->butSetup, &QAbstractButton::clicked, this, &MainDialog::setup);
    connect(ui->butLoad, &QAbstractButton::clicked, this, &MainDialog::load);
    connect(ui->butSave, &QAbstractButton::clicked, this, &MainDialog::save);
    connectStoreButton(ui->butDevSave);

    translator = new QTranslator(this);
    QCoreApplication::installTranslator(translator);
    loadLang();

    dumpTimer = new QTimer(this);
    dumpTimer->setInterval(3000);
    dumpTimer->setSingleShot(true);
    connect(dumpTimer, &QTimer::timeout, this, &MainDialog::hexDump);
    connect(ui->butSave, &QAbstractButton::pressed, dumpTimer, qOverload<>(&QTimer::start));
    connect(ui->butSave, &QAbstractButton::released, dumpTimer, &QTimer::stop);

    sysTimer = new QTimer(this);
    sysTimer->setInterval(3000);
    sysTimer->setSingleShot(true);
    connect(sysTimer, &QTimer::timeout, this, &MainDialog::sysMenu);
    connect(ui->butLoad, &QAbstractButton::pressed, sysTimer, qOverload<>(&QTimer::start));
    connect(ui->butLoad, &QAbstractButton::released, sysTimer, &QTimer::stop);

    selectMode = true;

    auto *list = new QVBoxLayout(ui->scrollAreaWidgetContents);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addStretch();
    const QList<DeviceCfg *> offline{new DevVqControler1_1(this), new DevVqControler2_0(this),
                                     new DevVqControler3_0(this), new DevVqExchange1_0(this)};
    for (DeviceCfg *model : offline) {
        auto *button = new QPushButton(model->name(), ui->scrollAreaWidgetContents);
        button->setProperty("dev", QVariant::fromValue(static_cast<void *>(model)));
        connectModelButton(button);
        list->addWidget(button);
    }
    new DevVqControlerRobo1_0(this);
    new DevCom2(this);
    list->addStretch();

    auto *version = new QLabel(this);
    version->setAlignment(Qt::AlignCenter);
    version->setText(versionText());
    connect(version, &QLabel::linkActivated, this, &MainDialog::openBrowser);
    list->addWidget(version);

    // The main program's links come with the bridge board's model, the last registered.
    createLinks();
    // Closed in the middle of a transfer, the window goes at once, and the board gets
    // nothing more.
    connect(this, &QDialog::finished, this, [this] {
        windowClosed = true;
        abandonLinks();
    });
}

MainDialog::~MainDialog()
{
    // Nothing reaches the window once it goes.
    if (ModelWindow::current == this)
        ModelWindow::current = nullptr;
    qApp->removeEventFilter(this);
    // A link closing its board on the way out must not reach a half-destroyed window.
    disconnectLinks();
    if (editsHeld)
        --Par::disableUpdates;
    delete helpWindow;
    delete ui;
}

QString MainDialog::versionText() const
{
    const QUrl page(settings.value(homePageKey, homePageDefault).toString());
    const QString link = QString("<a href=\"%1\">%2</a>")
                             .arg(page.toString().toHtmlEscaped(), page.host().toHtmlEscaped());
    return tr("vqConfigurator version:%1.%2.%3<br>visit us at %4")
        .arg(QString::number(Edition::versionMajor), QString::number(Edition::versionMinor),
             QString::number(Edition::versionPatch), link);
}

QProgressBar *MainDialog::progrssBar()
{
    return ui->progressBar;
}

QString MainDialog::fileFolder() const
{
    return lastDir;
}

void MainDialog::setFileFolder(const QString &folder)
{
    lastDir = folder;
}

QVariant MainDialog::setting(const QString &key, const QVariant &fallback) const
{
    return settings.value(key, fallback);
}

void MainDialog::offerHelp(QLabel *label)
{
    connect(label, &QLabel::linkActivated, this, &MainDialog::showHelp);
}

void MainDialog::followSection(QAbstractButton *button)
{
    connect(button, &QAbstractButton::toggled, this, &MainDialog::scrollToTab,
            Qt::QueuedConnection);
}

QProgressBar *MainDialog::showProgress(const QString &format)
{
    ui->progressBar->setValue(0);
    ui->progressBar->setFormat(format);
    ui->progressBar->show();
    return ui->progressBar;
}

BoardIo *MainDialog::boardIo() const
{
    return session.useLink(currentLink());
}

BoardIo *MainDialog::connectedLink() const
{
    return session.boardLink();
}

quint64 MainDialog::boardSession() const
{
    return session.id();
}

void MainDialog::beginUse(quint64 id, Use use)
{
    session.beginUse(id, use);
}

void MainDialog::endUse()
{
    session.endUse();
}

bool MainDialog::transferRunning() const
{
    return session.busy();
}

void MainDialog::deliverEdit(int id, int size)
{
    const quint64 key = quint64(quint32(id)) << 32 | quint32(size);
    session.deliver(key, Use::Edit, [id, size] {
        if (DeviceCfg::current)
            DeviceCfg::current->memoryChange(id, size);
    });
}

void MainDialog::writeFlash()
{
    writeFlash(session.id());
}

void MainDialog::writeFlash(quint64 to)
{
    ModelWindow::Acting write(to, Use::Write);
    QProgressBar *bar = showProgress(tr("Update device %p%"));
    writeModel(bar);
    ui->progressBar->hide();
}

void MainDialog::writeFlashText(int count)
{
    ui->progressBar->setMaximum(count);
    QProgressBar *bar = showProgress(tr("Update texts %p%"));
    writeModelText(bar, count);
    ui->progressBar->hide();
}

void MainDialog::writeTextPool(unsigned char *image, int used, const QList<int> &moved)
{
    // Texts packed while edits are not reported stay in the image.
    if (Par::disableUpdates != 0)
        return;
    // Packed again before the last packing was sent: the pool as it is now, and every
    // word that moved since.
    textImage = image;
    textsUsed = used;
    for (int offset : moved) {
        if (!textsMoved.contains(offset))
            textsMoved << offset;
    }
    // No image offset is this key's: it is the texts' own.
    const quint64 textsKey = ~quint64(0);
    session.deliver(textsKey, Use::Text, [this] { writeWaitingTexts(); });
}

void MainDialog::writeWaitingTexts()
{
    unsigned char *image = textImage;
    const QList<int> moved = std::exchange(textsMoved, {});
    writeFlashText(textsUsed);
    for (int offset : moved) {
        if (BoardIo *io = boardIo())
            io->writeCfg(image + offset, offset, 2);
    }
}

void MainDialog::syncMemToPar()
{
    const QList<Par *> editors = ui->scrollAreaWidgetContents->findChildren<Par *>();
    for (Par *editor : editors)
        editor->sync();
}

void MainDialog::clearContents(const QList<QWidget *> &kept)
{
    QWidget *contents = ui->scrollAreaWidgetContents;
    const auto children = contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!kept.contains(child))
            ModelWindow::discard(child);
    }
    delete contents->layout();
}

void MainDialog::leaveModelList()
{
    selectMode = false;
    // The button that was pressed is among the list's widgets and still inside its click.
    clearContents();
    buildInterface();
}

void MainDialog::selectModel(DeviceCfg *model)
{
    DeviceCfg::current = model;
    leaveModelList();
    session.workKept();
    offerCommands();
}

void MainDialog::buildInterface()
{
    DeviceCfg::current->createInterface(ui->scrollAreaWidgetContents);
    builtLayout = DeviceCfg::current->layoutKey();
}

void MainDialog::rebuildInterface()
{
    QWidget *contents = ui->scrollAreaWidgetContents;
    QList<QWidget *> boards;
    if (QLayout *old = contents->layout()) {
        for (int i = 0; i < old->count(); ++i) {
            QWidget *widget = old->itemAt(i)->widget();
            if (widget && widget->property("uid").isValid())
                boards << widget;
        }
    }
    clearContents(boards);
    buildInterface();
    if (auto *box = qobject_cast<QBoxLayout *>(contents->layout())) {
        for (int i = 0; i < boards.size(); ++i)
            box->insertWidget(i, boards[i]);
    }
}

namespace {

bool isSectionContents(const QWidget *widget)
{
    const QString &name = widget->objectName();
    return name == QLatin1String("tabContents") || name == QLatin1String("tab2Content");
}

// The closed sections' contents below widget, not looking inside hidden widgets.
void findClosedSections(QWidget *widget, QList<QPointer<QWidget>> *closed)
{
    for (QObject *child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(child);
        if (w->isWindow())
            continue;
        if (!w->isHidden())
            findClosedSections(w, closed);
        else if (isSectionContents(w) && w->isEnabled())
            *closed << w;
    }
}

} // namespace

// Disabling a widget walks every widget below it. A closed section is hidden and takes no
// input, so the walk around a read stops there: its contents alone is marked disabled,
// and should it open meanwhile it is disabled whole.
void MainDialog::setInterfaceEnabled(bool enable)
{
    QWidget *root = ui->scrollAreaWidgetContents;
    if (enable == root->isEnabled()) {
        root->setEnabled(enable);
        return;
    }
    if (!enable) {
        closedSections.clear();
        findClosedSections(root, &closedSections);
        for (QWidget *contents : qAsConst(closedSections))
            contents->setAttribute(Qt::WA_Disabled);
        root->setEnabled(false);
        return;
    }
    root->setEnabled(true);
    for (const QPointer<QWidget> &contents : qAsConst(openedWhileDisabled)) {
        if (contents)
            contents->setEnabled(true);
    }
    // One disabled meanwhile by its model holds its mark: disabled whole now.
    for (const QPointer<QWidget> &contents : qAsConst(closedSections)) {
        if (contents && contents->testAttribute(Qt::WA_ForceDisabled)) {
            contents->setEnabled(true);
            contents->setEnabled(false);
        }
    }
    closedSections.clear();
    openedWhileDisabled.clear();
}

void MainDialog::offerCommands()
{
    const bool built = !selectMode;
    const bool configuration = DeviceCfg::current && DeviceCfg::current->hasConfiguration();
    // Without a signal of its own: the session tells when its commands change.
    {
        const QSignalBlocker quiet(&session);
        session.setInterface(built, configuration);
    }
    const BoardSession::Commands offered = session.commands();
    // Edits reported while the board is not read go nowhere: those of an editor that
    // gives up the focus now, and those of a dialog that was open before the board came.
    if (editsHeld != offered.holdEdits) {
        editsHeld = offered.holdEdits;
        Par::disableUpdates += editsHeld ? 1 : -1;
    }
    setInterfaceEnabled(offered.edit);
    ui->butLoad->setEnabled(offered.load);
    ui->butSave->setEnabled(offered.save);
    ui->butDevSave->setEnabled(offered.store);
    ui->butDevRead->setVisible(offered.read);
    // A model with a configuration exchanges frames whenever the user works, each of
    // which tells whether the board is there; one without exchanges nothing once its
    // board is read.
    if (session.state() != BoardSession::State::Read || configuration)
        boardCheck->stop();
    else if (!boardCheck->isActive())
        boardCheck->start();
}

void MainDialog::checkBoard()
{
    if (session.busy())
        return;
    ModelWindow::Acting check(session.id(), Use::Command);
    if (BoardIo *io = boardIo())
        io->checkBoard();
}

void MainDialog::boardLeft()
{
    // Its changed() offers the commands.
    session.boardLeft();
}

DeviceCfg *MainDialog::modelOf(const QObject *button)
{
    return static_cast<DeviceCfg *>(button->property("dev").value<void *>());
}

void MainDialog::boardConnected(const QString &status)
{
    ui->conStatus->setText(status);
    ui->butDevSave->show();
    connectBoard();
}

void MainDialog::boardGone(const QString &status)
{
    ui->conStatus->setText(status);
    ui->butDevSave->hide();
    boardLeft();
}

void MainDialog::takeTypedEdit()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && ui->scrollAreaWidgetContents->isAncestorOf(focus))
        focus->clearFocus();
}

void MainDialog::connectBoard()
{
    {
        // The window follows once text typed but not taken yet is taken: it is reported
        // then, reaches no board (this one is not read) and is work that the read would
        // replace, so it is asked for.
        const QSignalBlocker later(&session);
        // A board that comes in place of one that was read leaves first.
        session.boardConnected(currentLink());
        takeTypedEdit();
    }
    if (selectMode) {
        leaveModelList();
        // Nothing was edited before this board's interface.
        session.workKept();
    }
    offerCommands();
    askAndRead();
}

void MainDialog::askAndRead()
{
    if (session.state() != BoardSession::State::Unread)
        return;
    // The transfer of a board that left meanwhile still runs, or the box of its read is
    // open: this one is read after it.
    if (session.waitForJobs())
        return;
    if (session.unsavedWork()) {
        const quint64 asked = session.id();
        // Reading later is offered with the answer No.
        ui->butDevRead->hide();
        session.beginJob();
        const bool replace = replaceEditedWork();
        session.endJob();
        // A board that came while the question was open is asked for on its own.
        if (!replace || session.id() != asked)
            return;
    }
    readBoard();
}

bool MainDialog::replaceEditedWork()
{
    const auto answer = QMessageBox::question(
        this, tr("Read configuration"),
        tr("The configuration shown was changed since it was chosen, loaded or saved. "
           "Reading the connected device replaces it.\nRead the device now?"),
        QMessageBox::Yes | QMessageBox::No);
    // The board may have gone while the question was open.
    return answer == QMessageBox::Yes && session.state() == BoardSession::State::Unread;
}

void MainDialog::readBoard()
{
    // During another board's transfer the read waits for it (see askAndRead).
    if (session.state() != BoardSession::State::Unread || session.busy())
        return;
    // A board of another version of the family gets an interface of its own layout.
    if (DeviceCfg::current->layoutKey() != builtLayout)
        rebuildInterface();
    const quint64 reading = session.id();
    session.readStarted();

    bool failed = true;
    {
        ModelWindow::Acting read(reading, Use::Read);
        QProgressBar *bar = showProgress(tr("Loading configuration %p%"));
        failed = readModel(bar);
        ui->progressBar->hide();
        // The box of a failed read belongs to it: a board that comes while it is open is
        // read once it is closed.
        if (failed)
            session.beginJob();
    }
    session.readEnded(failed);
    // A board that left after its last frame leaves its bytes under the editors of the
    // one shown: held, not shown, so not to be saved.
    heldIncomplete = failed || session.id() != reading;
    if (failed) {
        if (!windowClosed)
            QMessageBox::critical(this, QObject::tr("Load"), QObject::tr(Edition::readFailed));
        session.endJob();
        return;
    }
    if (session.id() == reading) {
        ParUpdatesBlocker quiet;
        syncMemToPar();
    }
}

void MainDialog::load()
{
    // A connected board takes a file only once it was read, and not during a transfer.
    if (session.commands().holdEdits || session.busy())
        return;
    const quint64 started = session.id();
    const QString path = askForDump(QFileDialog::AcceptOpen, tr("Load configuration"));
    if (path.isEmpty())
        return;
    lastDir = QFileInfo(path).absolutePath();
    if (!stillFor(started, this,
                  tr("The device connected changed while the file was chosen, so nothing "
                     "was loaded.")))
        return;
    QFile file;
    if (!openRegularFile(file, path)) {
        QMessageBox::critical(this, QObject::tr("Load"), QObject::tr("Load failed"));
        return;
    }
    if (DeviceCfg::current->readFile(file)) {
        file.close();
        // The editors store nothing while they are resynchronised: the board gets the
        // file's bytes, also where an editor cannot show them.
        syncMemToPar();
        // The resynchronisation's edits let events run: a board that came meanwhile gets
        // nothing of the file.
        writeFlash(started);
        session.workKept();
        heldIncomplete = false;
    } else {
        // The editors still show what was there before; the model holds part of the file.
        heldIncomplete = true;
        QMessageBox::critical(this, QObject::tr("Load"),
                              QObject::tr("Invalid file format. Load is incomplete and current "
                                          "configuration corrupted."));
    }
}

void MainDialog::save()
{
    // A model without a configuration has nothing to save.
    if (session.state() == BoardSession::State::Reading || session.busy()
        || !DeviceCfg::current || !DeviceCfg::current->hasConfiguration())
        return;
    if (refuseIncomplete())
        return;
    const quint64 started = session.id();
    const QString path = askForDump(QFileDialog::AcceptSave, tr("Save configuration"));
    if (path.isEmpty())
        return;
    lastDir = QFileInfo(path).absolutePath();
    // The configuration shown now is another board's than the one the file was named for.
    if (!stillFor(started, this,
                  tr("The device connected changed while the file was chosen, so nothing "
                     "was saved.")))
        return;
    // A file that exists stays as it was until its successor is written whole: a full
    // disk leaves no broken dump behind.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        DeviceCfg::current->writeFile(file);
        // commit() misses a failure of the buffered bytes' last write: flushed here.
        if (!file.flush() || file.error() != QFileDevice::NoError)
            file.cancelWriting();
        written = file.commit();
    }
    if (!written) {
        QMessageBox::critical(this, QObject::tr("Save"), QObject::tr("Save failed"));
        return;
    }
    // Only a file written whole holds the work that a board's read may then replace.
    session.workKept();
}

QString MainDialog::askForDump(QFileDialog::AcceptMode mode, const QString &caption)
{
    // A start folder that is not there would be offered as the file's name.
    QString folder = lastDir;
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        folder = up == folder ? QString() : up;
    }
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dialog(this, caption, folder, tr("Binary dump (*.bin)"));
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // A name typed without one gets the extension that Load's filter shows.
        dialog.setDefaultSuffix(QStringLiteral("bin"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool MainDialog::refuseIncomplete()
{
    if (!heldIncomplete)
        return false;
    QMessageBox::critical(this, tr("Save"),
                          tr("The configuration held is incomplete: a file was refused or "
                             "the read of a device broke off. Read the device or load a "
                             "file first."));
    return true;
}

void MainDialog::saveOnBoard()
{
    if (session.commands().holdEdits || session.busy()
        || (DeviceCfg::current && !DeviceCfg::current->hasConfiguration()))
        return;
    const quint64 asked = session.id();
    const auto answer = QMessageBox::question(this, tr("Save"),
                                              tr("Save configuration to device memory?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (!stillFor(asked, this,
                  tr("The device connected changed while the question was open, so the "
                     "configuration was not stored on any device.")))
        return;
    ModelWindow::Acting store(asked, Use::Command);
    if (BoardIo *io = boardIo())
        io->saveCfg();
}

void MainDialog::hexDump()
{
    // No click and no Save dialog follow the hold.
    releaseHeld(ui->butSave);
    // The dynamic device's dump asks for its machine setup and writes it.
    if (session.commands().holdEdits || session.busy())
        return;
    if (refuseIncomplete())
        return;

    QString text;
    DeviceCfg::current->hexDump(text);
    auto *window = new QPlainTextEdit;
    window->setPlainText(text);
    window->show();
    // Open hex dumps would keep the program running once the main window has closed.
    connect(this, &QDialog::finished, window, &QWidget::close);
    connect(this, &QObject::destroyed, window, [window] { delete window; });
}

QString MainDialog::serviceCode() const
{
    // Three digits, or no answer opens the menu: a blank or cancelled prompt never
    // matches, and a setting gone wrong does not fall back to the code everyone knows.
    static const QRegularExpression threeDigits("\\A[0-9]{3}\\z");
    const QString code = settings.value(serviceCodeKey).toString();
    if (code.isEmpty())
        return QString(serviceCodeDefault);
    if (threeDigits.match(code).hasMatch())
        return code;
    qDebug("Setting %s is not three digits: the service menu stays closed", serviceCodeKey);
    return QString();
}

void MainDialog::sysMenu()
{
    releaseHeld(ui->butLoad);
    if (session.commands().holdEdits || session.busy())
        return;

    const quint64 asked = session.id();
    const QString expected = serviceCode();
    bool ok = false;
    const QString code =
        QInputDialog::getText(this, windowTitle(), "pw:", QLineEdit::Password, QString(), &ok);
    if (!ok || expected.isEmpty() || code != expected)
        return;
    // The menu acts on the board it is opened for, which is the one the code was asked for.
    if (!stillFor(asked, this))
        return;
    SysDialog menu(this);
    menu.exec();
}

void MainDialog::showHelp(QString link)
{
    static const QRegularExpression lnLink("\\A#ln([0-9]+)\\z");
    static const QRegularExpression edLink("\\A#ed([0-9]+)\\z");
    bool ok = false;

    QRegularExpressionMatch match = lnLink.match(link);
    const int lnId = match.hasMatch() ? match.captured(1).toInt(&ok, 10) : 0;
    if (ok) {
        if (!helpWindow) {
            // Shown as a rich-text label would, through a document that loads only
            // built-in resources.
            helpWindow = new HelpView(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
            helpWindow->setAttribute(Qt::WA_DeleteOnClose);
            helpWindow->setWindowTitle(windowTitle());
            helpWindow->resize(300, height());
            helpWindow->move(x() + frameGeometry().width(), y());
            helpWindow->show();
            connect(this, &QDialog::finished, helpWindow, &QWidget::close);
            connect(helpWindow, &QObject::destroyed, this, &MainDialog::clearHelp);
            connect(helpWindow, &HelpView::linkActivated, this, &MainDialog::showHelp);
        }
        helpWindow->setText(DeviceCfg::current->help(unsigned(lnId)));
        return;
    }

    match = edLink.match(link);
    const int edId = match.hasMatch() ? match.captured(1).toInt(&ok, 10) : 0;
    if (ok) {
        QDialog dialog(this);
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new QTextEdit(&dialog);
        // The text's references load nothing from outside the program, as in the window.
        edit->setDocument(new HelpDocument(edit));
        edit->setText(DeviceCfg::current->help(unsigned(edId)));
        layout->addWidget(edit);
        dialog.exec();
        // Closed unchanged, the text keeps its markup, which the plain text would lose.
        if (edit->document()->isModified())
            DeviceCfg::current->setHelp(unsigned(edId), edit->toPlainText());
        return;
    }

    if (link == QLatin1String("#save"))
        DeviceCfg::current->saveHelp();
}

void MainDialog::clearHelp()
{
    helpWindow = nullptr;
}

void MainDialog::scrollToTab()
{
    const auto *button = qobject_cast<const QWidget *>(sender());
    if (button)
        ui->scrollArea->verticalScrollBar()->setValue(button->y());
}

void MainDialog::openBrowser(QString link)
{
    QDesktopServices::openUrl(QUrl(link));
}

bool MainDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The window is a dialog, whose push buttons would each become its default button
    // when they take focus, and then be clicked by every Return in an editor.
    if (event->type() == QEvent::Polish) {
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && button->window() == this)
            button->setAutoDefault(false);
        return false;
    }
    if (!closedSections.isEmpty()) {
        if (event->type() == QEvent::Show)
            disableOpened(watched);
        else if (inClosedSection(watched, event))
            return true;
    }
    if (watched == ui->scrollArea && event->type() == QEvent::ScrollPrepare) {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        const QScrollBar *h = ui->scrollArea->horizontalScrollBar();
        const QScrollBar *v = ui->scrollArea->verticalScrollBar();
        prepare->setViewportSize(ui->scrollArea->viewport()->size());
        prepare->setContentPosRange(QRectF(0, 0, h->maximum(), v->maximum()));
        prepare->setContentPos(QPointF(h->value(), v->value()));
        prepare->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Input sent straight to a widget of a closed section, which a disabled one would refuse.
bool MainDialog::inClosedSection(QObject *watched, QEvent *event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    for (auto *w = static_cast<QWidget *>(watched); w && !w->isWindow(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_Disabled) && closedSections.contains(w))
            return true;
    }
    return false;
}

void MainDialog::disableOpened(QObject *shown)
{
    for (const QPointer<QWidget> &contents : qAsConst(closedSections)) {
        if (contents != shown || !contents->testAttribute(Qt::WA_Disabled)
            || contents->testAttribute(Qt::WA_ForceDisabled))
            continue;
        contents->setAttribute(Qt::WA_Disabled, false);
        contents->setEnabled(false);
        openedWhileDisabled << contents;
    }
}

void MainDialog::keyPressEvent(QKeyEvent *event)
{
    // Not the dialog's keys: Escape does not close the main window, and Return, which an
    // editor takes as the end of its entry, clicks no button.
    QWidget::keyPressEvent(event);
}

void MainDialog::loadStyle()
{
    QFile file(stylePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    setStyleSheet(spToPx(QString::fromUtf8(bytes)));
}

QString MainDialog::spToPx(QString sheet)
{
    // One pass: each length replaced in place moved the rest of the sheet, for every one.
    static const QRegularExpression length("([0-9]+)sp");
    QString px;
    px.reserve(sheet.size());
    int copied = 0;
    QRegularExpressionMatchIterator lengths = length.globalMatch(sheet);
    while (lengths.hasNext()) {
        const QRegularExpressionMatch match = lengths.next();
        px += sheet.midRef(copied, match.capturedStart() - copied);
        px += QString::number(scale(match.capturedRef(1).toInt(nullptr, 10)));
        px += QLatin1String("px");
        copied = match.capturedEnd();
    }
    px += sheet.midRef(copied);
    return px;
}

void MainDialog::loadLang()
{
    const QString code = settings.value("lang", "bg").toString();
    translator->load(filePath("vqConfigurator_" + code));
    ui->retranslateUi(this);
}

void MainDialog::setup()
{
    SetupDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        settings.setValue("lang", dialog.lang);
        loadLang();
    }
}
