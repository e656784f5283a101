/*
 * Backs the button with a flat QToolButton that sends its clicks through Application's Dispatch to
 * onClick. Loaded cuts the glyph into pictures, so the glyph name, the picture count and the
 * button's size must be set before it runs.
 */
#include "Platform/SpeedButton.h"

#include "Native.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

namespace {

// The picture at place index of a glyph, with the bottom-left colour made transparent.
QPixmap GlyphPicture(const QImage& glyph, int count, int index) {
    // Each picture gets an equal share: a glyph 32 pixels wide with 2 pictures gives 16 each, and
    // index 1 starts at x = 16.
    const int width = glyph.width() / count;
    QPixmap picture = QPixmap::fromImage(glyph.copy(index * width, 0, width, glyph.height()));
    // Read from the whole glyph, so the second picture is masked by the first one's corner colour,
    // not by its own.
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    picture.setMask(picture.createMaskFromColor(QColor::fromRgb(transparent), Qt::MaskInColor));
    return picture;
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* Owner)
    : TControl(Owner, new TNativeControl(new QToolButton)) {
    auto* button = QtWidgetAs<QToolButton>(*this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked,
                     [this] { Application->Dispatch(onClick, this); });
}

void TSpeedButton::Loaded() {
    if (glyph.empty())
        return;
    auto* button = QtWidgetAs<QToolButton>(*this);
    const QImage image(":/" + QString::fromStdString(glyph));
    if (image.isNull())
        throw Exception("Glyph '" + glyph + "' of component '" + Name() + "' is not an image.");
    QIcon icon(GlyphPicture(image, numGlyphs, 0));
    // With a single picture, Qt makes the disabled look from the normal one.
    if (numGlyphs == 2)
        icon.addPixmap(GlyphPicture(image, numGlyphs, 1), QIcon::Disabled);
    button->setIcon(icon);
    // The picture is drawn within the button's frame, scaled down where the button is smaller.
    const QSize room = button->size() - QSize(2, 2);
    // Two pictures in a 32 by 16 glyph are 16 by 16 each: they keep that size in a 25 by 25 button
    // but shrink to 12 by 12 in a 14 by 14 one.
    button->setIconSize(QSize(image.width() / numGlyphs, image.height()).boundedTo(room));
}
