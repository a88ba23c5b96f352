#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QFileSystemModel;
class Ui_FileDialog;

// A plain file picker over one folder and one name pattern, for touch screens where the
// standard dialog is too fiddly.
class FileDialog : public QDialog
{
    Q_OBJECT

public:
    FileDialog(QWidget *parent, const QString &title, const QString &folder,
               const QString &filter);
    ~FileDialog() override;

    // The chosen path, or an empty string.
    static QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter);

public slots:
    void itemClick(QModelIndex index);
    void itemDoubleClick(QModelIndex index);

private:
    Ui_FileDialog *form;
    QFileSystemModel *files;
};
