#pragma once

// A started window of the variant that shows the module pages, with helpers to read entries into it
// and to act on its trees as a user does.
#include "app/mainwindow.h"
#include "device/unitread.h"
#include "memories/nodetext.h"
#include "params/keyentries.h"
#include "tests/support/fakeseams.h"

#include "tests/support/viewaccess.h"
#include <QTemporaryDir>

#include <QAbstractItemView>

namespace oxa::test {

struct SimEntry {
    QByteArray index;
    QByteArray number;
    QByteArray name;
};

struct MemoryWindow {
    MemoryWindow() : form(fakes.seams(), folder.filePath(QStringLiteral("GSMQuend"))) {
        form.start();
        fakes.port.sent.clear();
        fakes.pause.pauses.clear();
    }

    // A whole listing of a 250-entry SIM, as the receive parser hands it over once its last "OK" came.
    void read(const QList<SimEntry> &entries) {
        Listing listing;
        listing.sim = SimGeometry{250, 40, 18};
        for (const SimEntry &entry : entries)
            listing.entries.append(ReadEntry{entry.index.toInt(), entry.index, entry.number, entry.name});
        form.configuration().applyListing(listing);
    }

    // A listing that holds the one entry of `nodeText` ("4:M12-x[555]"); a selection tree lists it once
    // its memory is chosen, as a click in the all-entries tree chooses it.
    void listNode(const char *treeName, const QByteArray &nodeText) {
        const QByteArray name = nodeName(nodeText);
        if (qstrcmp(treeName, "TreeMemoSel") == 0)
            form.setSelectionPrefix(MemoryKind::Keyboard, nodeMemoryPrefix(nodeText));
        if (qstrcmp(treeName, "TreeButtonsSel") == 0)
            form.setSelectionPrefix(MemoryKind::Button, nodeMemoryPrefix(nodeText));
        read({{nodeIndex(nodeText), nodeNumber(nodeText), name}});
    }

    // The unit takes the change just sent ("OK"), and the re-read that follows lists `entries`; each
    // answer comes after the command it answers.
    void acceptAndReread(const QList<SimEntry> &entries) {
        fakes.port.setDtr(true);
        fakes.port.deliver("OK\r\n");
        fakes.port.deliver("#SPN: Operator\r\nOK\r\n");
        fakes.port.deliver("+CPBR: (1-250),40,18\r\nOK\r\n");
        for (const SimEntry &entry : entries)
            fakes.port.deliver("+CPBR: " + entry.index + ",\"" + entry.number + "\",129,\"" + entry.name +
                               "\"\r\n");
        fakes.port.deliver("OK\r\n");
    }

    QAbstractItemView *tree(const char *name) { return form.ctl<QAbstractItemView>(name); }

    QList<QByteArray> texts(const char *treeName) { return latin1Rows(tree(treeName)); }

    // Selects the node with this text and clicks it, as the mouse would.
    bool click(const char *treeName, const QByteArray &text) {
        return clickText(tree(treeName), QString::fromLatin1(text));
    }

    QTemporaryDir folder;
    FakeSeams fakes;
    MainWindow form;
};

} // namespace oxa::test
