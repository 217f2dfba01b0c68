#pragma once

#include "device/serialline.h"

#include <QDialog>

class QComboBox;
class QTimer;

namespace oxa {

// "Select Port": the ports present (with what they are), editable so that a device path can be typed.
// Given a lister, it lists the ports again every second while it is open, so that an adapter plugged in
// late appears; the port the user picked or the text typed stays.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int RefreshIntervalMs = 1000;

    PortDialog(const QList<PortEntry> &ports, const QString &preselect, QWidget *parent = nullptr);

    void setPortLister(PortLister lister);
    QString chosenPort() const;

    // The entry the preselection names: its exact name, COM<n> or a name ending in <n> for a number.
    static int preselectedIndex(const QList<PortEntry> &ports, const QString &preselect);

public slots:
    void refreshPorts();

private:
    void showPorts(const QList<PortEntry> &ports);
    // The preselection, or the first port; a path the list does not hold is shown as typed.
    void applyPreselection();

    QComboBox *m_ports;
    QTimer *m_refresh;
    QList<PortEntry> m_entries;
    PortLister m_lister;
    QString m_preselect;
    // The user has picked a port or typed: the refresh keeps that choice.
    bool m_touched = false;
};

} // namespace oxa
