#include "pm/help/help_library.h"

#include "pm/dos/codepage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <system_error>
#include <utility>

namespace pm {
namespace {

constexpr std::string_view kSignature = "# help library v1";
constexpr std::string_view kPanelKeyword = "panel";
constexpr std::string_view kListMark = "- ";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only narrows the view, which still points into the caller's text. A line of nothing but blanks
// becomes empty, which is how parseLine recognises the end of a paragraph.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Appends a span, merging it into the last one when the emphasis agrees.
void appendSpan(std::vector<HelpSpan>& spans, std::string_view text, bool emphasis) {
    // Empty runs are normal: for "*a*" parseSpans flushes one before the first mark and one at the
    // end of the line. Dropping them keeps empty spans out of the block.
    if (text.empty())
        return;
    if (!spans.empty() && spans.back().emphasis == emphasis)
        spans.back().text += text;
    else
        spans.push_back({std::string(text), emphasis});
}

// Splits one line into spans at its '*' marks; false for an emphasis that
// the line does not close.
bool parseSpans(std::string_view line, std::vector<HelpSpan>& spans) {
    // The run collects text until a single '*' flushes it and flips the emphasis: "a *b* c" gives
    // "a " plain, "b" emphasised and " c" plain.
    bool emphasis = false;
    std::string run;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '*') {
            run.push_back(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == '*') {
            // A doubled mark is consumed as a pair and leaves the emphasis alone, so "2**3" yields
            // the text "2*3" and "*a**b*" is one emphasised "a*b".
            run.push_back('*');
            ++i;
        } else {
            appendSpan(spans, run, emphasis);
            run.clear();
            emphasis = !emphasis;
        }
    }
    appendSpan(spans, run, emphasis);
    return !emphasis;
}

// Holds what must survive from one line to the next. An object serves one run, since the panels
// are moved out at its end.
class Parser {
public:
    HelpLibraryParse run(std::string_view text) {
        std::size_t lineNo = 0;
        while (!text.empty() || lineNo == 0) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            ++lineNo;
            // One carriage return goes before anything else looks at the line, because the
            // signature is compared untrimmed and trim does not remove it.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!parseLine(lineNo, line))
                return {std::nullopt, m_error};
            if (text.empty())
                break;
        }
        return {HelpLibrary(std::move(m_panels)), {}};
    }

private:
    bool fail(std::size_t line, std::string message) {
        m_error = {line, std::move(message)};
        return false;
    }

    bool parseLine(std::size_t lineNo, std::string_view raw) {
        if (lineNo == 1)
            return raw == kSignature ? true
                                     : fail(1, "the first line must be \"# help library v1\"");
        const std::string_view line = trim(raw);
        // Only a blank line closes the paragraph here. A comment line leaves m_open as it is, so
        // text after the comment still joins the text before it.
        if (line.empty()) {
            m_open = false;
            return true;
        }
        if (line.front() == '#')
            return true;
        // The word must stand alone: "panels" is ordinary text, while a bare "panel" goes to
        // startPanel and fails there for want of an id.
        if (line.starts_with(kPanelKeyword) &&
            (line.size() == kPanelKeyword.size() || isBlank(line[kPanelKeyword.size()])))
            return startPanel(lineNo, trim(line.substr(kPanelKeyword.size())));
        if (m_panels.empty())
            return fail(lineNo, "text before the first panel");

        HelpPanel& panel = m_panels.back();
        // The line is already trimmed, so a lone "-" has lost its blank and counts as paragraph
        // text.
        const bool listItem = line.starts_with(kListMark);
        const std::string_view content = listItem ? trim(line.substr(kListMark.size())) : line;
        if (listItem || !m_open || panel.blocks.empty() ||
            panel.blocks.back().kind != HelpBlockKind::Paragraph) {
            panel.blocks.push_back(
                {listItem ? HelpBlockKind::ListItem : HelpBlockKind::Paragraph, {}});
        } else {
            // The line break becomes a plain space, even after emphasised text: "one" and "two" on
            // successive lines end up as the single span "one two".
            appendSpan(panel.blocks.back().spans, " ", false);
        }
        if (!parseSpans(content, panel.blocks.back().spans))
            return fail(lineNo, "emphasis not closed on its line");
        // A list item is one line; the next text line starts a paragraph.
        m_open = !listItem;
        return true;
    }

