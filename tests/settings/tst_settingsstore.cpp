// SPDX-License-Identifier: GPL-3.0-or-later
// The settings object: reads in the key's type and range, and one change
// signal per write that changes what a read returns.
#include "core/appsettings.h"
#include "core/settingsstore.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>

class TestSettingsStore : public QObject {
    Q_OBJECT
private:
    SettingsStore& store = SettingsStore::instance();

    // A value as another program (or an older version) left it in the file.
    static void storeRaw(const SettingKey& key, const QVariant& value)
    {
        auto s = AppSettings::open();
        if (value.isValid())
            s->setValue(QLatin1String(key.name), value);
        else
            s->remove(QLatin1String(key.name));
        s->sync();
    }
    static QVariant raw(const SettingKey& key)
    {
        return AppSettings::open()->value(QLatin1String(key.name));
    }
    static const SettingKey& keyNamed(const QString& name)
    {
        for (const SettingKey* key : {&Keys::sizeTool, &Keys::showLoupe, &Keys::userId,
                                      &Keys::videoFormat, &Keys::videoFramerate})
            if (key->is(name))
                return *key;
        qFatal("no key %s in the test's list", qPrintable(name));
    }

private slots:
    void init() { AppSettings::open()->clear(); }

    // Missing keys read as their defaults, stored ones in the key's type.
    void readsInTheKeysType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored"); // invalid: not stored
        QTest::addColumn<QVariant>("read");
        QTest::newRow("flag missing") << "showLoupe" << QVariant() << QVariant(false);
        QTest::newRow("flag as 1") << "showLoupe" << QVariant(1) << QVariant(true);
        QTest::newRow("flag as text") << "showLoupe" << QVariant("true") << QVariant(true);
        QTest::newRow("flag as 0") << "showLoupe" << QVariant("0") << QVariant(false);
        QTest::newRow("number missing") << "sizeTool" << QVariant() << QVariant(7);
        QTest::newRow("number as text") << "sizeTool" << QVariant("9") << QVariant(9);
        QTest::newRow("text missing") << "user_id" << QVariant() << QVariant("0");
        QTest::newRow("text as number") << "user_id" << QVariant(42) << QVariant("42");
    }
    void readsInTheKeysType()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        storeRaw(keyNamed(key), stored);
        const QVariant v = store.value(keyNamed(key));
        QCOMPARE(v.type(), read.type());
        QCOMPARE(v, read);
        QCOMPARE(AppSettings::value(keyNamed(key)), read);
    }

    // The pen size keeps to the slider's range, read or written; the
    // recorder's texts to its buttons.
    void valuesKeepToTheirRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("below") << "sizeTool" << QVariant(2) << QVariant(3);
        QTest::newRow("least") << "sizeTool" << QVariant(3) << QVariant(3);
        QTest::newRow("greatest") << "sizeTool" << QVariant(12) << QVariant(12);
        QTest::newRow("above") << "sizeTool" << QVariant(13) << QVariant(12);
        QTest::newRow("negative") << "sizeTool" << QVariant(-5) << QVariant(3);
        QTest::newRow("huge") << "sizeTool" << QVariant(INT_MAX) << QVariant(12);
        QTest::newRow("not a number") << "sizeTool" << QVariant("abc") << QVariant(3);
        QTest::newRow("gif") << "videoFormat" << QVariant("gif") << QVariant("gif");
        QTest::newRow("GIF") << "videoFormat" << QVariant("GIF") << QVariant("mp4");
        QTest::newRow("no format") << "videoFormat" << QVariant("") << QVariant("mp4");
        QTest::newRow("5 fps") << "videoFramerate" << QVariant("5") << QVariant("5");
        QTest::newRow("30 fps") << "videoFramerate" << QVariant("30") << QVariant("25");
    }
    void valuesKeepToTheirRange()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, given);
        QFETCH(QVariant, read);
        const SettingKey& k = keyNamed(key);
        storeRaw(k, given);
        QCOMPARE(store.value(k), read);
        // Written through the object, a number is stored in range.
        store.setValue(k, given);
        QCOMPARE(store.value(k), read);
        if (k.hasRange())
            QCOMPARE(raw(k).toInt(), read.toInt());
    }

    void oneSignalPerChange()
    {
        QSignalSpy changed(&store, &SettingsStore::changed);
        store.setValue(Keys::showLoupe, true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().first().toString(), QStringLiteral("showLoupe"));
        // The same value again, also in another form: nothing to say.
        store.setValue(Keys::showLoupe, true);
        store.setValue(Keys::showLoupe, 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(raw(Keys::showLoupe).toInt(), 1); // the writer's form is kept
        AppSettings::setValue(Keys::showLoupe, 0);
        QCOMPARE(changed.count(), 1);
        changed.clear();

        // The default written to a missing key changes no read.
        store.setValue(Keys::regionCapture, QStringLiteral("Print"));
        QCOMPARE(changed.count(), 0);
        // A size beyond the range reads as the size already stored.
        store.setValue(Keys::sizeTool, 12);
        changed.clear();
        store.setValue(Keys::sizeTool, 40);
        QCOMPARE(changed.count(), 0);
        store.setValue(Keys::sizeTool, 11);
        QCOMPARE(changed.count(), 1);
        changed.clear();

        // Back and forth in one write is no change.
        store.setValues({{Keys::userId, QStringLiteral("5")}, {Keys::userId, QStringLiteral("0")}});
        QCOMPARE(changed.count(), 0);
    }

    // Signing out announces each key once, after all are stored.
    void signingOutAnnouncesEachKey()
    {
        AppSettings::setValue(Keys::token, QStringLiteral("f00d"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
        AppSettings::setValue(Keys::isAuth, QStringLiteral("1"));
        QStringList seen;
        auto c = connect(&store, &SettingsStore::changed, this, [&](const QString& key) {
            seen << key + '=' + AppSettings::text(Keys::token) + ',' +
                        AppSettings::text(Keys::userId) + ',' + AppSettings::text(Keys::isAuth);
        });
        AppSettings::clearLogin();
        QCOMPARE(seen, QStringList({"token=0,0,0", "user_id=0,0,0", "is_auth=0,0,0"}));
        AppSettings::clearLogin();
        QCOMPARE(seen.size(), 3);
        QVERIFY(!AppSettings::isSignedIn());
        disconnect(c);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
