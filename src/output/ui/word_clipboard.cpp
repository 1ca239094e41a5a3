// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/word_clipboard.h"

#include "ui/ui_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace molverix::output {

bool WordProcessorAvailable() {
    static const bool available = QGuiApplication::clipboard() != nullptr;
    return available;
}

std::unique_ptr<WordTransport> MakeClipboardTransport() {
    return std::make_unique<DocumentTransport>([](const WordDocument& document) {
        auto* data = new QMimeData;
        data->setHtml(ui::ToQString(DocumentToHtml(document)));
        const QByteArray rtf = QByteArray::fromStdString(DocumentToRtf(document));
        data->setData(QStringLiteral("text/rtf"), rtf);
        data->setData(QStringLiteral("application/rtf"), rtf);
        data->setText(ui::ToQString(DocumentToPlainText(document)));
        QGuiApplication::clipboard()->setMimeData(data);
    });
}

} // namespace molverix::output
