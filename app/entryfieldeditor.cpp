/*
 * Keeps characters the unit cannot store out of single-line entry fields and phone-book grid
 * cells. EntryFieldValidator compares each proposed text with the text before the edit and refuses
 * only an added command-breaking character or, given a code page, an added unencodable one,
 * remembering which it was. The inputRejected handlers turn that into a tooltip hint naming the
 * entry. The grid's editor also tints itself and sets a tooltip while its text is one the
 * phone-book model calls unwritable.
 */
#include "app/entryfieldeditor.h"

#include "app/phonebookmodel.h"
#include "app/shownbytes.h"
#include "params/codepagecodec.h"
#include "params/fieldcheck.h"

#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace oxa {

namespace {

// Counts are compared, not positions, so moving or replacing characters that were already there is
// not an addition.
qsizetype breakingCount(const QString &text) {
    return std::count_if(text.cbegin(), text.cend(),
                         [](QChar c) { return isCommandBreakingCharacter(c.unicode()); });
}

qsizetype unencodableCount(const QString &text, const CodePageCodec &codePage) {
    return std::count_if(text.cbegin(), text.cend(), [&](QChar c) { return !codePage.canEncode(c); });
}

// "Row 3 (Jan Novák)", or "Row 3" for a row without a name.
QString gridEntry(int row, const QString &entryName) {
    return entryName.isEmpty() ? QObject::tr("Row %1").arg(row)
                               : QObject::tr("Row %1 (%2)").arg(row).arg(entryName);
}

// The hint is also kept on the editor as its refusedHint property; the tooltip appears just under
// the editor's bottom-left corner.
void showHint(QLineEdit *editor, const QString &hint) {
    editor->setProperty("refusedHint", hint);
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), hint, editor);
}

} // namespace

EntryFieldValidator::EntryFieldValidator(const CodePageCodec *codePage, QObject *parent)
    : QValidator(parent), m_codePage(codePage) {
    // m_before follows every change the line edit takes, so when validate runs for a keystroke it
    // still holds the text before it. With a parent that is not a QLineEdit, it stays empty.
    if (auto *editor = qobject_cast<QLineEdit *>(parent)) {
        m_before = editor->text();
        connect(editor, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
    }
}

// Only a character added by this edit is refused: a cell that came from the unit or a file with such a
// character can still be corrected by deleting it.
QValidator::State EntryFieldValidator::validate(QString &input, int &) const {
    const QString &before = m_before;
    // The refusal state is reset on every call, so an accepted edit clears whatever a previous
    // refusal left.
    m_lastRefused.reset();
    m_notInCodePage = false;
    if (breakingCount(input) > breakingCount(before)) {
        // If the text before holds one breaking character X and the user types a different
        // breaking character Y, Y is reported. If the user types a second X, this loop finds
        // nothing new, and the fallback reports the input's first breaking character.
        for (const QChar c : input)
            if (isCommandBreakingCharacter(c.unicode()) && !before.contains(c)) {
                m_lastRefused = c;
                break;
            }
        if (!m_lastRefused)
            m_lastRefused = firstCommandBreakingCharacter(input);
        m_lastRefusedCharacter = m_lastRefused->unicode();
        return Invalid;
    }
    // Without a code page only breaking characters are checked. An edit that removes unencodable
    // characters, or keeps their number, is acceptable.
    if (!m_codePage || unencodableCount(input, *m_codePage) <= unencodableCount(before, *m_codePage))
        return Acceptable;
    // A higher count means the input holds at least one unencodable character, so the optional is
    // set. It is the first such character in the whole input, not necessarily the one just typed.
    const std::optional<char32_t> added = m_codePage->firstUnencodable(input);
    m_notInCodePage = true;
    m_lastRefusedCharacter = *added;
    // A code point above U+FFFF becomes a surrogate pair here and only its first half is kept as
    // the QChar, while m_lastRefusedCharacter keeps the whole code point.
    m_lastRefused = QString::fromUcs4(&*added, 1).front();
    return Invalid;
}

QString refusedCharacterHint(int row, const QString &entryName, QChar character) {
    // Characters below 128 are described by describeBreakingByte; any other character is quoted as
    // it is.
    const QString what = character.unicode() < 128 ? describeBreakingByte(char(character.unicode()))
                                                   : QObject::tr("\"%1\"").arg(character);
    return QObject::tr("%1: %2 cannot be stored in a SIM entry; it was not taken.")
        .arg(gridEntry(row, entryName), what);
}

QString refusedCharacterHint(const QString &entry, const EntryFieldValidator &validator,
                             const CodePageCodec &codePage) {
    // A breaking-character refusal is described from the stored code point narrowed to one byte; a
    // code-page refusal is described by notInCodePage.
    if (!validator.lastRefusedNotInCodePage())
        return QObject::tr("%1: %2 cannot be stored in a SIM entry; it was not taken.")
            .arg(entry, describeBreakingByte(char(validator.lastRefusedCharacter())));
    return QObject::tr("%1: %2; it was not taken.")
        .arg(entry, notInCodePage(codePage, validator.lastRefusedCharacter()));
}

void refuseUnstorableCharacters(QLineEdit *edit, const CodePageCodec *codePage,
                                const std::function<QString()> &entry) {
    // The validator is a child of the edit and is deleted with it.
    auto *validator = new EntryFieldValidator(codePage, edit);
    edit->setValidator(validator);
    // The entry description is asked for only when a character is refused, so it names the entry
    // as it is at that moment.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator, codePage, entry] {
        // setText resets the modified flag before it validates; the user's edits set it.
        if (validator->lastRefused() && edit->isModified())
            showHint(edit, refusedCharacterHint(entry(), *validator, *codePage));
    });
}

