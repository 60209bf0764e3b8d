// The help library: a text file of help panels, each with a resource id, a
// title and blocks of text (paragraphs and list items) with emphasis. The
// format is described in docs/help-format.md; in short:
//
//   # help library v1          the first line, exactly
//   panel <id> <title>         starts a panel (id 1 to 65535, decimal)
//   text lines                 join into a paragraph; a blank line ends it
//   - text                     one list item
//   *text*                     emphasis within a line (** is a literal *)
//   # anything                 a comment, ignored
//
// The file is UTF-8; texts here stay UTF-8 (the help window converts them
// to the process code page, hosts may show them as they are).
//
// Not here: finding the file, help tables, windows (pm/help/help_manager.h).
#pragma once

#include "pm/api/base.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct HelpSpan {
    std::string text;
    bool emphasis = false;
    friend bool operator==(const HelpSpan&, const HelpSpan&) = default;
};

enum class HelpBlockKind { Paragraph, ListItem };

struct HelpBlock {
    HelpBlockKind kind = HelpBlockKind::Paragraph;
    std::vector<HelpSpan> spans; // adjacent spans differ in emphasis
    /// The block's text without emphasis marks.
    std::string plainText() const;
    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

struct HelpPanel {
    USHORT id = 0;
    std::string title;
    std::vector<HelpBlock> blocks;
};

class HelpLibrary {
public:
    HelpLibrary() = default;
    explicit HelpLibrary(std::vector<HelpPanel> panels);

    /// The panel with that resource id; nullptr when there is none.
    const HelpPanel* find(ULONG id) const;
    std::span<const HelpPanel> panels() const { return m_panels; }

private:
    std::vector<HelpPanel> m_panels; // in file order
};

struct HelpLibraryError {
    std::size_t line = 0; // 1-based; 0 for an error of the whole file
    std::string message;
};

/// A parsed library, or the first error in the text.
struct HelpLibraryParse {
    std::optional<HelpLibrary> library;
    HelpLibraryError error;
};

/// Files larger than this are not help libraries.
inline constexpr std::size_t kMaxHelpLibraryBytes = 4 * 1024 * 1024;

HelpLibraryParse parseHelpLibrary(std::string_view text);

/// Reads and parses a file; the error names what failed.
HelpLibraryParse readHelpLibrary(const std::filesystem::path& path);

/// A panel as plain text: the title, a blank line, then the blocks separated
/// by blank lines, list items introduced by "- ". UTF-8.
std::string plainPanelText(const HelpPanel& panel);

} // namespace pm
