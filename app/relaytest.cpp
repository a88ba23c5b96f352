#include "relaytest.h"
#include "ui_relaytest.h"

#include "devicecfg.h"
#include "modelwindow.h"

#include <QTimer>

namespace {

// Six relays, each on for one tick and followed by a tick with all off.
const int lastStep = 11;
const int tickMs = 500;

} // namespace

RelayTest::RelayTest(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_RelayTest)
    , ticks(new QTimer(this))
    , session(ModelWindow::session())
    , cycles(0)
    , step(0)
{
    form->setupUi(this);
    connect(form->closeButton, &QAbstractButton::clicked, this, &RelayTest::finishTest);
    connect(ticks, &QTimer::timeout, this, &RelayTest::timeout);
    // Escape or the window's close button stop the sequence too, only without the
    // final all-off write; however the test ends, the board gets the user's relay
    // setting back (a board that has left, once it is read again).
    connect(this, &QDialog::finished, ticks, &QTimer::stop);
    connect(this, &QDialog::finished, this, [this] {
        ModelWindow::Acting restore(session, ModelWindow::Use::Command);
        if (DeviceCfg::current)
            DeviceCfg::current->relayTestDone();
    });
    ticks->start(tickMs);
}

RelayTest::~RelayTest()
{
    delete form;
}

void RelayTest::timeout()
{
    // No mask goes to another board, nor to this one once it is back: it is read anew.
    if (session != ModelWindow::session()) {
        ticks->stop();
        form->label->setText(tr("The device left, so the test has stopped."));
        return;
    }
    const int old = step;
    step = old + 1;
    if (old >= lastStep) {
        step = 0;
        ++cycles;
        form->label->setText(tr("Cycle: %1").arg(cycles));
    }
    const quint16 mask = (step & 1) ? quint16(1u << (step / 2)) : quint16(0);
    ModelWindow::Acting tick(session, ModelWindow::Use::Command);
    if (DeviceCfg::current)
        DeviceCfg::current->relayTest(mask);
}

void RelayTest::finishTest()
{
    {
        ModelWindow::Acting off(session, ModelWindow::Use::Command);
        if (DeviceCfg::current)
            DeviceCfg::current->relayTest(0);
    }
    accept();
}
