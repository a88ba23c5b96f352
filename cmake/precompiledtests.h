// What the tests include besides the program's own headers, parsed once per build.
#pragma once

#include "precompiled.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
