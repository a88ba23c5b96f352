#include "filedialog.h"
#include "ui_filedialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

FileDialog::FileDialog(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter)
    : QDialog(parent)
    , form(new Ui_FileDialog)
    , files(new QFileSystemModel(this))
{
    form->setupUi(this);
    setWindowTitle(title);
    form->title->setText(title);
    connect(form->confirmButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(form->cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);

    files->setRootPath(folder);
    files->setFilter(QDir::Files);
    files->setNameFilters(QStringList{filter});
    files->setNameFilterDisables(false);
    form->listView->setModel(files);
    form->listView->setRootIndex(files->index(folder));
    connect(form->listView, &QAbstractItemView::clicked, this, &FileDialog::itemClick);
    connect(form->listView, &QAbstractItemView::doubleClicked, this,
            &FileDialog::itemDoubleClick);
}

FileDialog::~FileDialog()
{
    delete form;
}

void FileDialog::itemClick(QModelIndex index)
{
    form->lineEdit->setText(index.data().toString());
}

void FileDialog::itemDoubleClick(QModelIndex index)
{
    // The name must be in the line edit before accept() ends exec(), as the caller reads it from
    // there.
    itemClick(index);
    accept();
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &title,
                                    const QString &folder, const QString &filter)
{
    FileDialog dialog(parent, title, folder, filter);
    dialog.form->confirmButton->setText(tr("Open"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return folder + "/" + dialog.form->lineEdit->text();
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &title,
                                    const QString &folder, const QString &filter)
{
    // With the filter "*.bin" this is ".bin": "a" is saved as "a.bin", while "a.bin" stays as it
    // is.
    const QString ext = QString(filter).remove('*');
    FileDialog dialog(parent, title, folder, filter);
    dialog.form->confirmButton->setText(tr("Save"));
    // Answering No shows the same dialog again, with the typed name still in it.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.form->lineEdit->text().isEmpty())
            return QString();
        QString name = dialog.form->lineEdit->text();
        if (!name.endsWith(ext))
            name += ext;
        const QString path = folder + "/" + name;
        if (!QFileInfo::exists(path))
            return path;
        const auto answer = QMessageBox::question(
            parent, tr("File exist"), tr("File exist! Do you want to overwrite it?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return path;
    }
}
