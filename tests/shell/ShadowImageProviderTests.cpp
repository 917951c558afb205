/*
 * Checks the provider that paints blurred, rounded shadows from an id of the form
 * blur/corner/colour, optionally followed by width and height. One test compares picture sizes for
 * valid and refused ids, the other reads pixels of a rendered shadow from its edge to its middle.
 */
#include "ShadowImageProvider.h"
#include "ShellTestSupport.h"

#include <QTest>

namespace quillmere::test {

class ShadowImageProviderTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nine-patch: borders of 2 * blur + corner around a one-pixel middle, and
    // a shape-sized picture BLUR wider on every side for WIDTH/HEIGHT.
    void picturesHaveTheSizesTheViewsStretchThemBy_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("size"); // 0 x 0: no picture
        // The border is 2 * 8 + 12 = 28, so the picture is 28 + 1 + 28 = 57 pixels each way.
        QTest::newRow("nine-patch")
            << "8/12/000000" << QSize(2 * (2 * 8 + 12) + 1, 2 * (2 * 8 + 12) + 1);
        QTest::newRow("no blur") << "0/4/ffffff" << QSize(9, 9);
        // 20 plus a blur of 6 on both sides makes 32. The wide shape below gives 100 + 10 by 2 +
        // 10.
        QTest::newRow("exact shape") << "6/10/3584e4/20/20" << QSize(32, 32);
        QTest::newRow("wide shape") << "5/0/000000/100/2" << QSize(110, 12);
        QTest::newRow("blur out of range") << "65/0/000000" << QSize(0, 0);
        QTest::newRow("negative corner") << "4/-1/000000" << QSize(0, 0);
        QTest::newRow("no colour") << "4/4/zzzzzz" << QSize(0, 0);
        QTest::newRow("missing parts") << "4/4" << QSize(0, 0);
        QTest::newRow("shape too large") << "4/4/000000/5000/10" << QSize(0, 0);
    }

    void picturesHaveTheSizesTheViewsStretchThemBy() {
        QFETCH(QString, id);
        QFETCH(QSize, size);
        ShadowImageProvider provider;
        // Starts invalid at -1 x -1, so the provider must write 0 x 0 even for an id it refuses.
        QSize reported;
        const QImage image = provider.requestImage(id, &reported, {});
        QCOMPARE(image.size(), size);
        QCOMPARE(reported, size);
    }

    // Solid in the middle, in the colour asked for; fading to nothing at the
    // picture's edge, softest at the corners.
    void fadesOutFromTheShapesEdge() {
        const int blur = 8;
        const QImage image =
            ShadowImageProvider::render(QSize(41, 41), blur, 6, QColor(0x35, 0x84, 0xe4));
        QVERIFY(!image.isNull());
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        QCOMPARE(middle.alpha(), 255);
        QCOMPARE(middle.rgb(), QColor(0x35, 0x84, 0xe4).rgb());
        QVERIFY(image.pixelColor(0, image.height() / 2).alpha() < 8);
        // The added 1 allows equality: the corner may be as faint as the edge, but not stronger.
        QVERIFY(image.pixelColor(0, 0).alpha() <
                image.pixelColor(0, image.height() / 2).alpha() + 1);
        int previous = 0;
        // Walks the middle row inwards over the blur and two pixels more. Alpha may stay level
        // from one column to the next but must not fall.
        for (int x = 0; x <= blur + 2; ++x) {
            const int alpha = image.pixelColor(x, image.height() / 2).alpha();
            QVERIFY2(alpha >= previous, qPrintable(QString::number(x)));
            previous = alpha;
        }
    }
};

namespace {
const bool registered = registerTest<ShadowImageProviderTests>();
}

} // namespace quillmere::test

#include "ShadowImageProviderTests.moc"
