// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The protocol as a formatted document, built by a word processor from a stream of macro
// commands ("[FileNew]", "[Insert \"...\"]", "[TextToTable ...]", ...). The stream is the same
// whatever executes it; a transport sends it in batches.
//
//   WordCommands            the ordered command list of one export
//   insertFontCommand       a new paragraph, then the report font at a size
//   insertChemTextCommands  a compound name with its subscripts
//   buildWordProtocol       the whole stream of the preview's word command
//   WordTransport           the link to whatever executes the commands
//   sendWordCommands        sends the list in batches of a little over 1800 characters
//
// A typical call: the preview builds the stream with `buildWordProtocol`, then
// `sendWordCommands(commands, transport)`; the transport of this program executes the commands
// into a document of its own and puts it on the clipboard (word_document.h).

#include "app/app_settings.h"
#include "output/protocol.h"
#include "output/report_captions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::output {

// Batches are sent once their length passes this many characters.
constexpr std::size_t kWordBatchThreshold = 1800;

// A text from the worksheet, the layout or the settings made safe inside a quoted string: every
// double quote becomes \" + Chr$(34) + \" (the string is closed, the quote character added and
// the string opened again), so it shows as a quote and never ends the string.
std::string quoteForWord(std::string_view text);

// The word processor's number of one of the sixteen standard colours (0x00BBGGRR): black 1,
// blue 2, cyan 3, green 4, magenta 5, red 6, yellow 7, white 8, dark blue 9, dark cyan 10, dark
// green 11, dark magenta 12, dark red 13, dark yellow 14, dark grey 15, light grey 16; any other
// value 0 (automatic).
int wordColorIndex(std::uint32_t colour);
// The colour of a word processor's colour number; black for 0 and unknown numbers.
std::uint32_t wordColorValue(int index);

class WordCommands {
public:
    void clear() { m_commands.clear(); }
    void add(std::string text) { m_commands.push_back(std::move(text)); }
    const std::vector<std::string>& commands() const { return m_commands; }
    std::size_t size() const { return m_commands.size(); }

    // "[Insert \"\r\n\"][Font \"{font}\", {size}]": a new paragraph in the report font.
    void insertFontCommand(const std::string& fontName, int size);
    // The name with its lowered runs as subscripts: for each change of class the run so far is
    // inserted and the subscript switched; the name always begins with an insertion of the empty
    // run and "[Subscript 0]" and ends with "[Insert \"{run}\"][Subscript 0]".
    void insertChemTextCommands(std::string_view name);

private:
    std::vector<std::string> m_commands;
};

// What the stream of the word command depends on besides the worksheet.
struct WordProtocolInput {
    ProtocolOptions options;
    ReportCaptions captions;
    app::AppSettings font; // PrintFont* fields
    double vesselWeight = 0;
    std::string now; // date and time after the date label
};

// The stream of the preview's word command, in its order: new document, the top, date and
// title blocks, the bookmark where the table begins, the heading row, one row per selected
// line, text to table, borders, the heading row's frame, the heavy line after the reagents
// (when reagent rows were written and both sides are shown), the report font's style over
// everything, cut and close without saving. Clears `commands` first.
void buildWordProtocol(WordCommands& commands, const ProtocolLines& lines,
                       const WordProtocolInput& input);

// The link to the word processor. `open` connects; `execute` sends one batch of concatenated
// commands and answers whether it was accepted; `close` ends the link.
class WordTransport {
public:
    virtual ~WordTransport() = default;
    virtual bool available() const = 0;
    virtual bool open() = 0;
    virtual bool execute(const std::string& batch) = 0;
    virtual void close() = 0;
};

// Sends the commands in order: a batch is sent as soon as its length passes 1800 characters,
// the rest (even when empty) last. False when the transport is not available, the link does not
// open or a batch is refused; after a failed batch nothing more is sent. On success the list
// is emptied; after a failure it keeps the stream.
bool sendWordCommands(WordCommands& commands, WordTransport& transport);

} // namespace molverix::output
