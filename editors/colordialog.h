#pragma once

#include <QColor>
#include <QColorDialog>
#include <QString>

// The standard colour dialog with only the colour field, the luminance bar and the value
// fields, resizable with the field growing.
class ColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit ColorDialog(QWidget *parent);
    ~ColorDialog() override;

    static QColor getColor(const QColor &initial, QWidget *parent, const QString &title,
                           QColorDialog::ColorDialogOptions options);
    static QRgb getRgba(QRgb initial, bool *ok, QWidget *parent);
};
