// Shows one editor of each kind in a window and saves it as PNG files, so the look of
// the forms can be checked by eye:
//   QT_QPA_PLATFORM=offscreen editor_gallery [output-prefix]
// writes <prefix>.png (the editors), <prefix>-dialog.png (the channel dialog) and
// <prefix>-popup.png (the colour picker's popup).
#include "colorpickerpopup.h"
#include "devicecfg.h"
#include "maindialog.h"
#include "multistagebutton.h"
#include "par.h"
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparvalarr.h"
#include "parbackground.h"
#include "parbgr.h"
#include "parbitmask.h"
#include "parbitmaskbutton.h"
#include "parcol.h"
#include "parcolor2.h"
#include "parinverter.h"
#include "parslider2.h"
#include "partext.h"
#include "parslider2s.h"
#include "paru16.h"
#include "paru16a16.h"
#include "qtcolorpicker.h"
#include "recordingmodel.h"
#include "textslot.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

namespace {

// Editors receive addresses inside this buffer, and an offset from image names a parameter's place
// in bytes. The 8-byte alignment lets even offsets be read as 16-bit words and lets offsets such
// as 24 and 32 be cast to the View types.
alignas(8) unsigned char image[8192];

// The offset counts bytes, not words: word(10) covers bytes 10 and 11. Keep it even, so that the
// 16-bit access stays aligned.
unsigned short *word(int offset)
{
    return reinterpret_cast<unsigned short *>(image + offset);
}

// The text goes into rich text as it is, so characters such as < or & in a caption would be read
// as markup.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel("<i>" + text + "</i>", parent);
    label->setStyleSheet("color: rgb(120, 120, 120);");
    return label;
}

// Builds n single-bit masks, lowest bit first: n = 6 gives 1, 2, 4, 8, 16, 32. Above 16 the cast
// would cut the mask down to 0.
QList<unsigned short> channels(int n)
{
    QList<unsigned short> bits;
    for (int i = 0; i < n; ++i)
        bits << static_cast<unsigned short>(1u << i);
    return bits;
}

// Answers the background editor's hint as a dynamic device would.
class GalleryModel : public RecordingModel
{
public:
    GalleryModel()
        : RecordingModel("gallery")
    {
    }
    // A key other than BgrModes gets an invalid QVariant, meaning no answer. The 7 matches the
    // value passed straight to ParBackground in main.
    QVariant parHelper(const QString &key, unsigned int) override
    {
        return key == "BgrModes" ? QVariant(7u) : QVariant();
    }
    unsigned char *textBase() override { return image; }
};

} // namespace

