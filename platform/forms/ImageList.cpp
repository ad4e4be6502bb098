/*
 * Keeps icons by key and paints the built-in standard ones in code. A hash gives the lookup and a
 * parallel list keeps the insertion order; both change together, so each key stands once in each.
 * Standard pictures come from a table of names and drawing functions, and each request renders the
 * drawing afresh at both sizes into one icon.
 */
#include "platform/forms/ImageList.h"

#include "platform/vb/ErrObject.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace forms {

void RaiseCollectionError(long number)
{
    vb::RaiseRuntime(number);
}

void ImageList::Add(const QString& key, const QIcon& picture)
{
    // Tested before anything is stored, because inserting into the hash would replace the earlier
    // picture while order_ gained a second entry.
    if (pictures_.contains(key))
        RaiseCollectionError(CollectionErr::KeyNotUnique);
    pictures_.insert(key, picture);
    order_ << key;
}

void ImageList::AddStandard(const QStringList& keys)
{
    // Keys are added one by one, so those before a repeated key stay in the list when it raises.
    // An unknown name is still added, with a null icon.
    for (const QString& k : keys)
        Add(k, StandardPicture(k));
}

QIcon ImageList::Picture(const QString& key) const
{
    auto it = pictures_.constFind(key);
    // The raise does not return, so the end iterator is never dereferenced below.
    if (it == pictures_.cend())
        RaiseCollectionError(CollectionErr::ElementNotFound);
    return it.value();
}

void ImageList::Clear()
{
    pictures_.clear();
    order_.clear();
}

namespace {

// Each picture is drawn on a 16 x 16 grid and scaled, so both sizes stay sharp.
using Drawing = std::function<void(QPainter&)>;

void folder(QPainter& p)
{
    const QColor edge(0x9a, 0x6b, 0x12);
    p.setPen(QPen(edge, 0.8));
    p.setBrush(QColor(0xe8, 0xb9, 0x3a));
    QPainterPath back;
    back.moveTo(1, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(15, 5);
    back.lineTo(15, 13.5);
    back.lineTo(1, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xf7, 0xd3, 0x6b));
    // The front panel starts at y 6.5 and leaves the strip of the back from 3.5 to 6.5 in view as
    // the tab.
    p.drawRect(QRectF(1, 6.5, 14, 7));
}

void account(QPainter& p)
{
    p.setPen(QPen(QColor(0x55, 0x5f, 0x6b), 0.8));
    p.setBrush(QColor(0xfb, 0xfb, 0xf5));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(QColor(0x3d, 0x74, 0xc4), 0.9));
    for (double y : {5.0, 7.5, 10.0, 12.5})
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    p.setPen(QPen(QColor(0xc4, 0x3d, 0x3d), 0.9));
    p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 13.5));
}

void function(QPainter& p)
{
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x82), 0.8));
    p.setBrush(QColor(0x8e, 0x6c, 0xd6));
    QPainterPath gem;
    gem.moveTo(8, 1.5);
    gem.lineTo(14.5, 8);
    gem.lineTo(8, 14.5);
    gem.lineTo(1.5, 8);
    gem.closeSubpath();
    p.drawPath(gem);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe6, 0xdc, 0xfa));
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

void user(QPainter& p)
{
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 0.8));
    p.setBrush(QColor(0x5b, 0x8f, 0xd6));
    QPainterPath body;
    body.moveTo(2, 15);
    // The control points at y 9.5 are not reached: the curve peaks at 0.25 * 15 + 0.75 * 9.5 =
    // 10.875, below the head, which ends at y 9.
    body.cubicTo(2, 9.5, 14, 9.5, 14, 15);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(0xf1, 0xc2, 0x9b));
    p.drawEllipse(QPointF(8, 5.5), 3.3, 3.5);
}

// The tick of a granted item, in the lower right corner.
void tick(QPainter& p)
{
    // A wide white stroke goes under the green one: 3.2 against 1.8 leaves a 0.7 rim on each side
    // that separates the tick from the picture.
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(8.5, 11.5);
    path.lineTo(10.8, 14);
    path.lineTo(15, 8.5);
    // The pictures leave their own brush set, and drawPath would fill the open path with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(QColor(0x1f, 0x9d, 0x3a), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPixmap render(const Drawing& d, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2, so a 0.8 pen becomes 1.6 pixels wide.
    p.scale(size / 16.0, size / 16.0);
    d(p);
    // The painter must let go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(img);
}

struct Standard {
    const char* name;
    Drawing draw;
};

// The order of this table is the order StandardPictureNames returns.
const std::vector<Standard>& standards()
{
    static const std::vector<Standard> list = {
        {"Carpeta", folder},
        {"CarpetaOk",
         [](QPainter& p) {
             folder(p);
             tick(p);
         }},
        {"Cuenta", account},
        {"Funcion", function},
        {"FuncionOk",
         [](QPainter& p) {
             function(p);
             tick(p);
         }},
        {"User", user},
        {"UserOk",
         [](QPainter& p) {
             user(p);
             tick(p);
         }},
    };
    return list;
}

}  // namespace

QIcon StandardPicture(const QString& name)
{
    for (const Standard& s : standards()) {
        if (name == QLatin1String(s.name)) {
            QIcon icon;
            icon.addPixmap(render(s.draw, 16));
            icon.addPixmap(render(s.draw, 32));
            return icon;
        }
    }
    return {};
}

QStringList StandardPictureNames()
{
    QStringList out;
    for (const Standard& s : standards())
        out << QString::fromLatin1(s.name);
    return out;
}

}  // namespace forms
