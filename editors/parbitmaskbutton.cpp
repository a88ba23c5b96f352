#include "parbitmaskbutton.h"

#include "modelwindow.h"
#include "multistagebutton.h"
#include "titlelabel.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

const QColor offFill(230, 230, 230);

} // namespace

ParBitmaskButton::ParBitmaskButton(QWidget *parent, unsigned short *value, void *base,
                                   QList<unsigned short> const &bits, unsigned int defFlags,
                                   QStringList const &names, unsigned short *value2)
    : Par(parent)
    , value(value)
    , secondPlane(value2)
    , bits(bits)
    , names(names)
    , defFlags(defFlags)
{
    auto *start = static_cast<unsigned char *>(base);
    id = int(reinterpret_cast<unsigned char *>(value) - start);
    if (secondPlane)
        id2 = int(reinterpret_cast<unsigned char *>(secondPlane) - start);

    // The low 16 bits of defFlags are the default value; 0x10000 is a separate flag that selects
    // the orange colour for set bits.
    if (*value == 0xFFFF)
        *value = static_cast<unsigned short>(defFlags & 0xFFFF);
    // With the second plane at 0, each bit means turn on or turn off, as the first plane says.
    if (secondPlane && *secondPlane == 0xFFFF)
        *secondPlane = 0;

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    onColour = (defFlags & 0x10000) ? QColor(255, 192, 0) : QColor(78, 166, 222);
}

QString ParBitmaskButton::cellText(int i) const
{
    return i < names.size() ? names[i] : QString::number(i + 1);
}

QSize ParBitmaskButton::sizeHint() const
{
    // Cells are 16 pixels square inside a frame that adds 2 pixels. More than 8 bits take two
    // rows: 8 bits give 130 by 18, 12 bits give 98 by 34.
    const int n = bits.size();
    if (n <= 8)
        return QSize(16 * n + 2, 18);
    return QSize(16 * ((n + 1) / 2) + 2, 34);
}

void ParBitmaskButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const int n = bits.size();
    if (n > 0) {
        // An odd count rounds the columns up: 9 bits give 5 columns and 2 rows, and the spare
        // tenth cell is painted as off.
        const int cols = n <= 8 ? n : (n + 1) / 2;
        const int rows = n <= 8 ? 1 : 2;
        const int cellW = (w - 2) / cols;
        const int cellH = (h - 2) / rows;
        QFont font;
        font.setPointSize(10);
        p.setFont(font);
        const QFontMetrics fm(font);
        const int fh = fm.height();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const int i = r * cols + c;
                // The edges are scaled from the full width instead of adding up cellW, which
                // spreads the remainder. With w = 100 and 6 columns the first cells span 1 to 16,
                // 17 to 32 and 33 to 49.
                const QRect cell(QPoint(c * (w - 2) / cols + 1, r * (h - 2) / rows + 1),
                                 QPoint((c + 1) * (w - 2) / cols, (r + 1) * (h - 2) / rows));
                if (i >= n) {
                    p.fillRect(cell, offFill);
                    continue;
                }
                const bool first = (*value & bits[i]) != 0;
                QColor fill;
                if (!secondPlane) {
                    fill = first ? onColour : offFill;
                } else {
                    // The two bits together name an action, in the colours of the dialog's legend:
                    // first alone is turn on, neither is turn off, both is toggle, second alone is
                    // do not change.
                    const bool second = (*secondPlane & bits[i]) != 0;
                    if (second)
                        fill = first ? QColor(255, 192, 0) : offFill;
                    else
                        fill = first ? QColor(0, 212, 0) : QColor(255, 64, 64);
                }
                p.fillRect(cell, fill);
                const QString text = cellText(i);
                const int tw = fm.horizontalAdvance(text);
                p.setPen(Qt::black);
                // drawText() takes the left end of the baseline, so half the text width is
                // subtracted from the middle of the cell.
                p.drawText(QPoint(cell.left() + cellW / 2 - tw / 2,
                                  cell.bottom() + fh / 2 - cellH / 2 - 3),
                           text);
            }
        }
    }
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(0, 0, w - 1, h - 1, 2, 2, Qt::AbsoluteSize);
}

void ParBitmaskButton::mouseReleaseEvent(QMouseEvent *)
{
    // Declared before the dialog: the editor stays until the dialog has gone.
    const ModelWindow::Opened open;
    const QPointer<ParBitmaskButton> self(this);
    QDialog dialog(this);
    dialogSession = ModelWindow::session();
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowTitle(tr("Select channels"));
    auto *layout = new QVBoxLayout(&dialog);

    auto *title = new TitleLabel(&dialog);
    setupTitle(title, unsigned(id));
    layout->addWidget(title);
    if (secondPlane) {
        layout->addWidget(new QLabel(
            tr("<font color=\"#c00\">Turn OFF</font>, <font color=\"#0c0\">Turn ON</font>, "
               "<font color=\"#c80\">Toggle</font>, Do not change"),
            &dialog));
    }

    auto *grid = new QGridLayout;
    allMask = 0;
    for (int i = 0; i < bits.size(); ++i) {
        const unsigned short b = bits[i];
        QPushButton *button;
        if (secondPlane) {
            auto *stageButton = new MultiStageButton(4, &dialog);
            stageButton->setStage(((*value & b) ? 1 : 0) + ((*secondPlane & b) ? 2 : 0));
            connect(stageButton, &MultiStageButton::stageChanged, this,
                    qOverload<int>(&ParBitmaskButton::itemCheck));
            button = stageButton;
        } else {
            button = new QPushButton(&dialog);
            if (defFlags & 0x10000)
                button->setProperty("orangeBut", 1);
            button->setCheckable(true);
            button->setChecked((*value & b) != 0);
            connect(button, &QAbstractButton::toggled, this,
                    qOverload<bool>(&ParBitmaskButton::itemCheck));
        }
        button->setText(cellText(i));
        button->setObjectName("Sqr");
        grid->addWidget(button, i / 8, i % 8);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("id", int(b));
        allMask |= b;
    }
    layout->addLayout(grid);

    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *close = new QPushButton(tr("Close"), &dialog);
    connect(close, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);

    dialog.exec();
    // The strip shows what the dialog stored; a replaced interface keeps it until here.
    if (self)
        update();
}

bool ParBitmaskButton::stillForTheDialogsBoard()
{
    if (ModelWindow::stillFor(dialogSession, this))
        return true;
    if (auto *dialog = qobject_cast<QDialog *>(sender()->parent()))
        dialog->reject();
    return false;
}

void ParBitmaskButton::itemCheck(bool on)
{
    if (!sender() || !stillForTheDialogsBoard())
        return;
    const unsigned short m = static_cast<unsigned short>(sender()->property("id").toInt());
    *value = on ? (*value | m) : (*value & ~m);
    *value &= allMask;
    memoryChange(id, 2);
}

void ParBitmaskButton::itemCheck(int stage)
{
    if (!sender() || !stillForTheDialogsBoard())
        return;
    const unsigned short m = static_cast<unsigned short>(sender()->property("id").toInt());
    *value = (stage & 1) ? (*value | m) : (*value & ~m);
    *value &= allMask;
    memoryChange(id, 2);
    if (!secondPlane)
        return;
    *secondPlane = (stage & 2) ? (*secondPlane | m) : (*secondPlane & ~m);
    *secondPlane &= allMask;
    memoryChange(id2, 2);
}

void ParBitmaskButton::sync()
{
    update();
}
