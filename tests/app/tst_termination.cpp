// Asked to end by a signal (SIGTERM), the window asks nobody: changes that are neither saved nor written
// go to a dated file in the backups folder, standard error names it, and the window closes. (Its own
// executable: once the program is terminating, it stays so.)
#include "app/configurationdocument.h"
#include "app/mainwindow.h"
#include "app/productionseams.h"
#include "app/shownconfiguration.h"
#include "tests/support/fakeseams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace oxa;

namespace {

struct Window {
    explicit Window(const QString &folder) : form(fakes.seams(), folder + "/OXAset") { form.start(); }
    ShownConfiguration shown() const { return shownConfiguration(form.configuration(), form.codePage()); }
    test::FakeSeams fakes;
    MainWindow form;
};

// What `act` writes to standard error.
template <class Act> QByteArray standardErrorOf(Act act) {
#ifdef Q_OS_UNIX
    QTemporaryFile capture;
    if (!capture.open())
        return "(no capture)";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    act();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
#else
    act();
    return {};
#endif
}

} // namespace

class TestTermination : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setTerminating(); }
    void unsavedChangesAreKeptAsABackup();
    void nothingUnsavedLeavesNoBackup();
};

void TestTermination::unsavedChangesAreKeptAsABackup() {
    QTemporaryDir folder;
    Window w(folder.path());
    w.form.ctl<QLineEdit>("ADMIN1")->setText("+420123");
    w.form.ctl<QAbstractButton>("RelCam1")->setChecked(true);
    w.form.ctl<QAbstractButton>("DirectCall")->setChecked(true); // carried by the keypad's string
    w.form.insertPhoneBookRow();
    QAbstractItemModel *rows = w.form.ctl<QAbstractItemView>("PhoneBook1")->model();
    rows->setData(rows->index(0, 0), "Gate");
    rows->setData(rows->index(0, 1), "+420888");
    const ShownConfiguration before = w.shown();
    QVERIFY(w.form.document()->hasUnsavedChanges());

    bool closed = false;
    const QByteArray said = standardErrorOf([&] { closed = w.form.close(); });
    QVERIFY(closed);
    QCOMPARE(w.fakes.dialogs.unsavedQuestions, QStringList{});
    const QDir backups(folder.filePath("backups"));
    const QStringList files = backups.entryList({"*_unsaved.oxa"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString backup = backups.filePath(files.first());
    QVERIFY2(said.contains(QDir::toNativeSeparators(backup).toLocal8Bit()), said.constData());
    QVERIFY(QFile::exists(folder.filePath("OXAset.ini"))); // the settings are written as at any close

    // Loaded into a fresh window, the backup shows exactly what the closed one showed.
    QTemporaryDir other;
    Window restored(other.path());
    restored.fakes.dialogs.openAnswers.enqueue(backup);
    restored.form.loadConfigurationFile();
    QCOMPARE(restored.fakes.errors.messages, QStringList{});
    QCOMPARE(restored.shown(), before);
}

void TestTermination::nothingUnsavedLeavesNoBackup() {
    QTemporaryDir folder;
    Window w(folder.path());
    const QByteArray said = standardErrorOf([&] { QVERIFY(w.form.close()); });
    QCOMPARE(said, QByteArray());
    QVERIFY(!QDir(folder.filePath("backups")).exists());
}

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
