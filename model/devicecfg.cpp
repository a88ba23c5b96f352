#include "devicecfg.h"

#include "edition.h"
#include "modelchoice.h"
#include "modelwindow.h"
#include "scale.h"
#include "textslot.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

DeviceCfg *DeviceCfg::first = nullptr;
DeviceCfg *DeviceCfg::current = nullptr;
QMap<unsigned int, QString> DeviceCfg::helpText;

namespace {

TextPoolOwner *currentModel()
{
    return DeviceCfg::current;
}

} // namespace

DeviceCfg::DeviceCfg(QObject *parent)
    : QObject(parent)
    , ver{0, 0, 0}
    , nextModel(nullptr)
{
    DeviceCfg **tail = &first;
    while (*tail)
        tail = &(*tail)->nextModel;
    *tail = this;
    // The links and the text pool, below the models, reach the registry and the model in
    // use through these.
    ModelChoice::registry = &DeviceCfg::isVerCompatible;
    TextSlot::owner = currentModel;
}

// Models live until the main window goes; unlinking keeps the list sound even then.
DeviceCfg::~DeviceCfg()
{
    for (DeviceCfg **link = &first; *link; link = &(*link)->nextModel) {
        if (*link == this) {
            *link = nextModel;
            break;
        }
    }
    if (current == this)
        current = nullptr;
}

bool DeviceCfg::isCompatible(quint16 a, quint16 b, quint16 c)
{
    return a == ver[0] && b == ver[1] && c == ver[2];
}

QVariant DeviceCfg::parHelper(const QString &, unsigned int)
{
    return QVariant();
}

void DeviceCfg::relayTestDone()
{
}

unsigned int DeviceCfg::getFlags()
{
    return 0;
}

void DeviceCfg::setFlags(unsigned int)
{
}

quint32 DeviceCfg::layoutKey()
{
    return 0;
}

bool DeviceCfg::hasConfiguration()
{
    return true;
}

void DeviceCfg::textsPacked(int used, const QList<int> &moved)
{
    if (ModelWindow::current)
        ModelWindow::current->writeTextPool(textBase(), used, moved);
}

bool DeviceCfg::isVerCompatible(quint16 a, quint16 b, quint16 c)
{
    if (Edition::logsModelChoice)
        qDebug("Connected to: %x %x %x", a, b, c);
    if (current)
        return current->isCompatible(a, b, c);
    for (DeviceCfg *model = first; model; model = model->nextModel) {
        if (model->isCompatible(a, b, c)) {
            current = model;
            return true;
        }
    }
    return false;
}

QString DeviceCfg::info(unsigned int id)
{
    // With its height given too, a label lays its text out without decoding the icon to
    // learn it; the height is the one its width and the icon's shape give.
    static const QSize icon = QImageReader(":/res/info.png").size();
    const int width = scale(16);
    const int height = icon.width() > 0 && icon.height() > 0
                           ? qRound(width * (icon.height() / qreal(icon.width())))
                           : width;
    return QString(" <a href=\"#ln%1\"><img width=%2 height=%3 src=\":/res/info.png\"/></a>")
        .arg(id)
        .arg(width)
        .arg(height);
}

void DeviceCfg::shareInfoIcon(QLabel *label)
{
    // Found in its document, the icon is not decoded again into a pixmap of the label's own.
    auto *document = label->findChild<QTextDocument *>();
    if (!document)
        return;
    static const QString key = QStringLiteral("vq-info-icon");
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        if (!icon.load(":/res/info.png"))
            return;
        QPixmapCache::insert(key, icon);
    }
    // The document asks for a built-in image by its qrc: address.
    document->addResource(QTextDocument::ImageResource, QUrl("qrc:/res/info.png"), icon);
}

QString DeviceCfg::help(unsigned int id)
{
    const auto it = helpText.constFind(id);
    if (it != helpText.constEnd())
        return *it;
    qDebug("No help for parameter %d", int(id));
    return tr("No help for parameter %1").arg(id);
}

void DeviceCfg::setHelp(unsigned int id, const QString &text)
{
    helpText[id] = text;
}

void DeviceCfg::loadHelp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Load failed");
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    helpText.clear();

    int id = -1;
    QString text;
    QString line;
    while (in.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        if (id < 0) {
            bool ok = false;
            id = line.toInt(&ok, 10);
            if (!ok)
                id = -1;
        } else if (line == QLatin1String("---")) {
            helpText[unsigned(id)] = text.trimmed();
            id = -1;
            text.clear();
        } else {
            text += line;
            text += QLatin1Char('\n');
        }
    }
}

void DeviceCfg::saveHelp(const QString &path)
{
    // The texts saved before stay until the new file is whole: a broken one would replace
    // them all at the next start.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug("Save failed");
        return;
    }
    {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        for (auto it = helpText.constBegin(); it != helpText.constEnd(); ++it)
            out << it.key() << '\n' << it.value() << '\n' << "---\n";
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        file.cancelWriting();
    if (!file.commit())
        qDebug("Save failed");
}

QWidget *DeviceCfg::newTab(QWidget *parent, QLayout *layout, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName("tabButton");
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);

    auto *contents = new QWidget(parent);
    contents->setObjectName("tabContents");
    contents->hide();

    connect(button, &QAbstractButton::toggled, contents, &QWidget::setVisible);
    if (ModelWindow::current)
        ModelWindow::current->followSection(button);

    layout->addWidget(button);
    layout->addWidget(contents);
    return contents;
}

void DeviceCfg::polishWhenShown()
{
    // One pass over the queue; asking per widget would walk it once for every widget.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}
