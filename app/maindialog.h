#pragma once

#include <QDialog>
#include <QSettings>
#include <QString>

class DevIo;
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

    QProgressBar *progrssBar();
    void writeFlash();
    void writeFlashText(int count);
    void syncMemToPar();
    void loadLang();

    bool eventFilter(QObject *watched, QEvent *event) override;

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
    QLabel *helpWindow = nullptr;
    QTimer *dumpTimer = nullptr;
    QTimer *sysTimer = nullptr;
    bool selectMode = false;
    Ui_MainDialog *ui = nullptr;
    QString stylePath;
    QTranslator *translator = nullptr;
    UsbIo *usb = nullptr;
    TcpIo *tcp = nullptr;

private:
    QString versionText() const;
    QString serviceCode() const;
    void clearModelList();
};

// The one main window.
extern MainDialog *mw;
