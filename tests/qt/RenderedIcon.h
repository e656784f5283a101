#pragma once

#include <QIcon>
#include <QImage>
#include <QTest>

#include <algorithm>

// Checks that icon is the program's own, as its SVG file was rendered at build time into
// folder (SIZE.png): at each size of sizes, pixel for pixel, and at no other size.
inline void CompareWithRenderedIcon(const QIcon& icon, const QString& folder,
                                    const QList<int>& sizes) {
    QList<QSize> held = icon.availableSizes();
    std::sort(held.begin(), held.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QList<QSize> expected;
    for (const int size : sizes)
        expected << QSize(size, size);
    QCOMPARE(held, expected);
    for (const int size : sizes) {
        const QImage rendered(folder + "/" + QString::number(size) + ".png");
        QVERIFY2(!rendered.isNull(), qPrintable(folder + ": no icon of " + QString::number(size)));
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}
