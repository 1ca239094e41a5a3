// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/help_file.h"

#include "app/help_topic.h"
#include "app/text_helpers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace molverix::app {

namespace {

// The section markers stop before the `>` because attributes or blanks may follow; `tagAt` checks
// that the name really ends there.
constexpr std::string_view kSectionOpen = "<section";
constexpr std::string_view kSectionClose = "</section";
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";
// Nine digits reach at most 999,999,999, which fits a 32-bit int, so `digitsValue` cannot
// overflow.
constexpr std::size_t kMaxTopicDigits = 9;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether `text` at `pos` starts with the lower-case ASCII `word`, letters compared blind to case.
bool startsWithAt(std::string_view text, std::size_t pos, std::string_view word) {
    // The position is tested first: with `pos` past the end, the unsigned subtraction would wrap
    // to a huge length and the loop would read outside the text.
    if (pos > text.size() || text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerAscii(text[pos + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// Whether the tag name `word` at `pos` ends there ("<section>" or "<section id", not
// "<sections").
bool tagAt(std::string_view text, std::size_t pos, std::string_view word) {
    if (!startsWithAt(text, pos, word)) {
        return false;
    }
    const std::size_t after = pos + word.size();
    // The end-of-text test must come first, as it guards the index. It also lets a file cut off
    // right after "<section" count as a tag, so it is reported as UnclosedTag and not skipped.
    return after == text.size() || isSpace(text[after]) || text[after] == '>' || text[after] == '/';
}

// A single forward pass over the text: `run` looks for sections at the top level and `section`
// consumes one whole element. The first fault ends the parse, and its result is built afresh by
// `fail`, so topics gathered before it are dropped.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    HelpFileContents run() {
        HelpFileContents result;
        // Checked before the scan, which can then search bytewise: in valid UTF-8 the bytes of
        // `<`, `>` and the quotes do not occur inside a longer sequence.
        if (!isValidUtf8(m_text)) {
            return fail(HelpFileFault::InvalidUtf8, firstInvalidByte());
        }
        std::size_t pos = 0;
        while ((pos = m_text.find('<', pos)) != std::string_view::npos) {
            // Comments are tested before sections, so a section that is commented out does not
            // become a topic.
            if (startsWithAt(m_text, pos, kCommentOpen)) {
                const std::size_t end = m_text.find(kCommentClose, pos + kCommentOpen.size());
                if (end == std::string_view::npos) {
                    return fail(HelpFileFault::UnclosedComment, pos);
                }
                pos = end + kCommentClose.size();
            } else if (tagAt(m_text, pos, kSectionOpen)) {
                // On success `section` has moved `pos` past the closing tag; on failure the reason
                // is in `m_failure`.
                if (!section(pos, result)) {
                    return m_failure;
                }
            } else {
                // Steps over this `<` only; another tag outside the sections, even a stray
                // `</section>`, is passed by.
                ++pos;
            }
        }
        if (result.topics.empty()) {
            // There is no place to point at, so npos leaves the line at 0.
            return fail(HelpFileFault::NoTopics, std::string_view::npos);
        }
        return result;
    }

private:
    // Reads the section whose tag starts at `pos` into `result` and moves `pos` past its end.
    bool section(std::size_t& pos, HelpFileContents& result) {
        // Kept because faults of the whole section are reported at its opening tag, not where the
        // scan stopped.
        const std::size_t open = pos;
        const std::size_t tagEnd = endOfTag(pos + kSectionOpen.size());
        if (tagEnd == std::string_view::npos) {
            m_failure = fail(HelpFileFault::UnclosedTag, open);
            return false;
        }
        // For `<section id="71252">` at offset 0 the name takes 8 bytes and `>` is at 19, so the
        // attributes are the 11 bytes from offset 8 on.
        const std::string_view attributes =
            m_text.substr(open + kSectionOpen.size(), tagEnd - open - kSectionOpen.size());
        const int number = topicNumber(attributes);
        if (number <= 0) {
            m_failure = fail(HelpFileFault::BadTopicNumber, open);
            return false;
        }
        // `emplace` below would silently keep the first topic of a number, so a repeated one has
        // to be caught here.
        if (result.topics.count(number) != 0) {
            m_failure = fail(HelpFileFault::DuplicateTopic, open);
            return false;
        }
        const std::size_t bodyStart = tagEnd + 1;
        std::size_t scan = bodyStart;
        while ((scan = m_text.find('<', scan)) != std::string_view::npos) {
            if (startsWithAt(m_text, scan, kCommentOpen)) {
                const std::size_t end = m_text.find(kCommentClose, scan + kCommentOpen.size());
                if (end == std::string_view::npos) {
                    m_failure = fail(HelpFileFault::UnclosedComment, scan);
                    return false;
                }
                // Skipping the whole comment keeps a `</section>` written inside it from ending
                // the topic.
                scan = end + kCommentClose.size();
            } else if (tagAt(m_text, scan, kSectionOpen)) {
                m_failure = fail(HelpFileFault::NestedSection, scan);
                return false;
            } else if (tagAt(m_text, scan, kSectionClose)) {
                const std::size_t closeEnd = m_text.find('>', scan);
                if (closeEnd == std::string_view::npos) {
                    m_failure = fail(HelpFileFault::UnclosedTag, scan);
                    return false;
                }
                HelpTopicHtml topic =
                    normalizeHelpTopic(m_text.substr(bodyStart, scan - bodyStart));
                if (topic.fault != HelpFileFault::None) {
                    // The topic's offset counts from the start of the body; adding `bodyStart`
                    // makes it an offset in the file, which `fail` needs to count lines.
                    m_failure = fail(topic.fault, bodyStart + topic.offset);
                    return false;
                }
                result.topics.emplace(number, std::move(topic.html));
                // The caller's position changes only here, once the topic has been stored.
                pos = closeEnd + 1;
                return true;
            } else {
                ++scan;
            }
        }
        // No closing tag was found up to the end of the text.
        m_failure = fail(HelpFileFault::UnclosedSection, open);
        return false;
    }

    // The position of the `>` that ends a tag whose attributes start at `pos`; quoted attribute
    // values may hold a `>`.
    std::size_t endOfTag(std::size_t pos) const {
        // Holds the quote character that opened the current value, or NUL outside one; only the
        // same character closes it, so an apostrophe inside double quotes is plain text.
        char quote = '\0';
        for (; pos < m_text.size(); ++pos) {
            const char c = m_text[pos];
            if (quote != '\0') {
                if (c == quote) {
                    quote = '\0';
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return pos;
            }
        }
        return std::string_view::npos;
    }

    // The number of the `id` attribute: 1 to 9 decimal digits, quoted or not; 0 when the id is
    // missing, empty, holds anything else or is 0.
    static int topicNumber(std::string_view attributes) {
        // Walks the attributes from left to right until it meets `id`. Each round consumes at
        // least one character or returns, so the loop ends.
        std::size_t pos = 0;
        const auto skipSpace = [&] {
            while (pos < attributes.size() && isSpace(attributes[pos])) {
                ++pos;
            }
        };
        while (true) {
            skipSpace();
            const std::size_t nameStart = pos;
            while (pos < attributes.size() && !isSpace(attributes[pos]) && attributes[pos] != '=' &&
                   attributes[pos] != '/') {
                ++pos;
            }
            // An empty name means a `/`, which is skipped, the end of the attributes, or a `=`
            // without a name; the last two give 0.
            if (pos == nameStart) {
                if (pos < attributes.size() && attributes[pos] == '/') {
                    ++pos;
                    continue;
                }
                return 0;
            }
            const std::string_view name = attributes.substr(nameStart, pos - nameStart);
            skipSpace();
            // Stays empty for an attribute without `=`, so a bare `id` yields 0.
            std::string_view value;
            if (pos < attributes.size() && attributes[pos] == '=') {
                ++pos;
                skipSpace();
                if (pos < attributes.size() &&
                    (attributes[pos] == '"' || attributes[pos] == '\'')) {
                    const char quote = attributes[pos++];
                    const std::size_t end = attributes.find(quote, pos);
                    if (end == std::string_view::npos) {
                        return 0;
                    }
                    value = attributes.substr(pos, end - pos);
                    pos = end + 1;
                } else {
                    const std::size_t valueStart = pos;
                    while (pos < attributes.size() && !isSpace(attributes[pos])) {
                        ++pos;
                    }
                    value = attributes.substr(valueStart, pos - valueStart);
                }
            }
            // The length test keeps longer names such as "idx" out. The first `id` decides, even
            // when its value is bad.
            if (name.size() == 2 && startsWithAt(name, 0, "id")) {
                return digitsValue(value);
            }
        }
    }

    static int digitsValue(std::string_view digits) {
        if (digits.empty() || digits.size() > kMaxTopicDigits) {
            return 0;
        }
        int value = 0;
        for (const char c : digits) {
            // Signs and blanks are refused too, so " 71252" in quotes gives 0, while leading zeros
            // are accepted: "007" is 7.
            if (c < '0' || c > '9') {
                return 0;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    }

    std::size_t firstInvalidByte() const {
        std::size_t pos = 0;
        while (pos < m_text.size()) {
            // A length of 0 marks the byte where no valid sequence starts; other lengths lead to
            // the next sequence.
            const std::size_t length = utf8SequenceLength(m_text, pos);
            if (length == 0) {
                return pos;
            }
            pos += length;
        }
        return std::string_view::npos;
    }

    HelpFileContents fail(HelpFileFault fault, std::size_t pos) const {
        HelpFileContents result;
        result.status = HelpFileStatus::Malformed;
        result.fault = fault;
        if (pos != std::string_view::npos) {
            result.line =
                1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + pos, '\n'));
        }
        return result;
    }

    // A view, not a copy: the text must outlive the parser.
    std::string_view m_text;
    HelpFileContents m_failure;
};

HelpFileContents withStatus(HelpFileStatus status) {
    HelpFileContents result;
    result.status = status;
    return result;
}

} // namespace

HelpFileContents parseHelpFile(std::string_view text) {
    // The topics returned are strings of their own, so the caller may discard `text` afterwards.
    return Parser(text).run();
}

HelpFileContents loadHelpFile(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code these file system calls report failures through it instead of throwing.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, which may be set for a missing file as well; the other order could
    // report it as Unreadable.
    if (status.type() == fs::file_type::not_found) {
        return withStatus(HelpFileStatus::Missing);
    }
    // Refuses directories, and also devices and pipes, whose size says nothing about what they
    // would deliver.
    if (error || !fs::is_regular_file(status)) {
        return withStatus(HelpFileStatus::Unreadable);
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        return withStatus(HelpFileStatus::Unreadable);
    }
    if (size > kMaxHelpFileBytes) {
        return withStatus(HelpFileStatus::TooLarge);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return withStatus(HelpFileStatus::Unreadable);
    }
    // Read at most one byte past the limit, so a file that grew after the size test is still
    // refused instead of being read whole.
    std::string text(kMaxHelpFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end of the file sets the fail and end bits, which is the normal case here; only
    // the bad bit means a read error.
    if (in.bad()) {
        return withStatus(HelpFileStatus::Unreadable);
    }
    // Cuts the buffer to the bytes really read, so the zero padding does not reach the parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The buffer holds 4,194,305 bytes; filling it proves the file is over the limit of 4,194,304.
    if (text.size() > kMaxHelpFileBytes) {
        return withStatus(HelpFileStatus::TooLarge);
    }
    return parseHelpFile(text);
}

std::vector<std::string> helpFileCandidates(const std::string& name,
                                            const std::string& currentDirectory,
                                            const std::string& executableDirectory) {
    namespace fs = std::filesystem;
    if (name.empty()) {
        return {};
    }
    const fs::path file(name);
    if (file.is_absolute()) {
        return {file.string()};
    }
    std::vector<std::string> places;
    // With an empty `currentDirectory` this is the bare name, which the system resolves against
    // the process's working directory.
    places.push_back((fs::path(currentDirectory) / file).string());
    if (!executableDirectory.empty()) {
        const fs::path exeDir(executableDirectory);
        places.push_back((exeDir / file).string());
        // For "/opt/bin" this gives "/opt/share/molverix/" plus the name. The ".." is resolved in
        // the text alone, without following symbolic links.
        places.push_back((exeDir / ".." / "share" / "molverix" / file).lexically_normal().string());
    }
    return places;
}

std::string locateHelpFile(const std::string& name, const std::string& currentDirectory,
                           const std::string& executableDirectory) {
    for (const std::string& place :
         helpFileCandidates(name, currentDirectory, executableDirectory)) {
        // A fresh error for each place: one that cannot be examined is passed over and the search
        // goes on.
        std::error_code error;
        const auto status = std::filesystem::status(place, error);
        // Only existence is tested, so a file found here may still be refused by `loadHelpFile`,
        // and later places are not tried then.
        if (!error && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            return place;
        }
    }
    return {};
}

} // namespace molverix::app
