/*
 * A tab widget with a choice of tab bar and a state with no page chosen. clearCurrentPage() adds a
 * hidden, empty tab and makes it current, and choosing any other tab removes that tab and deletes
 * it later.
 */
#include "app/pagecontrol.h"

#include "app/icontabbar.h"
#include "app/rowstabbar.h"

namespace oxa {

PageControl::PageControl(Tabs tabs, QWidget *parent) : QTabWidget(parent) {
    if (tabs == Tabs::Icons) {
        setTabBar(new IconTabBar(this));
        setIconSize({40, 40});
    } else if (tabs == Tabs::Rows) {
        setTabBar(new RowsTabBar(this));
    }
    tabBar()->setUsesScrollButtons(false);
    // Choosing a page ends the state of none chosen.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        // Nothing is done while there is no placeholder or it is itself current, as right after
        // clearCurrentPage() switches to it.
        if (!m_noPage || currentWidget() == m_noPage)
            return;
        removeTab(indexOf(m_noPage));
        m_noPage->deleteLater();
        m_noPage = nullptr;
    });
}

void PageControl::clearCurrentPage() {
    if (!m_noPage) {
        m_noPage = new QWidget(this);
        setTabVisible(addTab(m_noPage, QString()), false);
    }
    setCurrentWidget(m_noPage);
}

bool PageControl::hasCurrentPage() const {
    // The hidden placeholder being current counts as no page.
    return currentWidget() && currentWidget() != m_noPage;
}

} // namespace oxa