PhoneBookCellDelegate::PhoneBookCellDelegate(const CodePageCodec *codePage, QObject *parent)
    : QStyledItemDelegate(parent), m_codePage(codePage) {}

QWidget *PhoneBookCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const {
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    auto *validator = new EntryFieldValidator(m_codePage, editor);
    editor->setValidator(validator);
    // A persistent index follows the cell if rows are inserted or removed while the editor is
    // open, and turns invalid if the row goes.
    const QPersistentModelIndex cell(index);
    const CodePageCodec *codePage = m_codePage;
    connect(editor, &QLineEdit::inputRejected, editor, [editor, validator, cell, codePage] {
        const std::optional<QChar> refused = validator->lastRefused();
        // The cell's own text, set when the editor opens, is not the user's edit.
        if (!refused || !cell.isValid() || !editor->isModified())
            return;
        // The entry is named from column 0 of the edited row and numbered from 1; e.g. row index 2
        // with an empty name gives "Row 3".
        const QString name = cell.model()->index(cell.row(), 0).data().toString();
        showHint(editor, validator->lastRefusedNotInCodePage()
                             ? refusedCharacterHint(gridEntry(cell.row() + 1, name), *validator, *codePage)
                             : refusedCharacterHint(cell.row() + 1, name, *refused));
    });
    // What the unit could not store is marked as it is typed, as the grid marks it once taken.
    if (const auto *rows = qobject_cast<const PhoneBookModel *>(index.model())) {
        // The palette at creation is kept so that each change starts from it: a text that becomes
        // writable again loses both the tint and its tooltip.
        const QPalette normal = editor->palette();
        connect(editor, &QLineEdit::textChanged, editor, [editor, rows, cell, normal](const QString &text) {
            const QString reason =
                cell.isValid() ? rows->unwritableReason(cell.row(), cell.column(), text) : QString();
            QPalette palette = normal;
            if (!reason.isEmpty())
                palette.setColor(QPalette::Base, PhoneBookModel::unwritableTint());
            editor->setPalette(palette);
            editor->setToolTip(reason);
        });
    }
    return editor;
}

} // namespace oxa
