/*
 * Reads the files an upload list sends, and list files themselves, under size limits, turns the
 * names a list gives into paths, checks every step before an upload begins and words the problems
 * found. Both readers go through readAtMost. checkUploadList takes each line through
 * classifyUploadLine, uploadFilePath and uploadFileProblem, then tries to build the step's
 * command. appendListText adds a loaded list's lines to the memo text.
 */
#include "device/upload_file.h"

#include "device/uploadlist.h"
#include "params/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace oxa {

namespace {

// Every message here is looked up in the "Upload" translation context.
QString tr(const char *text) {
    return QCoreApplication::translate("Upload", text);
}

// The whole file, or why not; never more than maxSize + 1 bytes are read. A device or a pipe could
// block the window for good, or never end: only a regular file is opened.
UploadFile readAtMost(const QString &path, qint64 maxSize) {
    RegularFileContent file = readRegularFile(path, maxSize);
    if (file.refusal == FileRefusal::TooLarge)
        return {{}, tr("it is larger than %1 MB").arg(maxSize / (1024 * 1024.0), 0, 'g', 3)};
    if (!file.ok())
        return {{}, file.error};
    return {std::move(file.bytes), {}};
}

// Bytes no text line holds: a NUL or a control other than tab, CR, LF and the DOS end-of-file mark.
bool holdsBinary(const QByteArray &bytes) {
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 are tested, so 0x7F and bytes of 0x80 and up, which a code page
        // may use for letters, pass.
        return byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != 0x1a;
    });
}

} // namespace

UploadFile readUploadFile(const QString &path) {
    UploadFile result = readAtMost(path, MaxUploadFileSize);
    // A step must send bytes, so an empty file is refused here, while readUploadList keeps empty
    // lists.
    if (result.ok() && result.data.isEmpty())
        result.error = tr("the file is empty");
    return result;
}

UploadFile readUploadList(const QString &path) {
    UploadFile result = readAtMost(path, MaxUploadListSize);
    if (result.ok() && holdsBinary(result.data))
        return {{}, tr("it holds binary data, not lines of upload steps")};
    return result;
}

QString uploadFilePath(const QString &listName, const QString &listFolder) {
    // toLatin1 turns each character back into the byte it stood for, and decodeName reads those
    // bytes in the file system's encoding.
    const QString name = QFile::decodeName(listName.toLatin1());
    // An empty name stays empty so uploadFileProblem can say no name was given; with no list
    // folder a relative name is returned as written and resolves against the current folder.
    if (name.isEmpty() || listFolder.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return QDir(listFolder).filePath(name);
}

QString uploadFileProblem(const QString &path) {
    if (path.isEmpty())
        return tr("no file name was given");
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QFile file;
    QString why;
    // Each refusal returns at once, so only an opened regular file reaches the size checks.
    switch (openRegularFile(file, path, &why)) {
    case FileRefusal::None:
        break;
    case FileRefusal::Missing:
        return tr("there is no file %1").arg(shown);
    case FileRefusal::Folder:
        return tr("%1 is a folder").arg(shown);
    case FileRefusal::NotRegular:
        return tr("%1 is not a regular file (%2)").arg(shown, why);
    case FileRefusal::Unreadable:
    case FileRefusal::TooLarge:
        return tr("the file %1 cannot be read: %2").arg(shown, why);
    }
    if (file.size() == 0)
        return tr("the file %1 is empty").arg(shown);
    if (file.size() > MaxUploadFileSize)
        return tr("the file %1 is larger than %2 MB").arg(shown).arg(MaxUploadFileSize / (1024 * 1024));
    return {};
}

QList<UploadLineProblem> checkUploadList(const QStringList &lines, const QString &listFolder) {
    QList<UploadLineProblem> problems;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const UploadStep step = classifyUploadLine(lines[i]);
        QString why;
        if (step.sendsFile())
            why = uploadFileProblem(uploadFilePath(step.argument, listFolder));
        if (why.isEmpty()) {
            // The size given is 1 because only whether the step's text fits in a command is tested
            // here, not the file's length.
            const Command command = uploadCommand(step, 1);
            if (!command.ok())
                why = tr("its %1 holds a line break").arg(commandFieldName(command.refused));
        }
        if (!why.isEmpty())
            problems.append({int(i + 1), lines[i], why});
    }
    return problems;
}

QString appendListText(const QString &memoText, const QByteArray &fileBytes) {
    // Each byte becomes one character, the one-byte-per-character rule uploadCommand relies on.
    // Memo "RUN:a" and file "b.pyo\r\n" give "RUN:a\nb.pyo".
    const QStringList lines = uploadListLines(QString::fromLatin1(fileBytes));
    if (lines.isEmpty())
        return memoText;
    QString text = memoText;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text + lines.join(QLatin1Char('\n'));
}

QString describeUploadProblems(const QList<UploadLineProblem> &problems) {
    constexpr int Shown = 15;
    QStringList described;
    for (const UploadLineProblem &problem : problems.mid(0, Shown))
        described << QCoreApplication::translate("UploadList", "- line %1 (\"%2\"): %3")
                         .arg(problem.line)
                         .arg(problem.text, problem.why);
    if (problems.size() > Shown)
        described << QCoreApplication::translate("UploadList", "- and %1 more").arg(problems.size() - Shown);
    return described.join(QLatin1Char('\n'));
}

} // namespace oxa
