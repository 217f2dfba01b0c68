/*
 * Plans writing a phone book into a unit's SIM: the entries of writeKeys() first, then grid rows,
 * each stored under the next free SIM index. WriteSequence hands out one action at a time. start()
 * resets it and yields an attention command; each next() yields a write, a skip or the delete of a
 * leftover index, and last a read of all entries, which it then keeps returning. Its constructor
 * looks ahead for the first entry whose command cannot be built. checkWholeWrite and
 * describeWriteProblems check and word the whole write beforehand, and planWrite collects every
 * action in order.
 */
#include "device/writeplan.h"

#include "device/entryline.h"
#include "params/fieldcheck.h"

#include <QObject>

#include <utility>

namespace oxa {

namespace {
// The wait set on each write, skip and delete step; start and the finishing read set none.
constexpr int StepPauseMs = 200;
}

WriteSequence::WriteSequence(QList<QByteArray> keyValues, QList<WriteRow> rows, int simSize)
    : m_keyValues(std::move(keyValues)), m_rows(std::move(rows)), m_simSize(simSize) {
    // Walk the entries the way the sequence will use indexes, up to the last one that fits.
    int index = 1;
    const qsizetype total = WriteKeyCount + m_rows.size();
    // Only entries that get an index are walked. Empties are passed over without using one, and
    // the walk stops once the indexes run out, so an entry that would never be written is not
    // reported.
    for (qsizetype i = 0; i < total && index <= m_simSize; ++i) {
        const bool isKey = i < WriteKeyCount;
        const QByteArray &name = isKey ? writeKeys()[i] : m_rows[i - WriteKeyCount].name;
        const QByteArray value = isKey ? keyValue(int(i)) : m_rows[i - WriteKeyCount].number;
        if (name.isEmpty() || value.isEmpty())
            continue;
        const Command command = at::writeEntry(index, value, name);
        if (!command.ok()) {
            // The row is 0 for a key and the 1-based grid row otherwise; the index the entry would
            // have taken is kept.
            m_refusal = WriteRefusal{name, isKey ? 0 : int(i - WriteKeyCount + 1), index, command.refused};
            break;
        }
        ++index;
    }
}

QByteArray WriteSequence::keyValue(int key) const {
    // A key with no value reads as empty, so its step becomes a skip.
    return key < m_keyValues.size() ? m_keyValues[key] : QByteArray();
}

WriteAction WriteSequence::start() {
    m_previous = WriteAction{};
    m_writeStep = 0;
    m_simWriteIndex = 1;
    m_finished = false;
    m_current = WriteAction{};
    m_current.kind = WriteAction::Kind::Start;
    m_current.command = at::attention();
    return m_current;
}

WriteAction WriteSequence::next() {
    // Once finished, every call returns the read again without moving on.
    if (m_finished)
        return m_current;
    m_previous = m_current;
    ++m_writeStep;
    // The finish comes as soon as the indexes are used up, even with rows left. With simSize 2 and
    // three entries, two writes are followed by the read, and the third entry is never sent. With
    // simSize 5 and three writes, indexes 4 and 5 are deleted first.
    if (m_simWriteIndex > m_simSize) {
        m_finished = true;
        m_current = WriteAction{};
        m_current.kind = WriteAction::Kind::Finish;
        m_current.writeStep = m_writeStep;
        m_current.command = at::readEntries(m_simSize);
        return m_current;
    }
    if (m_writeStep <= WriteKeyCount) {
        m_current = entry(writeKeys()[m_writeStep - 1], keyValue(m_writeStep - 1));
    } else if (const qsizetype row = m_writeStep - WriteKeyCount; row <= m_rows.size()) {
        m_current = entry(m_rows[row - 1].name, m_rows[row - 1].number);
    } else {
        m_current = WriteAction{};
        m_current.kind = WriteAction::Kind::Delete;
        m_current.simIndex = m_simWriteIndex;
        m_current.command = at::deleteEntry(m_simWriteIndex);
        m_current.log = QStringLiteral("delete SIM") + QString::number(m_simWriteIndex);
        ++m_simWriteIndex;
    }
    m_current.writeStep = m_writeStep;
    m_current.pauseBeforeMs = StepPauseMs;
    return m_current;
}

// One entry of the write: an empty name or value costs an "AT" exchange and no index.
WriteAction WriteSequence::entry(const QByteArray &name, const QByteArray &value) {
    WriteAction action;
    action.name = name;
    const Command command = at::writeEntry(m_simWriteIndex, value, name);
    // A refused command is skipped too, and it leaves the index free for the next entry.
    if (name.isEmpty() || value.isEmpty() || !command.ok()) {
        action.kind = WriteAction::Kind::Skip;
        action.command = at::attention();
        action.log = QStringLiteral("---");
        return action;
    }
    action.kind = WriteAction::Kind::Write;
    action.simIndex = m_simWriteIndex;
    action.command = command.line;
    action.log = QStringLiteral("SIM") + QString::number(m_simWriteIndex);
    ++m_simWriteIndex;
    return action;
}

QList<WriteProblem> checkWholeWrite(const QList<QByteArray> &keyValues, const QList<WriteRow> &rows,
                                    const SimGeometry &sim) {
    QList<WriteProblem> problems;
    int stored = 0;
    const qsizetype total = WriteKeyCount + rows.size();
    for (qsizetype i = 0; i < total; ++i) {
        const bool isKey = i < WriteKeyCount;
        const int gridRow = isKey ? 0 : int(i - WriteKeyCount + 1);
        const QByteArray &name = isKey ? writeKeys()[i] : rows[i - WriteKeyCount].name;
        const QByteArray value = isKey ? keyValues.value(i) : rows[i - WriteKeyCount].number;
        if (name.isEmpty() || value.isEmpty())
            continue; // not stored: costs an "AT" and no index
        const auto problem = [&](WriteProblem::Kind kind, CommandField field) {
            WriteProblem found;
            found.kind = kind;
            found.entryName = name;
            found.gridRow = gridRow;
            found.field = field;
            return found;
        };
        // Each field with a byte the command cannot carry adds its own problem, and one entry can
        // gather several kinds.
        for (const auto &[field, text] :
             {std::pair{CommandField::Name, name}, std::pair{CommandField::Number, value}}) {
            if (const std::optional<char> byte = firstCommandBreakingByte(text)) {
                WriteProblem found = problem(WriteProblem::Kind::BreakingByte, field);
                found.byte = *byte;
                problems.append(found);
            }
        }
        // A length of 0 means no limit is known, so nothing is checked.
        if (sim.textLength > 0 && name.size() > sim.textLength) {
            WriteProblem found = problem(WriteProblem::Kind::NameTooLong, CommandField::Name);
            found.length = int(name.size());
            problems.append(found);
        }
        if (sim.numberLength > 0 && value.size() > sim.numberLength) {
            WriteProblem found = problem(WriteProblem::Kind::NumberTooLong, CommandField::Number);
            found.length = int(value.size());
            problems.append(found);
        }
        // stored counts entries that take an index. With sim.size 3, the fourth stored entry and
        // each one after it adds a DoesNotFit.
        if (++stored > sim.size)
            problems.append(problem(WriteProblem::Kind::DoesNotFit, CommandField::None));
    }
    return problems;
}

QString unwritableFieldReason(QByteArrayView text, CommandField field, const SimGeometry &sim) {
    if (const std::optional<char> byte = firstCommandBreakingByte(text))
        return QObject::tr("Holds %1, which the unit's command cannot carry.")
            .arg(describeBreakingByte(*byte));
    // The byte check wins: a field with a breaking byte and too many characters reports only the
    // byte. A 20-character name with textLength 16 gives "20 characters; the unit stores at most
    // 16."
    const int limit = field == CommandField::Name ? sim.textLength : sim.numberLength;
    if (limit > 0 && text.size() > limit)
        return QObject::tr("%1 characters; the unit stores at most %2.").arg(text.size()).arg(limit);
    return {};
}

QString describeWriteProblems(const QList<WriteProblem> &problems, const SimGeometry &sim,
                              const CodePageCodec &codec) {
    constexpr qsizetype Shown = 15;
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < Shown; ++i) {
        const WriteProblem &problem = problems[i];
        // A row is named by its grid row and decoded name; a key has row 0 and shows its decoded
        // name only.
        const QString entry = problem.gridRow > 0 ? QObject::tr("phone-book row %1 (%2)")
                                                        .arg(problem.gridRow)
                                                        .arg(codec.decode(problem.entryName))
                                                  : codec.decode(problem.entryName);
        switch (problem.kind) {
        case WriteProblem::Kind::BreakingByte:
            lines << QObject::tr("- %1: its %2 holds %3, which the unit's command cannot carry")
                         .arg(entry, commandFieldName(problem.field), describeBreakingByte(problem.byte));
            break;
        case WriteProblem::Kind::NameTooLong:
            lines << QObject::tr("- %1: the name has %2 characters; the unit stores at most %3")
                         .arg(entry)
                         .arg(problem.length)
                         .arg(sim.textLength);
            break;
        case WriteProblem::Kind::NumberTooLong:
            lines << QObject::tr("- %1: the number has %2 characters; the unit stores at most %3")
                         .arg(entry)
                         .arg(problem.length)
                         .arg(sim.numberLength);
            break;
        case WriteProblem::Kind::DoesNotFit:
            lines
                << QObject::tr("- %1: no SIM index is left for it (the SIM has %2)").arg(entry).arg(sim.size);
            break;
        }
    }
    // Past 15 problems only a count is added: 18 give 15 lines and "- and 3 more".
    if (problems.size() > Shown)
        lines << QObject::tr("- and %1 more").arg(problems.size() - Shown);
    return lines.join(QLatin1Char('\n'));
}

QList<WriteAction> planWrite(const QList<QByteArray> &keyValues, const QList<WriteRow> &rows, int simSize) {
    WriteSequence sequence(keyValues, rows, simSize);
    QList<WriteAction> actions{sequence.start()};
    // The start action comes first and the finishing read of all entries last.
    while (!sequence.finished())
        actions.append(sequence.next());
    return actions;
}

} // namespace oxa