    bool startPanel(std::size_t lineNo, std::string_view rest) {
        const std::size_t idEnd = std::min(rest.find_first_of(" \t"), rest.size());
        const std::string_view idText = rest.substr(0, idEnd);
        unsigned id = 0;
        const auto [ptr, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The whole word must be the number: "12x" stops the conversion early and is refused. The
        // upper bound also keeps the later cast to USHORT from losing bits.
        if (idText.empty() || ec != std::errc() || ptr != idText.data() + idText.size() || id < 1 ||
            id > 0xFFFF)
            return fail(lineNo, "a panel needs a decimal id from 1 to 65535");
        const std::string_view title = trim(rest.substr(idEnd));
        if (title.empty())
            return fail(lineNo, "a panel needs a title");
        // A failed emplace returns the entry already there, which supplies the earlier line number
        // for the message. Ids compare as numbers, so "007" collides with "7".
        const auto [it, inserted] = m_firstLine.emplace(id, lineNo);
        if (!inserted)
            return fail(lineNo, "panel " + std::to_string(id) + " is already defined on line " +
                                    std::to_string(it->second));
        m_panels.push_back({static_cast<USHORT>(id), std::string(title), {}});
        m_open = false;
        return true;
    }

    std::vector<HelpPanel> m_panels;
    std::map<unsigned, std::size_t> m_firstLine;
    bool m_open = false; // the last block is a paragraph that the next text line continues
    HelpLibraryError m_error;
};

} // namespace

std::string HelpBlock::plainText() const {
    std::string text;
    for (const HelpSpan& span : spans)
        text += span.text;
    return text;
}

HelpLibrary::HelpLibrary(std::vector<HelpPanel> panels) : m_panels(std::move(panels)) {
}

// The id is compared at full width, so a value above 65535 matches nothing. The pointer leads into
// the library's own panels and must not outlive them.
const HelpPanel* HelpLibrary::find(ULONG id) const {
    const auto it = std::find_if(m_panels.begin(), m_panels.end(),
                                 [id](const HelpPanel& p) { return p.id == id; });
    return it == m_panels.end() ? nullptr : &*it;
}

HelpLibraryParse parseHelpLibrary(std::string_view text) {
    if (text.size() > kMaxHelpLibraryBytes)
        return {std::nullopt, {0, "the file is too large for a help library"}};
    // Parser works on single bytes. In valid UTF-8 the marks, blanks and line ends it looks for
    // never occur inside a longer character.
    if (!isValidUtf8(text))
        return {std::nullopt, {0, "the file is not UTF-8 text"}};
    if (text.find('\0') != std::string_view::npos)
        return {std::nullopt, {0, "the file holds a zero byte"}};
    return Parser().run(text);
}

HelpLibraryParse readHelpLibrary(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {std::nullopt, {0, "no such file"}};
    // Tested before reading to avoid loading a huge file; parseHelpLibrary tests again on the
    // bytes actually read.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxHelpLibraryBytes)
        return {std::nullopt, {0, "the file is too large for a help library"}};
    // C's streams: a C++ file stream would set up the C++ locale, a quarter
    // of a megabyte of the library's pages that nothing else here needs.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return {std::nullopt, {0, "the file cannot be read"}};
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end and on an error, and the stream must be asked which it was
    // before it is closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed)
        return {std::nullopt, {0, "the file cannot be read"}};
    return parseHelpLibrary(text);
}

std::string plainPanelText(const HelpPanel& panel) {
    std::string text = panel.title;
    const HelpBlock* previous = nullptr;
    for (const HelpBlock& block : panel.blocks) {
        // Neighbouring list items are set apart by one line break, everything else by a blank
        // line: a paragraph and two items give "Title\n\nText\n\n- a\n- b".
        const bool inList = previous != nullptr && previous->kind == HelpBlockKind::ListItem &&
                            block.kind == HelpBlockKind::ListItem;
        text += inList ? "\n" : "\n\n";
        if (block.kind == HelpBlockKind::ListItem)
            text += "- ";
        text += block.plainText();
        previous = &block;
    }
    return text;
}

} // namespace pm
