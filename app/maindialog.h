#pragma once

#include "boardio.h"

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
class MainDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MainDialog(QWidget *parent = nullptr);
    ~MainDialog() override;

    // A file of this name in the authoring folder if one exists, else the resource.
    static QString filePath(const QString &name);
    // Turns the sheet's "sp" lengths into pixels scaled by scaleFactor.
    static QString spToPx(QString sheet);

#ifndef VQ_USB_EDITION
    QProgressBar *progrssBar();
#endif
    // The link the models use: the current link, or the USB-only edition's one link.
    BoardIo *boardIo() const;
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
    void selectModel(DeviceCfg *model);
    void connectBoard();
    void saveOnBoard();
    QString versionText() const;
    QString serviceCode() const;
    void clearModelList();
};

// The one main window.
extern MainDialog *mw;
