/*
 * Exercises picture rotation: PictureSet stepping over the numbered files 0.sdt to 60.sdt,
 * PicturePanel showing those pictures or a folder the user picks, the panel's menu, and the
 * starter set written at install. Each test builds a TestDiary, writes small PNG files into its
 * application folder and seeds the stored picture number through the settings. It then checks both
 * the file shown and the number written back to the settings. The folder tests pass in a chooser
 * lambda instead of a dialog, so chooseFolder and the menu entry run with no user input.
 */
#include "DiaryInstaller.h"
#include "PicturePanel.h"
#include "PictureSet.h"
#include "StarterPictures.h"
#include "TestDiary.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QtTest>

namespace {

// A picture whose colour tells which file it came from.
void writePicture(const QString &path, int tag)
{
    // The image is 8 by 6 pixels in one flat colour. Tag 10 gives red 40; the modulo keeps the
    // channel in range, so tags 64 apart, such as 0 and 64, give the same colour.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(tag * 4 % 256, 0, 0));
    // QVERIFY returns only from this helper, so a failed save records a failure but the calling
    // test goes on running.
    QVERIFY(image.save(path, "PNG"));
}

void writeNumbered(const QString &folder, const QList<int> &numbers)
{
    // Each number n becomes numberedName(n) in the folder, drawn with tag n. Negative numbers such
    // as -1 are written too, for the wrap rows.
    for (int n : numbers)
        writePicture(QDir(folder).filePath(PictureSet::numberedName(n)), n);
}

} // namespace

class tst_monthviewPictures : public QObject
{
    Q_OBJECT

private slots:
    void stepping_data();
    void stepping();
    void panelSteps();
    void panelKeepsPictureOnFailure();
    void panelMenu();
    void pictureFolder();
    void pictureFolderWithoutPictures();
    void starterPictures();
};

void tst_monthviewPictures::stepping_data()
{
    QTest::addColumn<QList<int>>("files");
    QTest::addColumn<QString>("stored"); // "-": no setting
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("expected");

    // Most rows use files 0 to 5, so a step past either end finds no neighbour and wraps.
    const QList<int> six{0, 1, 2, 3, 4, 5};
    QTest::newRow("next") << six << "2" << "Next" << 3;
    QTest::newRow("5 next: 6.sdt missing, back to 0") << six << "5" << "Next" << 0;
    QTest::newRow("prev from 3") << six << "3" << "Prev" << 2;
    QTest::newRow("prev from 0: -1.sdt missing") << six << "0" << "Prev" << 0;
    QTest::newRow("start after a deleted setting") << six << "-" << "Last" << 1;
    // Stored text that is not a number still gives 1 on Next, the same result as Next from 0.
    QTest::newRow("stored text not a number") << six << "x7" << "Next" << 1;
    // The range stops at 60: 61.sdt is present yet Next from 60 wraps to 0. Likewise -1.sdt is
    // present yet Prev from 0 wraps up to 60.
    QTest::newRow("61.sdt present: wraps to 0") << QList<int>{0, 60, 61} << "60" << "Next" << 0;
    QTest::newRow("-1.sdt present: wraps to 60") << QList<int>{-1, 0, 60} << "0" << "Prev" << 60;
    QTest::newRow("up to 60") << QList<int>{0, 59, 60} << "59" << "Next" << 60;
}

void tst_monthviewPictures::stepping()
{
    QFETCH(QList<int>, files);
    QFETCH(QString, stored);
    QFETCH(QString, direction);
    QFETCH(int, expected);

    TestDiary diary;
    writeNumbered(diary.session.appFolder, files);
    // "-" removes the stored number, so the set starts with no setting at all.
    if (stored == QLatin1String("-"))
        diary.settings.removePictureNumber();
    else
        diary.settings.setPictureNumber(stored);

    // The third argument is the user number; pictureFolder builds a set for user 2 to show that a
    // chosen folder is kept per user.
    PictureSet set(diary.settings, diary.session.appFolder, 1);
    // step both returns the chosen file and writes the new number to the settings, which is why
    // both are compared below.
    const QString file = set.step(PictureSet::direction(direction));
    QCOMPARE(diary.settings.pictureNumber(), QString::number(expected));
    // appFolder is joined by plain concatenation, so this comparison relies on it ending with a
    // separator.
    QCOMPARE(file, diary.session.appFolder + PictureSet::numberedName(expected));
}

