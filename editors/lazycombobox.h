#pragma once

#include <QComboBox>

// A combo box that makes its popup when it is first wanted (opened, or its view asked
// for), not when it is first styled: QComboBox builds it on its first style or font change,
// and a window of many editors, styled by its sheet, would make hundreds of popups nobody
// opens. The popup made later takes the box's style, font and palette as they are then.
class LazyComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LazyComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the combo box has made its popup.
    static bool hasPopup(const QComboBox *combo);

protected:
    void changeEvent(QEvent *event) override;

private:
    // QComboBox is told of the style and font changes kept from it, before its cached
    // sizes are read.
    void catchUp() const;

    mutable bool measured = false;
    mutable bool styleKept = false;
    mutable bool fontKept = false;
};
