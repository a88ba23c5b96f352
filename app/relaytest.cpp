#include "relaytest.h"
#include "ui_relaytest.h"

#include "devicecfg.h"

#include <QTimer>

namespace {

// Six relays, each on for one tick and followed by a tick with all off.
const int lastStep = 11;
const int tickMs = 500;

} // namespace

RelayTest::RelayTest(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_RelayTest)
    , cycles(0)
    , step(0)
{
    form->setupUi(this);
    connect(form->closeButton, SIGNAL(clicked(bool)), this, SLOT(finishTest()));
    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeout()));
    // Escape or the window's close button stop the sequence too, only without the
    // final all-off write; however the test ends, the board gets the user's relay
    // setting back.
    connect(this, SIGNAL(finished(int)), timer, SLOT(stop()));
    connect(this, &QDialog::finished, this, [] {
        if (DeviceCfg::current)
            DeviceCfg::current->relayTestDone();
    });
    timer->start(tickMs);
}

RelayTest::~RelayTest()
{
    delete form;
}

void RelayTest::timeout()
{
    const int old = step;
    step = old + 1;
    if (old >= lastStep) {
        step = 0;
        ++cycles;
        form->label->setText(tr("Cycle: %1").arg(cycles));
    }
    const quint16 mask = (step & 1) ? quint16(1u << (step / 2)) : quint16(0);
    if (DeviceCfg::current)
        DeviceCfg::current->relayTest(mask);
}

void RelayTest::finishTest()
{
    if (DeviceCfg::current)
        DeviceCfg::current->relayTest(0);
    accept();
}