void tst_monthviewPictures::panelSteps()
{
    TestDiary diary;
    diary.loginDefaultUser();
    writeNumbered(diary.session.appFolder, {0, 1, 2});
    diary.settings.setPictureNumber(QStringLiteral("1"));
    PicturePanel panel(diary.session);
    panel.resize(190, 150);
    QCOMPARE(panel.objectName(), QStringLiteral("picADvt"));

    // With "Last" the panel steps forward from the stored 1 and shows 2.sdt, as the "Last" row in
    // stepping goes from no setting to 1.
    QVERIFY(panel.showPicture(QStringLiteral("Last")));
    QCOMPARE(panel.shownFile(), diary.session.appFolder + QStringLiteral("2.sdt"));
    QVERIFY(!panel.pixmap().isNull());

    QSignalSpy shown(&panel, &PicturePanel::pictureShown);
    // A left click steps Next. 3.sdt is missing, so the panel wraps to 0 and emits pictureShown
    // once.
    QTest::mouseClick(&panel, Qt::LeftButton);
    QCOMPARE(panel.currentNumber(), 0);
    QCOMPARE(shown.size(), 1);
    // Prev from 0 finds no -1.sdt and stays on 0. It still returns true because 0.sdt loads.
    QVERIFY(panel.showPrevious());
    QCOMPARE(panel.currentNumber(), 0);
    QVERIFY(panel.showNext());
    QCOMPARE(panel.shownFile(), diary.session.appFolder + QStringLiteral("1.sdt"));
}

