#include "textslot.h"

#include "littleendian.h"
#include "textpoolowner.h"

#include <QLineEdit>
#include <QMessageBox>
#include <cstring>

unsigned char *TextSlot::textMem = nullptr;
int TextSlot::capacity = 0;
bool TextSlot::reversed = false;
QList<TextSlot *> TextSlot::texts;
TextPoolOwner *(*TextSlot::owner)() = nullptr;

namespace {

TextPoolOwner *imageOwner()
{
    return TextSlot::owner ? TextSlot::owner() : nullptr;
}

// The overflow box is open: a repack inside it (the line edit that lost its focus to the
// box finishes its editing) tells nothing new.
bool overflowShown = false;
// Counts the pools and slots made: one that changes while a box is open means that the
// interface was built anew meanwhile.
quint64 built = 0;

} // namespace

TextSlot::TextSlot(unsigned short *word)
    : offsetWord(word)
{
    ++built;
    texts.append(this);
}

TextSlot::~TextSlot()
{
    texts.removeAll(this);
}

void TextSlot::init(unsigned char *start, int size)
{
    ++built;
    reversed = false;
    textMem = start;
    capacity = size;
}

void TextSlot::initRev(unsigned char *start, int size)
{
    ++built;
    reversed = true;
    textMem = start;
    capacity = size;
}

// Image words are little-endian and need not be aligned.
unsigned short TextSlot::word() const
{
    return LittleEndian::readU16(offsetWord);
}

void TextSlot::setWord(unsigned short value)
{
    LittleEndian::writeU16(offsetWord, value);
}

QByteArray TextSlot::storedBytes() const
{
    const unsigned short offset = word();
    TextPoolOwner *model = imageOwner();
    unsigned char *image = model ? model->textBase() : nullptr;
    if (offset == 0 || offset == 0xFFFF || !image)
        return QByteArray();
    // An offset that leaves the image, or a text without a NUL before its end, is no
    // text.
    const long wordPos = reinterpret_cast<unsigned char *>(offsetWord) - image;
    const long textPos = reversed ? wordPos - offset : wordPos + offset;
    if (textPos < 0 || textPos >= imageSize)
        return QByteArray();
    const auto *first = image + textPos;
    const void *nul = memchr(first, 0, size_t(imageSize - textPos));
    if (!nul)
        return QByteArray();
    const int n = int(static_cast<const unsigned char *>(nul) - first);
    return QByteArray(reinterpret_cast<const char *>(first), n);
}

void TextSlot::getText(QLineEdit *edit)
{
    editor = edit;
    edit->setText(QString::fromUtf8(storedBytes()));
}

void TextSlot::setText(QLineEdit *edit)
{
    editor = edit;
    // A message box below runs a nested event loop, in which a second repack may run:
    // everything of this one stays in locals.
    unsigned char *cursor = textMem;
    int left = capacity;
    QList<int> changed;
    bool told = false;
    const QList<TextSlot *> order = texts;
    TextPoolOwner *model = imageOwner();
    unsigned char *image = model ? model->textBase() : nullptr;
    // Taken before the pool is overwritten: a text whose line edit still shows what it
    // holds keeps its bytes, also those that are no valid UTF-8 and so show otherwise.
    QList<QByteArray> held;
    for (TextSlot *slot : order)
        held << slot->storedBytes();

    for (int i = 0; i < order.size(); ++i) {
        TextSlot *slot = order[i];
        // A slot destroyed meanwhile is gone from the list.
        if (!texts.contains(slot))
            continue;
        const unsigned short old = slot->word();
        unsigned short now = 0;
        QByteArray bytes;
        if (slot->editor) {
            const QString text = slot->editor->text();
            bytes = text == QString::fromUtf8(held[i]) ? held[i] : text.toUtf8();
        }
        if (!bytes.isEmpty()) {
            const int n = bytes.size();
            if (left > n) {
                memcpy(cursor, bytes.constData(), size_t(n));
                cursor[n] = 0;
                const auto *at = reinterpret_cast<unsigned char *>(slot->offsetWord);
                now = static_cast<unsigned short>(reversed ? at - cursor : cursor - at);
                cursor += n + 1;
                left -= n + 1;
            } else if (!told && !overflowShown) {
                // One box for a repack, however many texts it refuses.
                told = true;
                overflowShown = true;
                // Over the editor, so that an interface replaced meanwhile closes it.
                const quint64 before = built;
                QMessageBox::critical(edit, QObject::tr("No space"),
                                      QObject::tr("Text buffer overflow"), QMessageBox::Ok);
                overflowShown = false;
                // The rest of this repack belongs to an interface that is gone.
                if (built != before)
                    return;
                if (!texts.contains(slot))
                    continue;
            }
        }
        slot->setWord(now);
        if (now != old && image)
            changed.append(int(reinterpret_cast<unsigned char *>(slot->offsetWord) - image));
    }

    // The model in use is asked again: the boxes above ran an event loop.
    if ((model = imageOwner()))
        model->textsPacked(capacity - left, changed);
}
