#pragma once

#include "boardio.h"
#include "modelwindow.h"

#include <QDialog>
#include <QSettings>
#include <QString>

class DeviceCfg;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTranslator;
class TcpIo;
class UsbIo;
class Ui_MainDialog;

// The one main window: button row, connection status, the model list or the device
// interface in a scroll area, and the progress bar of transfers.
class MainDialog : public QDialog, public ModelWindow
{
    Q_OBJECT

public:
    explicit MainDialog(QWidget *parent = nullptr);
    ~MainDialog() override;

    using ModelWindow::filePath;
    // Turns the sheet's "sp" lengths into pixels scaled by scaleFactor.
    static QString spToPx(QString sheet);

    // The link the models use: the current link, or the USB-only edition's one link.
    BoardIo *boardIo() const override;
    QProgressBar *progrssBar() override;
    QString fileFolder() const override;
    void setFileFolder(const QString &folder) override;
    QVariant setting(const QString &key, const QVariant &fallback) const override;
    void offerHelp(QLabel *label) override;
    void followSection(QAbstractButton *button) override;
    void writeTextPool(unsigned char *image, int used, const QList<int> &moved) override;
    void writeFlash();
    void writeFlashText(int count);
    void syncMemToPar();
    void loadLang();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void showHelp(QString link);
    void scrollToTab();
    void loadStyle();
    void setup();
    void load();
    void save();
    void hexDump();
    void sysMenu();
    void clearHelp();
    void openBrowser(QString link);
    // Each program's offline choice, store command and connection slots, and its links:
    // the USB-only edition's in usbedition/maindialogusb.cpp, the main program's in
    // maindialoglinks.cpp.
#ifdef VQ_USB_EDITION
    void selectDevice();
    void saveUsb();
    void usbConnect();
    void usbDisconnect();
#else
    void selectControls();
    void saveOnDevice();
    void detectedDeviceUsb(QString name, int id);
    void detectedDeviceTcp(QString name, int id);
    void openDevice();
    void devConnect();
    void devDisconnect();

public:
    DevIo *io = nullptr;
    TcpIo *tcp = nullptr;
#endif

public:
    QSettings settings;
    QString lastDir;
    QLabel *helpWindow = nullptr;
    QTimer *dumpTimer = nullptr;
    QTimer *sysTimer = nullptr;
    bool selectMode = false;
    Ui_MainDialog *ui = nullptr;
    QString stylePath;
    QTranslator *translator = nullptr;
    UsbIo *usb = nullptr;

private:
    // Where the connected board stands. Until its read has succeeded nothing reaches it
    // but the read: the interface takes no input, and Load and Store wait.
    enum class Board { None, Reading, Read, Unread };

    // What each program does in its own way, beside its slots above.
    void connectStoreButton(QPushButton *button);
    void connectModelButton(QPushButton *button);
    // Creates the links, and in the main program the bridge board's model.
    void createLinks();
    void disconnectLinks();
    // The link of the board connected, whether it was read or not.
    BoardIo *currentLink() const;
    bool readModel(QProgressBar *bar);
    void writeModel(QProgressBar *bar);
    void writeModelText(QProgressBar *bar, int count);

    // The progress bar of a transfer, shown at 0 with format.
    QProgressBar *showProgress(const QString &format);
    // The model that an offline button offers.
    static DeviceCfg *modelOf(const QObject *button);
    // A board came or went: the status text and the store button follow.
    void boardConnected(const QString &status);
    void boardGone(const QString &status);

    void selectModel(DeviceCfg *model);
    void connectBoard();
    // Asks before offline work is read over, then reads the board connected last; once
    // a transfer that runs is over.
    void askAndRead();
    // A transfer with the board ended; a board that connected during it is read next.
    void transferDone();
    void saveOnBoard();
    void buildInterface();
    // The interface built anew for the current triple; boards' buttons stay.
    void rebuildInterface();
    // Reads the connected board that was not read yet, and reports a failed read.
    void readBoard();
    bool replaceEditedWork();
    // The connected board went away.
    void boardLeft();
    // Enables the interface and the commands for where the board stands.
    void offerCommands();
    bool boardUnread() const { return board == Board::Reading || board == Board::Unread; }
    QString versionText() const;
    QString serviceCode() const;
    // Takes every widget of the scroll area out, but those kept, and its layout with them.
    void clearContents(const QList<QWidget *> &kept = {});
    // The model list gives way to the current model's interface.
    void leaveModelList();

    Board board = Board::None;
    // Par::disableUpdates is raised while the board is not read.
    bool editsHeld = false;
    // Par::reports when the configuration shown last matched a file or the board; edits
    // since are work that a board's read would throw away.
    unsigned int savedReports = 0;
    // The layout key of the current model that the interface was built for.
    quint32 builtLayout = 0;
    // Reads, writes and text writes running (they process events between frames).
    int transfers = 0;
    // A board connected during one of them, and waits for its end to be read.
    bool readWaiting = false;
    // Connections so far: a read that waited is for the board connected last.
    quint64 connections = 0;
    // The board connected last built the interface.
    bool firstBoard = false;
};

// The one main window.
extern MainDialog *mw;
