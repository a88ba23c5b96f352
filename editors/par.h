#pragma once

#include <QAbstractSlider>
#include <QSpinBox>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLabel;

// Base of every editor widget: shows one value, stores each edit into the memory that
// holds it and reports the edit to the current model.
class Par : public QWidget
{
    Q_OBJECT

public:
    explicit Par(QWidget *parent);

    // Reloads every widget from the edited memory, storing and reporting nothing: what a
    // widget cannot show (a number out of its range, bits no button offers, a mode it
    // does not offer) stays in memory as it is until the user changes that widget.
    virtual void sync() = 0;

    // Reports an edited value (its id and, for a value in a fixed image, its size) to
    // the current model, unless reporting is suppressed.
    static void memoryChange(int id, int size);

    // Nesting counter; reports are dropped while it is non-zero.
    static int disableUpdates;

    // Conventions the editors share.

    // True when the container an image editor is built in asks for no titles.
    static bool titleHidden(const QWidget *container);
    // Gives a title label the model's label text and help link, or hides it.
    static void setupTitle(QLabel *label, unsigned int id, bool hidden = false);
    // True when every byte of a value is erased (0xFF).
    static bool isErased(const unsigned char *value, int size);

protected:
    // The title of a dynamic parameter's editor; the editor of an hset item stays hidden.
    void setupParTitle(QLabel *label, unsigned long uid);
    // Minus and plus, when there are, step the spin box; the slider and the spin box report
    // to the editor's setValue(int).
    template<typename Editor>
    void connectNumber(QAbstractButton *minus, QAbstractButton *plus, QAbstractSlider *slider,
                       QSpinBox *spin, void (Editor::*setValue)(int))
    {
        connectSteps(minus, plus, spin);
        auto *editor = static_cast<Editor *>(this);
        connect(slider, &QAbstractSlider::valueChanged, editor, setValue);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), editor, setValue);
    }
    // The minus and plus part of connectNumber.
    void connectSteps(QAbstractButton *minus, QAbstractButton *plus, QSpinBox *spin);
    // Fills a text line's position chooser with the lines of a display 320 pixels high,
    // each height pixels apart and named by itemText ("%1" the line's number), and
    // selects the one at ypos (the first when none is). The items are made again only
    // when their number changes: the choosers are resynchronised after every read.
    static void showLineChoice(QComboBox *chooser, int height, int ypos,
                               const QString &itemText);
    // Sets up a number editor's form on the editor, minus and plus named "Sqr". A titleless
    // container shows neither those buttons nor the slider: there the cell form, the same
    // widgets without the buttons, is set up instead, the form's button pointers stay null
    // and alsoTake(form, cell) copies what the form has beyond the common widgets.
    template<typename Cell, typename Form, typename Also>
    void setupNumberForm(Form *form, QWidget *container, Also alsoTake)
    {
        if (!titleHidden(container)) {
            form->setupUi(this);
            form->butMinus->setObjectName("Sqr");
            form->butPlus->setObjectName("Sqr");
            return;
        }
        Cell cell;
        cell.setupUi(this);
        form->verticalLayout = cell.verticalLayout;
        form->label = cell.label;
        form->horizontalLayout = cell.horizontalLayout;
        form->slider = cell.slider;
        form->spin = cell.spin;
        form->butMinus = nullptr;
        form->butPlus = nullptr;
        alsoTake(form, cell);
    }
    template<typename Cell, typename Form>
    void setupNumberForm(Form *form, QWidget *container)
    {
        setupNumberForm<Cell>(form, container, [](Form *, const Cell &) {});
    }
    // The title of a number editor; in a titleless container only its spin box stays.
    template<typename Form>
    void setupNumberTitle(Form *form, QWidget *container, unsigned int id)
    {
        const bool hidden = titleHidden(container);
        setupTitle(form->label, id, hidden);
        if (hidden)
            form->slider->hide();
    }
};

// Raises Par::disableUpdates for the lifetime of a scope.
class ParUpdatesBlocker
{
public:
    ParUpdatesBlocker() { ++Par::disableUpdates; }
    ~ParUpdatesBlocker() { --Par::disableUpdates; }
    ParUpdatesBlocker(const ParUpdatesBlocker &) = delete;
    ParUpdatesBlocker &operator=(const ParUpdatesBlocker &) = delete;
};
