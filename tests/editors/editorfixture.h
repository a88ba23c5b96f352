#pragma once

#include "devicecfg.h"
#include "par.h"
#include "recordingmodel.h"

#include <QtGlobal>
#include <cstring>

// A recording current model and a small image of erased bytes for editor tests.
struct EditorFixture
{
    void setUp()
    {
        RecordingModel::clearRegistry();
        model = new RecordingModel("m");
        DeviceCfg::current = model;
        Par::disableUpdates = 0;
        std::memset(image, 0xFF, sizeof image);
    }

    void tearDown()
    {
        delete model;
        model = nullptr;
        RecordingModel::clearRegistry();
        Par::disableUpdates = 0;
    }

    unsigned short *word(int offset)
    {
        return reinterpret_cast<unsigned short *>(image + offset);
    }

    // Bytes outside [from, from + size) still erased: no editor wrote past its value.
    bool untouchedOutside(int from, int size) const
    {
        for (int i = 0; i < int(sizeof image); ++i) {
            if ((i < from || i >= from + size) && image[i] != 0xFF)
                return false;
        }
        return true;
    }

    using Changes = QList<QPair<int, int>>;

    RecordingModel *model = nullptr;
    alignas(8) unsigned char image[256];
};
