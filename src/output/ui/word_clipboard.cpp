// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/word_clipboard.h"

#include "ui/ui_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace molverix::output {

// Offers the clipboard as the target of the word export, placing one finished document there in
// several formats at once. Availability is determined on the first call and remembered, so the GUI
// application must exist by then.
bool wordProcessorAvailable() {
    static const bool available = QGuiApplication::clipboard() != nullptr;
    return available;
}

std::unique_ptr<WordTransport> makeClipboardTransport() {
    return std::make_unique<DocumentTransport>([](const WordDocument& document) {
        // The clipboard takes ownership of this object, so it is not deleted here.
        auto* data = new QMimeData;
        data->setHtml(ui::toQString(documentToHtml(document)));
        const QByteArray rtf = QByteArray::fromStdString(documentToRtf(document));
        // The same RTF bytes go under both MIME names, since programs differ in which one they
        // look for.
        data->setData(QStringLiteral("text/rtf"), rtf);
        data->setData(QStringLiteral("application/rtf"), rtf);
        data->setText(ui::toQString(documentToPlainText(document)));
        QGuiApplication::clipboard()->setMimeData(data);
    });
}

} // namespace molverix::output
