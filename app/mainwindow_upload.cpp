// Upload of files into the module from an upload list: the service page's buttons. The session runs the
// steps.
#include "app/mainwindow.h"

#include "device/upload_file.h"
#include "device/uploadlist.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace oxa {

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
    memo->setPlainText(appendListText(memo->toPlainText(), list.data));
    upload.listFolder = QFileInfo(path).absolutePath();
}

void MainWindow::clearUploadList() {
    ctl<QPlainTextEdit>("List")->clear();
    upload.listFolder.clear();
}

void MainWindow::startUpload() {
    m_session->upload(uploadListLines(ctl<QPlainTextEdit>("List")->toPlainText()), upload.listFolder);
}

} // namespace oxa
