#pragma once

#include "boardio.h"
#include "boardsession.h"
#include "helpview.h"
#include "modelwindow.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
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

    // The link for the innermost action of the board session, as the session decides.
    BoardIo *boardIo() const override;
    BoardIo *connectedLink() const override;
    quint64 boardSession() const override;
    void beginUse(quint64 session, Use use) override;
    void endUse() override;
    bool transferRunning() const override;
    void deliverEdit(int id, int size) override;
    QProgressBar *progrssBar() override;
    QString fileFolder() const override;
    void setFileFolder(const QString &folder) override;
    QVariant setting(const QString &key, const QVariant &fallback) const override;
    void offerHelp(QLabel *label) override;
    void followSection(QAbstractButton *button) override;
    void writeTextPool(unsigned char *image, int used, const QList<int> &moved) override;
    void writeFlash();
    // The whole configuration to the board of session, and to no other.
    void writeFlash(quint64 session);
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
    // A refused file or a read that broke off left the model holding what the editors do
    // not show: Save and the hex dump refuse it until a read or a load succeeds.
    bool heldIncomplete = false;
    HelpView *helpWindow = nullptr;
    QTimer *dumpTimer = nullptr;
    QTimer *sysTimer = nullptr;
    bool selectMode = false;
    Ui_MainDialog *ui = nullptr;
    QString stylePath;
    QTranslator *translator = nullptr;
    UsbIo *usb = nullptr;
    // The board connected, where it stands and what uses its link.
    BoardSession session;

private:
    // What each program does in its own way, beside its slots above.
    void connectStoreButton(QPushButton *button);
    void connectModelButton(QPushButton *button);
    // Creates the links, and in the main program the bridge board's model.
    void createLinks();
    void disconnectLinks();
    // The window closed and the program ends: the links give up what they do.
    void abandonLinks();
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
    void saveOnBoard();
    // The Load and Save file dialog, in the last folder that still exists.
    QString askForDump(QFileDialog::AcceptMode mode, const QString &caption);
    // Shows why Save and the hex dump refuse the configuration held, if they do.
    bool refuseIncomplete();
    // Text typed into an editor but not taken yet is taken now, as the edit it is.
    void takeTypedEdit();
    // The text pool's writes that wait for the link, and their sending.
    void writeWaitingTexts();
    // Asks the link whether a board whose model exchanges nothing is still there.
    void checkBoard();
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
    void setInterfaceEnabled(bool enable);
    // A closed section that opens while the interface is disabled is disabled whole.
    void disableOpened(QObject *shown);
    bool inClosedSection(QObject *watched, QEvent *event) const;
    QString versionText() const;
    QString serviceCode() const;
    // Takes every widget of the scroll area out, but those kept, and its layout with them.
    void clearContents(const QList<QWidget *> &kept = {});
    // The model list gives way to the current model's interface.
    void leaveModelList();

    // Par::disableUpdates is raised while the board is not read.
    bool editsHeld = false;
    // While the interface is disabled: the closed sections' contents, marked disabled
    // alone, and those of them that opened meanwhile and were disabled whole.
    QList<QPointer<QWidget>> closedSections;
    QList<QPointer<QWidget>> openedWhileDisabled;

    // The window was closed; what still unwinds shows nothing more.
    bool windowClosed = false;
    // Runs while a board is read: one whose model exchanges nothing is asked now and then.
    QTimer *boardCheck = nullptr;
    // The layout key of the current model that the interface was built for.
    quint32 builtLayout = 0;
    // What the text pool's writes that wait for the link will send: the pool's first
    // bytes of image, and the offset words that moved.
    unsigned char *textImage = nullptr;
    int textsUsed = 0;
    QList<int> textsMoved;
};

// The one main window.
extern MainDialog *mw;
