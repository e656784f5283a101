#include "SpeedButton.h"

#include "Application.h"
#include "Exception.h"
#include "LayoutValues.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

namespace {

QToolButton* Button(QWidget* widget) {
    return static_cast<QToolButton*>(widget);
}

// The picture at place index of a glyph, with the bottom-left colour made transparent.
QPixmap GlyphPicture(const QImage& glyph, int count, int index) {
    const int width = glyph.width() / count;
    QPixmap picture = QPixmap::fromImage(glyph.copy(index * width, 0, width, glyph.height()));
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    picture.setMask(picture.createMaskFromColor(QColor::fromRgb(transparent), Qt::MaskInColor));
    return picture;
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* Owner) : TControl(Owner, new QToolButton) {
    Button(Widget())->setFocusPolicy(Qt::NoFocus);
    Button(Widget())->setAutoRaise(true);
    QObject::connect(Button(Widget()), &QToolButton::clicked,
                     [this] { Application->Dispatch(onClick, this); });
}

void TSpeedButton::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "Glyph")
        glyph = StringValue(property, value);
    else if (property == "NumGlyphs")
        numGlyphs = IntegerValue(property, value);
    else
        TControl::SetProperty(property, value);
    if (numGlyphs < 1 || numGlyphs > 2)
        BadValue("NumGlyphs", std::to_string(numGlyphs));
}

void TSpeedButton::SetEvent(const std::string& event, const TNotifyEvent& handler) {
    if (event != "OnClick")
        return TControl::SetEvent(event, handler);
    onClick = handler;
}

void TSpeedButton::Loaded() {
    if (glyph.empty())
        return;
    const QImage image(":/" + QString::fromStdString(glyph));
    if (image.isNull())
        throw Exception("Glyph '" + glyph + "' of component '" + Name() + "' is not an image.");
    QIcon icon(GlyphPicture(image, numGlyphs, 0));
    if (numGlyphs == 2)
        icon.addPixmap(GlyphPicture(image, numGlyphs, 1), QIcon::Disabled);
    Button(Widget())->setIcon(icon);
    // The picture is drawn within the button's frame, scaled down where the button is smaller.
    const QSize room = Widget()->size() - QSize(2, 2);
    Button(Widget())->setIconSize(QSize(image.width() / numGlyphs, image.height()).boundedTo(room));
}
