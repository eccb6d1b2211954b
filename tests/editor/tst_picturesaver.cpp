// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures written as the Saving settings say, into real folders: each
// format read back, the settings' folder and names, and the failures a
// person meets (a folder that cannot be made or written, a name taken, a
// full disk), none of which leaves a half-written or replaced file.
#include "core/appsettings.h"
#include "core/picturesaver.h"
#include "testenv.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Smooth colour runs with sharp edges: what screenshots hold.
QImage picture()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 199, 128));
    QPainter p(&image);
    p.fillRect(40, 40, 100, 60, Qt::white);
    p.setPen(QPen(Qt::red, 5));
    p.drawLine(10, 150, 300, 20);
    return image;
}

// The mean difference per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum +=
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

FileNamePattern::Fields fields(const QString& title = QString())
{
    return {QDateTime::currentDateTime(), title, QSize(320, 200)};
}

} // namespace

class TestPictureSaver : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder = TestEnv::root() + QStringLiteral("/pictures-") + QString::number(++count);
        AppSettings::setValue(Keys::saveFolder, folder);
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("screenshot{n}"));
        AppSettings::setValue(Keys::imageFormat, QStringLiteral("png"));
        AppSettings::setValue(Keys::imageQuality, 90);
        AppSettings::setValue(Keys::titleInFileName, false);
    }

    void formatsRoundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("png") << "png" << QByteArray("\x89PNG") << 0.0;
        QTest::newRow("jpeg") << "jpeg" << QByteArray("\xff\xd8\xff") << 4.0;
        QTest::newRow("webp") << "webp" << QByteArray("RIFF") << 4.0;
    }

    void formatsRoundTrip()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, magic);
        QFETCH(double, tolerance);
        AppSettings::setValue(Keys::imageFormat, format);
        QString error;
        const QString path = PictureSaver::saveNew(picture(), fields(), &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QCOMPARE(path, folder + "/screenshot1." + PictureSaver::suffix(format));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(magic.size()), magic);
        QImage back;
        QVERIFY(back.load(path));
        QCOMPARE(back.size(), QSize(320, 200));
        const double difference = meanDifference(picture(), back);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
        if (format == QLatin1String("png"))
            QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), picture());
        // Only the picture is left in the folder.
        QCOMPARE(entries(folder), QStringList{QFileInfo(path).fileName()});
    }

    // A lower quality gives a smaller, rougher file.
    void qualityIsHonoured_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("jpeg") << "jpeg";
        QTest::newRow("webp") << "webp";
    }

    void qualityIsHonoured()
    {
        QFETCH(QString, format);
        AppSettings::setValue(Keys::imageFormat, format);
        QString error;
        AppSettings::setValue(Keys::imageQuality, 95);
        const QString fine = PictureSaver::saveNew(picture(), fields(), &error);
        AppSettings::setValue(Keys::imageQuality, 5);
        const QString rough = PictureSaver::saveNew(picture(), fields(), &error);
        QVERIFY2(!fine.isEmpty() && !rough.isEmpty(), qPrintable(error));
        QVERIFY(QFileInfo(rough).size() < QFileInfo(fine).size());
        QVERIFY(meanDifference(picture(), QImage(rough)) > meanDifference(picture(), QImage(fine)));
    }

    void namesFollowThePatternAndNeverReplace()
    {
        QVERIFY(QDir().mkpath(folder));
        QFile taken(folder + "/screenshot1.png");
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();
        QString error;
        QCOMPARE(PictureSaver::saveNew(picture(), fields(), &error), folder + "/screenshot2.png");
        QCOMPARE(PictureSaver::proposal(fields()), folder + "/screenshot3.png");

        // A pattern without {n} whose name is taken: told, nothing replaced.
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("screenshot1"));
        QCOMPARE(PictureSaver::saveNew(picture(), fields(), &error), QString());
        QVERIFY2(error.contains(folder) && error.contains("screenshot1.png"), qPrintable(error));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("mine"));
        taken.close();
        // Nor by a direct write that was not allowed to.
        QVERIFY(!PictureSaver::write(picture(), taken.fileName(), "png", 90, false, &error));
        QVERIFY(error.contains(taken.fileName()));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("mine"));
        taken.close();
        // Once the user agreed it is replaced.
        QVERIFY(PictureSaver::write(picture(), taken.fileName(), "png", 90, true, &error));
        QCOMPARE(QImage(taken.fileName()).convertToFormat(QImage::Format_ARGB32), picture());
        QCOMPARE(entries(folder).size(), 2);

        // Dates, sizes and the title.
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("%Y {w}x{h} {title}"));
        const QString titled = PictureSaver::saveNew(picture(), fields("a/b:c*?"), &error);
        QCOMPARE(QFileInfo(titled).fileName(),
                 QString::number(QDate::currentDate().year()) + " 320x200 a_b_c__.png");
        // A pattern that names nothing is refused with the reason.
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("../up{n}"));
        QCOMPARE(PictureSaver::saveNew(picture(), fields(), &error), QString());
        QVERIFY(error.contains("/"));
        QVERIFY(!QFileInfo::exists(TestEnv::root() + "/up1.png"));
    }

    // The earlier "title in file name" choice still names the pictures.
    void titleInFileNameKeepsItsNames()
    {
        AppSettings::setValue(Keys::titleInFileName, true);
        QString error;
        QCOMPARE(
            QFileInfo(PictureSaver::saveNew(picture(), fields("Target window"), &error)).fileName(),
            QStringLiteral("screenshot_Target window_1.png"));
        QCOMPARE(QFileInfo(PictureSaver::saveNew(picture(), fields(" . "), &error)).fileName(),
                 QStringLiteral("screenshot1.png"));
    }

    void defaultFolderIsOnTheDesktop()
    {
        AppSettings::setValue(Keys::saveFolder, QString());
        QCOMPARE(PictureSaver::folder(), TestEnv::desktopDir() + "/Zorvane");
        AppSettings::setValue(Keys::saveFolder, QStringLiteral("~/Pictures"));
        QCOMPARE(PictureSaver::folder(), QDir::homePath() + "/Pictures");
    }

    void unusableFoldersAreNamed()
    {
        // A file stands where the folder would be.
        QVERIFY(QDir().mkpath(folder));
        QFile blocker(folder + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppSettings::setValue(Keys::saveFolder, blocker.fileName() + "/shots");
        QString error;
        QCOMPARE(PictureSaver::saveNew(picture(), fields(), &error), QString());
        QVERIFY2(error.contains(blocker.fileName() + "/shots"), qPrintable(error));

        // A folder nobody may write to, not even root: the kernel's own.
        AppSettings::setValue(Keys::saveFolder, QStringLiteral("/proc/1"));
        QCOMPARE(PictureSaver::saveNew(picture(), fields(), &error), QString());
        QVERIFY2(error.contains("/proc/1"), qPrintable(error));
    }

    // The disk fills up in the middle of the picture (a file size limit
    // stands in for it): no picture, no remains.
    void fullDiskLeavesNothing()
    {
        QVERIFY(QDir().mkpath(folder));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 2000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const QString path = PictureSaver::saveNew(picture(), fields(), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(path, QString());
        QVERIFY2(error.contains(folder), qPrintable(error));
        QCOMPARE(entries(folder), QStringList());
    }

private:
    QString folder;
    int count = 0;
};

QTEST_GUILESS_MAIN(TestPictureSaver)
#include "tst_picturesaver.moc"
