#pragma once

#include "devicecfg.h"
#include "par.h"
#include "partext.h"
#include "recordingmodel.h"
#include "textslot.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

#include <cstring>

// Base of the tests of texts in a first-generation image: the image is the test's and the
// current model's, so that texts resolve against it, and its forward pool is the text
// pool's.
class PoolImageTest : public QObject
{
protected:
    // A model whose configuration image is the test's.
    class ImageModel : public RecordingModel
    {
    public:
        explicit ImageModel(unsigned char *image)
            : RecordingModel("image")
            , image(image)
        {
        }
        unsigned char *textBase() override { return image; }
        unsigned char *image;
    };

    static constexpr int poolStart = 834;
    static constexpr int poolCapacity = 7196;

    // For init(): an erased image.
    void setUpImage()
    {
        std::memset(image, 0xFF, sizeof image);
        RecordingModel::clearRegistry();
        model = new ImageModel(image);
        DeviceCfg::current = model;
        Par::disableUpdates = 0;
        TextSlot::init(image + poolStart, poolCapacity);
    }

    void tearDownImage()
    {
        delete model;
        model = nullptr;
        RecordingModel::clearRegistry();
        Par::disableUpdates = 0;
    }

    ViewText *line(int offset) { return reinterpret_cast<ViewText *>(image + offset); }

    // Puts text at pool position at and points the word at offset to it.
    void storeText(int offset, int at, const QByteArray &text)
    {
        std::memcpy(image + poolStart + at, text.constData(), size_t(text.size()) + 1);
        const int distance = poolStart + at - offset;
        image[offset] = quint8(distance);
        image[offset + 1] = quint8(distance >> 8);
    }

    ImageModel *model = nullptr;
    alignas(8) unsigned char image[8192];
};
