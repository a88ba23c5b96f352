// Converts the input as the style sheet is read (UTF-8 up to the first NUL) from "sp"
// to pixel lengths at several scale factors. What the conversion promises: no "sp"
// length is left, what is left of the sheet is unchanged, and a converted sheet
// converts to itself.
#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "maindialog.h"
#include "scale.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString sheet = QString::fromUtf8(bytes);
    static const QRegularExpression spLength("[0-9]+sp");
    static const QRegularExpression pxLength("[0-9]+px");
    const double factor = scaleFactor;
    for (double f : {1.0, 2.75}) {
        scaleFactor = f;
        const QString px = MainDialog::spToPx(sheet);
        FUZZ_CHECK(!px.contains(spLength));
        FUZZ_CHECK(MainDialog::spToPx(px) == px);
        // With every length marked alike, both sheets read alike.
        const QString mark(QChar(0x01));
        QString before = sheet;
        before.replace(spLength, mark).replace(pxLength, mark);
        QString after = px;
        after.replace(pxLength, mark);
        FUZZ_CHECK(before == after);
    }
    scaleFactor = factor;
    return 0;
}
