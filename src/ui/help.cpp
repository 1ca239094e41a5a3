// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help.h"

#include "app/help_hook.h"
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace molverix::ui {

namespace {

// Brings help requests from F1, menus and code to one lazily created window. setHelpContext stores
// a number on a widget or action and installs the application-wide key filter; the filter looks
// that number up on F1 and calls showHelpTopic. The request then passes through the shared hook,
// whose engine function drives the window. The window pointer, the hook and the filter are
// function statics, so they come into being at first use.
constexpr const char* kHelpContextProperty = "helpContext";

// A QPointer turns null by itself when the window is destroyed, so a request after quitHelp can
// create a new one.
QPointer<HelpWindow>& helpWindowPointer() {
    static QPointer<HelpWindow> window;
    return window;
}

void freeHelpWindow() {
    delete helpWindowPointer().data();
}

// The help window, created at the first request and kept until the help is quit or the
// application object goes away.
HelpWindow& helpWindow() {
    QPointer<HelpWindow>& window = helpWindowPointer();
    if (window.isNull()) {
        window = new HelpWindow;
        // The static's initialiser runs once, so a window created again after Quit does not
        // register the routine a second time. A widget must be deleted before the application
        // object is gone.
        static const bool cleanupAdded = [] {
            qAddPostRoutine(freeHelpWindow);
            return true;
        }();
        (void)cleanupAdded;
    }
    return *window;
}

// The help engine behind the hook: shows topics in the help window.
void helpEngine(app::HelpCommandCode command, int data) {
    switch (command) {
    case app::HelpCommandCode::Context:
        helpWindow().showTopic(data);
        break;
    case app::HelpCommandCode::Contents:
        // Unlike Context, this ignores `data` and adds the language offset here: 71250 becomes
        // 71350 in English.
        helpWindow().showTopic(kHelpContents + app::helpContextOffset(app::currentLanguage()));
        break;
    case app::HelpCommandCode::Quit:
        // Asks the pointer and not helpWindow(), which would create a window just to close it.
        // Hiding takes effect now, while deleteLater waits for the event loop.
        if (HelpWindow* window = helpWindowPointer().data()) {
            window->hide();
            window->deleteLater();
        }
        break;
    }
}

app::HelpHook& helpHook() {
    static app::HelpHook hook(helpEngine);
    return hook;
}

// 0 stands for no context: a null object, an unset property or a value that is no number.
int contextOf(const QObject* object) {
    if (object == nullptr) {
        return 0;
    }
    const QVariant value = object->property(kHelpContextProperty);
    return value.isValid() ? value.toInt() : 0;
}

// F1 anywhere in the program: the highlighted item of an open menu, else the innermost widget
// from the one that has the key up to its window that carries a help context.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter also sees events sent to objects that are no widgets; the cast in
        // the loop below relies on their being left out.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
            return false;
        }
        int context = 0;
        if (const auto* menu = qobject_cast<QMenu*>(watched)) {
            context = contextOf(menu->activeAction());
        } else if (const auto* bar = qobject_cast<QMenuBar*>(watched)) {
            context = contextOf(bar->activeAction());
        }
        // Starts at the watched widget and stops at the first positive context. parentWidget()
        // also leads out of a window, so a dialog without a context takes its parent's.
        for (auto* widget = static_cast<QWidget*>(watched); context <= 0 && widget != nullptr;
             widget = widget->parentWidget()) {
            context = contextOf(widget);
        }
        if (context <= 0) {
            return false;
        }
        showHelpTopic(context);
        return true;
    }
};

void installKeyFilter() {
    static QPointer<HelpKeyFilter> filter;
    // Without an application object nothing is installed, and the next setHelpContext call tries
    // again. The filter is the application's child and goes with it.
    if (filter.isNull() && QCoreApplication::instance() != nullptr) {
        filter = new HelpKeyFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace

void showHelpTopic(int context) {
    helpHook().showContext(context);
}

void setHelpContext(QWidget* window, int context) {
    window->setProperty(kHelpContextProperty, context);
    installKeyFilter();
}

void setHelpContext(QAction* item, int context) {
    item->setProperty(kHelpContextProperty, context);
    installKeyFilter();
}

QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons, int helpContext) {
    QMessageBox box(icon, QStringLiteral("Molverix"), text, buttons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    if (helpContext > 0) {
        setHelpContext(&box, helpContext);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void installHelpHook() {
    helpHook().resetNesting();
}

void quitHelp() {
    helpHook().runCommand(app::HelpCommandCode::Quit, 0);
}

} // namespace molverix::ui
