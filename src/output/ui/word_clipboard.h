// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The word transport of this program: the command stream is executed into a document of our
// own (word_document.h) and, at the cut command, the document goes to the clipboard as HTML,
// RTF and plain text, so that it pastes as a formatted table into the usual word processors.

#include "output/word_document.h"

#include <memory>

namespace molverix::output {

// Whether the word command can be offered: the clipboard transport is always there.
bool wordProcessorAvailable();

// A transport whose cut replaces the clipboard's content with the document.
std::unique_ptr<WordTransport> makeClipboardTransport();

} // namespace molverix::output
