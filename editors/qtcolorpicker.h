#pragma once

#include <QColor>
#include <QPushButton>

class ColorPickerPopup;

// A checkable button showing the current colour as a swatch; pressed, it opens a popup
// grid of colour cells with a more-colours cell at the end. It knows QColor only.
class QtColorPicker : public QPushButton
{
    Q_OBJECT

public:
    explicit QtColorPicker(QWidget *parent = nullptr, int columns = -1,
                           bool withDialog = true);

    void insertColor(const QColor &color, const QString &text = QString(), int index = -1);
    QColor currentColor() const;
    QColor color(int index) const;
    void setColorDialogEnabled(bool enabled);
    bool colorDialogEnabled() const;
    void setStandardColors();

    static QColor getColor(const QPoint &pos, bool allowCustomColors = true);

    // The popup, made when it is first needed.
    ColorPickerPopup *popup();

signals:
    void colorChanged(const QColor &);

public slots:
    void setCurrentColor(const QColor &col);

private slots:
    void buttonPressed(bool toggled);
    void popupClosed();

protected:
    void paintEvent(QPaintEvent *e) override;

public:
    ColorPickerPopup *popupWidget = nullptr;
    QColor curColor = Qt::black;
    bool dialogEnabled;
    bool swatchDirty = true;
    bool colorInserted = false;

private:
    // What the popup's cells will be until it exists: an interface holds hundreds of
    // pickers, and building seventeen cells for each was most of its build.
    struct PendingCell
    {
        QColor color;
        QString name;
        bool selected;
    };
    int pendingIndex(const QColor &color) const;
    void insertPending(const QColor &color, const QString &text, int index);

    const int popupColumns;
    const bool popupDialog;
    QList<PendingCell> pendingCells;
    QColor pendingLast;   // the popup's last colour
};