// A file that is not a picture, or a missing 0.sdt, leaves the last picture.
void tst_monthviewPictures::panelKeepsPictureOnFailure()
{
    TestDiary diary;
    writeNumbered(diary.session.appFolder, {1});
    // 2.sdt exists but holds text, so loading it as an image fails.
    QFile broken(diary.dir.filePath(QStringLiteral("2.sdt")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    diary.settings.setPictureNumber(QStringLiteral("0"));

    PicturePanel panel(diary.session);
    QVERIFY(panel.showNext());
    const QString first = panel.shownFile();
    // The number still moves to 2 although nothing new is shown, so the next step starts from 2.
    QVERIFY(!panel.showNext()); // 2.sdt cannot be read
    QCOMPARE(panel.currentNumber(), 2);
    QCOMPARE(panel.shownFile(), first);
    // From 2 the set wraps to 0, which has no file. showNext returns false and the number becomes
    // 0, but the picture from 1.sdt stays on screen.
    QVERIFY(!panel.showNext()); // 3.sdt missing, 0.sdt missing too
    QCOMPARE(panel.currentNumber(), 0);
    QCOMPARE(panel.shownFile(), first);
    QVERIFY(!panel.pixmap().isNull());
}

void tst_monthviewPictures::panelMenu()
{
    TestDiary diary;
    writeNumbered(diary.session.appFolder, {0, 1, 2});
    PicturePanel panel(diary.session);
    QCOMPARE(panel.menu()->objectName(), QStringLiteral("mnuAdvtPicture"));
    QStringList captions;
    for (QAction *action : panel.menu()->actions())
        captions << action->text();
    // A separator reads back as empty text, hence the "" between the step entries and the folder
    // entry.
    QCOMPARE(captions, (QStringList{"Next Picture", "Previous Picture", "", "Picture Folder..."}));

    // No number is stored, so two Next triggers land on 2 and Prev goes back to 1.
    panel.menu()->findChild<QAction *>(QStringLiteral("mnuNextPicture"))->trigger();
    panel.menu()->findChild<QAction *>(QStringLiteral("mnuNextPicture"))->trigger();
    QCOMPARE(panel.currentNumber(), 2);
    panel.menu()->findChild<QAction *>(QStringLiteral("mnuPrevPicture"))->trigger();
    QCOMPARE(panel.currentNumber(), 1);
}

// The user's own folder: its JPEG and PNG files in file-name order, stepped like
// the set, remembered per user; choosing the application folder returns
// to the numbered set.
void tst_monthviewPictures::pictureFolder()
{
    TestDiary diary;
    diary.loginDefaultUser();
    writeNumbered(diary.session.appFolder, {0, 1, 2});
    diary.settings.setPictureNumber(QStringLiteral("1"));
    QTemporaryDir photos;
    writePicture(photos.filePath(QStringLiteral("b10.png")), 10);
    // b9.PNG checks that the extension is matched without regard to case.
    writePicture(photos.filePath(QStringLiteral("b9.PNG")), 9);
    writePicture(photos.filePath(QStringLiteral("a.txt")), 1); // not taken: wrong extension
    QImage(4, 4, QImage::Format_RGB32).save(photos.filePath(QStringLiteral("c.jpg")), "JPEG");
    // The order is plain text order, so b10.png sorts before b9.PNG. a.txt is left out although it
    // holds PNG data.
    QCOMPARE(PictureSet::picturesIn(photos.path()), (QStringList{"b10.png", "b9.PNG", "c.jpg"}));

    QString chosen = photos.path();
    {
        PicturePanel panel(diary.session);
        // The lambda captures chosen by reference, so a later assignment to chosen changes what
        // the next choice returns.
        panel.setFolderChooser([&chosen](QWidget *, const QString &) { return chosen; });
        // Choosing a folder shows its first picture at once.
        panel.menu()->findChild<QAction *>(QStringLiteral("mnuPictureFolder"))->trigger();
        QCOMPARE(panel.shownFile(), photos.filePath(QStringLiteral("b10.png")));
        QVERIFY(panel.showNext());
        QVERIFY(panel.showNext());
        QCOMPARE(panel.shownFile(), photos.filePath(QStringLiteral("c.jpg")));
        QVERIFY(panel.showNext()); // past the last one: back to the first
        QCOMPARE(panel.shownFile(), photos.filePath(QStringLiteral("b10.png")));
    }
    // The numbered set's counter was not touched.
    QCOMPARE(diary.settings.pictureNumber(), QStringLiteral("1"));
    {
        // Remembered: the next start goes on in the folder.
        PicturePanel panel(diary.session);
        // The new panel reads the folder back from the settings. "Last" steps on from b10.png, the
        // picture shown last, to b9.PNG.
        QVERIFY(panel.showPicture(QStringLiteral("Last")));
        QCOMPARE(panel.shownFile(), photos.filePath(QStringLiteral("b9.PNG")));

        chosen = diary.session.appFolder;
        panel.setFolderChooser([&chosen](QWidget *, const QString &) { return chosen; });
        // Choosing the application folder returns to the numbered set at its stored number, 1.
        panel.chooseFolder();
        QCOMPARE(panel.shownFile(), diary.session.appFolder + QStringLiteral("1.sdt"));
    }
    // Another user still sees the numbered set.
    PictureSet other(diary.settings, diary.session.appFolder, 2);
    // An empty folder() means user 2 has no folder of their own.
    QVERIFY(other.folder().isEmpty());
}

void tst_monthviewPictures::pictureFolderWithoutPictures()
{
    TestDiary diary;
    diary.loginDefaultUser();
    writeNumbered(diary.session.appFolder, {0, 1});
    QTemporaryDir empty;
    PicturePanel panel(diary.session);
    QVERIFY(panel.showNext());
    const QString shown = panel.shownFile();
    panel.setFolderChooser([&empty](QWidget *, const QString &) { return empty.path(); });
    // A folder without pictures raises prompt 1302. The shown picture stays and no folder is
    // stored.
    panel.chooseFolder();
    QCOMPARE(diary.askedNumbers(), QList<int>{1302});
    QCOMPARE(panel.shownFile(), shown);
    QVERIFY(PictureSet(diary.settings, diary.session.appFolder, 1).folder().isEmpty());

    // Cancelling the dialog changes nothing and asks nothing.
    panel.setFolderChooser([](QWidget *, const QString &) { return QString(); });
    // An empty string from the chooser counts as a cancel.
    panel.chooseFolder();
    QCOMPARE(diary.asked.size(), 1);
    QCOMPARE(panel.shownFile(), shown);
}

// A first run writes the program's own picture set, which the panel then
// steps through.
void tst_monthviewPictures::starterPictures()
{
    QTemporaryDir parent;
    const QString home = parent.filePath(QStringLiteral("ChronoLeaf"));
    QString error;
    // install gets StarterPictures::write as the callback that fills the new home folder. On
    // failure its error text becomes the test's failure message.
    QVERIFY2(DiaryInstaller::install(home, "k", QStringLiteral("ChronoLeaf"), &error, &StarterPictures::write),
             qPrintable(error));
    // The raw pixel bytes of each picture go into a set, so duplicates collapse and the set's size
    // shows whether all the pictures differ.
    QSet<QByteArray> contents;
    for (int n = 0; n < StarterPictures::kCount; ++n) {
        QImageReader reader(QDir(home).filePath(PictureSet::numberedName(n)));
        // QImageReader judges the format from the content, so this checks that each file holds
        // JPEG data despite its numbered name.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(StarterPictures::kWidth, StarterPictures::kHeight));
        contents.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(contents.size(), StarterPictures::kCount); // all different
    // Numbering starts at 0, so the last file is kCount - 1 and no file follows it.
    QVERIFY(!QFileInfo::exists(QDir(home).filePath(PictureSet::numberedName(StarterPictures::kCount))));
}

QTEST_MAIN(tst_monthviewPictures)
#include "tst_monthviewPictures.moc"
