#include "parstr.h"

#include "editorinput.h"
#include "ui_parstr.h"

namespace {

// The dynamic device's Wi-Fi password and server write key (area kind 5, items 2, 3).
bool isSecret(unsigned uid)
{
    const unsigned item = uid & 0x7FF;
    return ((uid >> 20) & 0xF) == 5 && (item == 2 || item == 3);
}

} // namespace

ParStr::ParStr(QWidget *parent, CfgParStr *par)
    : Par(parent)
    , ui(new Ui_ParStr)
    , par(par)
{
    ui->setupUi(this);
    const unsigned uid = unsigned(par->uid);
    if (isSecret(uid))
        ui->lineEdit->setEchoMode(QLineEdit::Password);
    EditorInput::holdString(ui->lineEdit);
    ui->lineEdit->setText(QString::fromUtf8(par->str.constData()));
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &ParStr::textChanged);

    setupParTitle(ui->label, uid);
}

ParStr::~ParStr()
{
    delete ui;
}

void ParStr::sync()
{
    ui->lineEdit->setText(QString::fromUtf8(par->str.constData()));
}

void ParStr::textChanged()
{
    // Return and the loss of focus both end an edit; only the first one stores.
    if (!ui->lineEdit->isModified())
        return;
    par->str.len = 0;
    par->str.add(ui->lineEdit->text().toUtf8().constData());
    ui->lineEdit->setModified(false);
    memoryChange(int(par->uid), 0);
}
