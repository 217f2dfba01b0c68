// Upload of files into the module from an upload list: the service page's buttons. The session runs the
// steps.
#include "app/mainwindow.h"

#include "app/shownbytes.h"
#include "device/upload_file.h"
#include "device/uploadlist.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace oxa {

namespace {

// The list's lines as the session takes them: one character for each byte of the line, the bytes those
// of the code page, as the list file holds them and the module is to get them.
QString asListBytes(const QByteArray &bytes) {
    return QString::fromLatin1(bytes);
}

} // namespace

// The list shows in the unit's code page, as the monitor shows the commands made of it.
void MainWindow::loadUploadList() {
    const QString path = seams().dialogs->openFileName(tr("info for download (*.ifo)"));
    if (path.isEmpty())
        return;
    const UploadFile list = readUploadList(path);
    if (!list.ok()) {
        report(tr("The upload list %1 cannot be read: %2").arg(path, list.error));
        return;
    }
    auto *memo = ctl<QPlainTextEdit>("List");
    const std::optional<QByteArray> shown = m_codePage.encode(memo->toPlainText());
    if (!shown) {
        report(tr("The upload list %1 was not added: the list shown holds %2. Correct the list first.")
                   .arg(path, notInCodePage(m_codePage, *m_codePage.firstUnencodable(memo->toPlainText()))));
        return;
    }
    memo->setPlainText(m_codePage.decode(appendListText(asListBytes(*shown), list.data).toLatin1()));
    upload.listFolder = QFileInfo(path).absolutePath();
}

void MainWindow::clearUploadList() {
    ctl<QPlainTextEdit>("List")->clear();
    upload.listFolder.clear();
}

void MainWindow::startUpload() {
    const QStringList lines = uploadListLines(ctl<QPlainTextEdit>("List")->toPlainText());
    QStringList steps;
    for (int line = 0; line < lines.size(); ++line) {
        // A character the code page cannot hold would reach the module as some other byte.
        const std::optional<QByteArray> bytes = m_codePage.encode(lines.at(line));
        if (!bytes) {
            report(
                tr("Nothing was sent to the unit: line %1 of the upload list holds %2. Correct the list and "
                   "start the upload again.")
                    .arg(line + 1)
                    .arg(notInCodePage(m_codePage, *m_codePage.firstUnencodable(lines.at(line)))));
            return;
        }
        steps << asListBytes(*bytes);
    }
    m_session->upload(steps, upload.listFolder);
}

} // namespace oxa
