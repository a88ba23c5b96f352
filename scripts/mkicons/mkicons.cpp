// Draws the button and info icons of res/. Run once when an icon changes:
//   cmake --build build --target mkicons && build/scripts/mkicons/mkicons res
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Width and height of each icon in pixels; apart from the gear's, the coordinates below are
// literal numbers chosen for 64.
constexpr int side = 64;
const QColor ink(40, 70, 100);
const QColor blue(78, 166, 222);
const QColor light(235, 242, 248);

QImage canvas()
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so the clearing is needed for a
    // transparent background.
    image.fill(Qt::transparent);
    return image;
}

void arrow(QPainter &p, QPointF from, QPointF to, qreal head)
{
    p.drawLine(from, to);
    // Runs from the tip back to the tail, because setLength() and setAngle() keep a line's first
    // point: both wings then start at the tip. For the arrow from (44, 26) to (44, 4) with head 9
    // they end near (48.5, 11.8) and (39.5, 11.8).
    const QLineF shaft(to, from);
    for (qreal turn : {30.0, -30.0}) {
        QLineF wing(shaft);
        wing.setLength(head);
        wing.setAngle(shaft.angle() + turn);
        p.drawLine(wing);
    }
}

QImage openIcon()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath back;
    back.moveTo(6, 54);
    back.lineTo(6, 14);
    back.lineTo(22, 14);
    back.lineTo(27, 20);
    back.lineTo(50, 20);
    back.lineTo(50, 30);
    p.setBrush(light);
    // The path is left open: filling closes it, but no outline is drawn along the missing edge,
    // which the front panel painted next covers.
    p.drawPath(back);
    QPolygonF front({{6, 54}, {16, 30}, {58, 30}, {48, 54}});
    p.setBrush(blue);
    p.drawPolygon(front);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    arrow(p, {44, 26}, {44, 4}, 9);
    return image;
}

QImage saveIcon()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF body({{8, 6}, {48, 6}, {58, 16}, {58, 58}, {8, 58}});
    p.setBrush(blue);
    p.drawPolygon(body);
    p.setBrush(light);
    p.drawRect(QRectF(18, 6, 26, 16));
    p.setBrush(ink);
    p.drawRect(QRectF(34, 10, 5, 8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(16, 32, 34, 22), 2, 2);
    p.setPen(QPen(blue, 2));
    for (int y : {39, 45})
        p.drawLine(QPointF(21, y), QPointF(45, y));
    return image;
}

QImage settingIcon()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre, so the gear's points can be computed around (0, 0).
    p.translate(side / 2.0, side / 2.0);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = i * M_PI * 2 / (teeth * 4);
        // Four points make one tooth, two on the outer radius and two on the inner: i = 0 and 1
        // use 28, i = 2 and 3 use 21. With half the pen width the gear reaches 29.5, inside the 32
        // available.
        const qreal r = (i % 4 < 2) ? 28 : 21;
        const QPointF point(r * qCos(angle), r * qSin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 9, 9);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    // Subtracting the hole leaves the centre transparent instead of painting over it.
    p.drawPath(gear.subtracted(hole));
    return image;
}

QImage storeIcon()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A memory chip with its pins, and an arrow into it.
    for (int x = 14; x <= 50; x += 9) {
        p.drawLine(QPointF(x, 30), QPointF(x, 24));
        p.drawLine(QPointF(x, 58), QPointF(x, 62));
    }
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(8, 30, 48, 28), 3, 3);
    p.setBrush(light);
    p.drawEllipse(QPointF(15, 37), 2.5, 2.5);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    arrow(p, {32, 2}, {32, 22}, 9);
    return image;
}

QImage infoIcon()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 3));
    p.setBrush(blue);
    p.drawEllipse(QPointF(32, 32), 28, 28);
    // Without this the dot and the bar would get the ink outline of the disc.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 17), 5, 5);
    p.drawRoundedRect(QRectF(27, 26, 10, 26), 3, 3);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    // The first icon that cannot be saved stops the chain, so later ones are not written and the
    // exit code is 1. The target directory must exist, as nothing here creates it.
    const bool ok = openIcon().save(out.filePath("open.png"))
                    && saveIcon().save(out.filePath("save.png"))
                    && settingIcon().save(out.filePath("setting.png"))
                    && storeIcon().save(out.filePath("store.png"))
                    && infoIcon().save(out.filePath("info.png"));
    return ok ? 0 : 1;
}
