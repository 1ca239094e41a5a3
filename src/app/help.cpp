/*
 * Keeps a window's help context as a dynamic property on the widget and runs the message boxes,
 * which block until they are dismissed.
 */
#include "app/help.h"

#include <QWidget>

namespace molverix::app {

// Provisional: no help window yet; message boxes without F1.
void ShowHelpTopic(int) {}

// A second call overwrites the property, so a window holds one context.
void SetHelpContext(QWidget* window, int context) {
    window->setProperty("helpContext", context);
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons, int) {
    QMessageBox box(icon, QStringLiteral("Molverix"), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace molverix::app
