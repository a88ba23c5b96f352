#pragma once

#include "boardio.h"
#include "modelwindow.h"

#include <QDialog>
#include <QSettings>
#include <QString>

class DeviceCfg;
class QLabel;
class QProgressBar;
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

#ifdef VQ_USB_EDITION
public slots:
    void showHelp(QString link);
    void scrollToTab();
    void selectDevice();
    void loadStyle();
    void setup();
    void load();
    void save();
    void saveUsb();
    void hexDump();
    void sysMenu();
    void usbConnect();
    void usbDisconnect();
    void clearHelp();
    void openBrowser(QString link);

public:
    QSettings settings;
    UsbIo *usb = nullptr;
    QString lastDir;
#else
public slots:
    void showHelp(QString link);
    void scrollToTab();
    void selectControls();
    void loadStyle();
    void setup();
    void load();
    void save();
    void saveOnDevice();
    void hexDump();
    void sysMenu();
    void detectedDeviceUsb(QString name, int id);
    void detectedDeviceTcp(QString name, int id);
    void openDevice();
    void devConnect();
    void devDisconnect();
    void clearHelp();
    void openBrowser(QString link);

public:
    QSettings settings;
    DevIo *io = nullptr;
    QString lastDir;
#endif
    QLabel *helpWindow = nullptr;
    QTimer *dumpTimer = nullptr;
    QTimer *sysTimer = nullptr;
    bool selectMode = false;
    Ui_MainDialog *ui = nullptr;
    QString stylePath;
    QTranslator *translator = nullptr;
#ifndef VQ_USB_EDITION
    UsbIo *usb = nullptr;
    TcpIo *tcp = nullptr;
#endif

private:
    // Where the connected board stands. Until its read has succeeded nothing reaches it
    // but the read: the interface takes no input, and Load and Store wait.
    enum class Board { None, Reading, Read, Unread };

    void selectModel(DeviceCfg *model);
    void connectBoard();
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
    void clearModelList();

    Board board = Board::None;
    // Par::disableUpdates is raised while the board is not read.
    bool editsHeld = false;
    // Par::reports when the configuration shown last matched a file or the board; edits
    // since are work that a board's read would throw away.
    unsigned int savedReports = 0;
    // The layout key of the current model that the interface was built for.
    quint32 builtLayout = 0;
};

// The one main window.
extern MainDialog *mw;