int main(int argc, char **argv)
{
    // The style is chosen before the application object exists, so that widgets start out with it
    // and the pictures don't depend on the platform's own style.
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "editor-gallery";

    // Declared before the window, so it is destroyed after it: DeviceCfg::current still points at
    // a live model while the editors are torn down.
    GalleryModel model;
    DeviceCfg::current = &model;
    // Must come before the sample values below are stored. Offsets that get no value, such as 0,
    // 24 and 32, stay at 0xFF and show how an editor treats erased memory.
    std::memset(image, 0xFF, sizeof image);

    QWidget window;
    // If the resource can't be opened the window is drawn without the sheet, and the exit code
    // does not reflect it.
    QFile sheet(":/res/style.css");
    if (sheet.open(QIODevice::ReadOnly))
        window.setStyleSheet(MainDialog::spToPx(QString::fromUtf8(sheet.readAll())));
    auto *outer = new QHBoxLayout(&window);
    auto *contents = new QWidget(&window);
    contents->setObjectName("tabContents");
    outer->addWidget(contents);
    auto *layout = new QVBoxLayout(contents);

    // Lives until main returns, so it spans the construction of the editors as well as the dialog
    // and the popup.
    ParUpdatesBlocker blocker;
    TextSlot::init(image + 834, 7196);

    layout->addWidget(caption("ParSlider2, 16-bit, erased (default 1000)", contents));
    layout->addWidget(new ParSlider2(contents, word(0), image, 10, 10000, 1000, 0));
    layout->addWidget(caption("ParSlider2, 8-bit, non-volatile", contents));
    // Sample values are stored before the editor is built, because the constructor takes its first
    // state from memory.
    image[2] = 42;
    layout->addWidget(new ParSlider2(contents, image + 2, image, 0, 100, 5, 0x8000));
    layout->addWidget(caption("ParSlider2s, -1800..1800", contents));
    *word(4) = 0xF8F8;
    // Read as a signed 16-bit number, 0xF8F8 is 63736 - 65536 = -1800, so the slider stands at its
    // lower bound.
    layout->addWidget(new ParSlider2s(contents, reinterpret_cast<short *>(word(4)), image,
                                      -1800, 1800, 0, 0));

    layout->addWidget(caption("ParBitmask, 16 channels in rows of eight", contents));
    *word(6) = 0x0131;
    // 0x0131 has bits 0, 4, 5 and 8 set, so buttons 1, 5, 6 and 9 are checked. Button 9 opens the
    // second row.
    layout->addWidget(new ParBitmask(contents, word(6), image, channels(16), 0, {}, -1));
    layout->addWidget(caption("ParBitmask, named list", contents));
    // 5 = 1 + 4, which checks Coin and Token and leaves Bill unchecked.
    image[8] = 0x05;
    layout->addWidget(new ParBitmask(contents, image + 8, image,
                                     QList<unsigned char>{1, 2, 4}, 0,
                                     {"Coin", "Bill", "Token"}, -1));

    layout->addWidget(caption("ParBitmaskButton, one plane, 16 bits / two planes, 6 bits",
                              contents));
    auto *strips = new QHBoxLayout;
    *word(10) = 0x0F0F;
    strips->addWidget(new ParBitmaskButton(contents, word(10), image, channels(16), 0, {},
                                           nullptr));
    *word(12) = 0x0003;
    *word(14) = 0x0006;
    // With planes 0x0003 and 0x0006, channel 1 is set in the first plane, channel 2 in both,
    // channel 3 in the second and the rest in neither, so all four combinations are visible. The
    // pointer is kept to open this strip's dialog later.
    auto *twoPlanes = new ParBitmaskButton(contents, word(12), image, channels(6), 0, {},
                                           word(14));
    strips->addWidget(twoPlanes);
    *word(16) = 0x0005;
    strips->addWidget(new ParBitmaskButton(contents, word(16), image, channels(9), 0x10000,
                                           {}, nullptr));
    strips->addStretch();
    layout->addLayout(strips);

    layout->addWidget(caption("ParInverter, on at 60%", contents));
    // The top bit carries the on state and the low seven bits the 60, giving 0xBC.
    image[18] = 0x80 | 60;
    layout->addWidget(new ParInverter(contents, image + 18, image));

    layout->addWidget(caption("ParColor2, two codes", contents));
    *word(20) = 0x00F8;
    *word(22) = 0x1F00;
    auto *colours = new ParColor2(contents, word(20), word(22), image, 0, 0);
    layout->addWidget(colours);

    layout->addWidget(caption("ParBackground, erased, waves", contents));
    layout->addWidget(new ParBackground(contents, reinterpret_cast<ViewBgr *>(image + 24),
                                        image, 7, ParBackground::Waves, qRgb(0, 255, 0),
                                        qRgb(255, 255, 255)));

    // Parameter editors of the dynamic device, in a second column.
    auto *params = new QWidget(&window);
    params->setObjectName("tab2Content");
    outer->addWidget(params);
    auto *right = new QVBoxLayout(params);

    CfgParN<unsigned short, 0x2000000> number;
    number.init(0x42101001, 250, 0, 1000);
    right->addWidget(caption("ParU16", params));
    right->addWidget(new ParU16(params, &number));

    CfgParM<unsigned short, 0xA000000> colour;
    colour.init(0x4A101003, 0xE007);
    right->addWidget(caption("ParCol", params));
    right->addWidget(new ParCol(params, &colour));

    CfgParArr<unsigned short, 3, 0x9000000> background;
    background.init(0x49101004);
    background[0] = 2;
    background[1] = 0x1F00;
    background[2] = 0xE0FF;
    right->addWidget(caption("ParBgr, waves", params));
    right->addWidget(new ParBgr(params, &background));

    CfgParValArr<unsigned short, 16, 0x8000000> array;
    array.init(0x48101002, 0, 0, 100);
    // Gives a ramp from 0 to 15 * 6 = 90, inside the limit of 100 passed to init.
    for (int i = 0; i < 16; ++i)
        array[i] = static_cast<unsigned short>(i * 6);
    right->addWidget(caption("ParU16A16", params));
    right->addWidget(new ParU16A16(params, &array));
    right->addStretch();

    layout->addWidget(caption("ParText, erased line", contents));
    layout->addWidget(new ParText(contents, reinterpret_cast<ViewText *>(image + 32), image,
                                  "Welcome", qRgb(255, 255, 0), 80, 1, ParText::Center));
    layout->addWidget(caption("ParText, text only, in a titleless row", contents));
    auto *names = new QWidget(contents);
    // Set before the ParText children are created, so that a child looking at its parent during
    // construction finds the property.
    names->setProperty("hideTitle", 1);
    auto *row = new QHBoxLayout(names);
    row->addWidget(new ParText(names, word(40), image, "Program 1"));
    row->addWidget(new ParText(names, word(42), image, "Program 2"));
    row->addStretch();
    layout->addWidget(names);

    layout->addStretch();
    window.resize(1120, window.sizeHint().height());
    window.show();
    // Lets the pending show, layout and paint events run before the window is grabbed.
    app.processEvents();
    bool ok = window.grab().save(prefix + ".png");

    // The channel dialog of the two-plane strip.
    QTimer::singleShot(50, [&] {
        // Runs inside the dialog's own event loop, while the sendEvent call below is still
        // waiting. Without a modal dialog nothing is saved here and ok keeps its value.
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // The save stands on the left of &&, so the picture is written even when an earlier
            // one failed.
            ok = dialog->grab().save(prefix + "-dialog.png") && ok;
            dialog->close();
        }
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Delivered directly to the strip, which opens its dialog on the release. The call returns
    // once the timer above has closed that dialog, so the timer has to be started first.
    QApplication::sendEvent(twoPlanes, &release);

    // The popup of the first colour picker.
    QtColorPicker *picker = colours->findChild<QtColorPicker *>("col0");
    picker->click();
    // Gives the popup a chance to lay itself out and paint before it is grabbed.
    app.processEvents();
    ok = picker->popup()->grab().save(prefix + "-popup.png") && ok;
    picker->popup()->hide();

    // A non-zero exit code tells the caller that at least one save failed.
    return ok ? 0 : 1;
}
