#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMap>

class ColorPickerButton;
class ColorPickerItem;
class QEventLoop;
class QGridLayout;

// The popup grid of the colour picker: one cell per colour, then the more-colours cell
// that opens the standard colour dialog.
class ColorPickerPopup : public QFrame
{
    Q_OBJECT

public:
    ColorPickerPopup(int width, bool withColorDialog, QWidget *parent = nullptr);
    ~ColorPickerPopup() override;

    void insertColor(const QColor &col, const QString &text, int index);
    void exec();

    ColorPickerItem *find(const QColor &col) const;
    QColor color(int index) const;
    QColor lastSelected() const;

signals:
    void selected(const QColor &);
    void hid();

public slots:
    void getColorFromDialog();
    void updateSelected();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void regenerateGrid();
    QWidget *cell(int row, int column) const;
    void choose(ColorPickerItem *item);

public:
    QColor lastColor;
    QMap<int, QMap<int, QWidget *>> cellAt;
    QList<ColorPickerItem *> cellList;
    QGridLayout *cellGrid = nullptr;
    ColorPickerButton *moreCell = nullptr;
    QEventLoop *waitLoop = nullptr;
    int columnSetting;
};
