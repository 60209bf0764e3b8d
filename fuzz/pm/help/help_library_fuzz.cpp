// Feeds arbitrary text to the help library parser. A library it accepts
// must keep its promises: panel ids from 1 to 65535, each once, titles not
// empty, and no block text holding a line break.
#include "pm/help/help_library.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pm::HelpLibraryParse parsed = pm::parseHelpLibrary(text);
    if (!parsed.library) {
        if (parsed.error.message.empty())
            std::abort();
        return 0;
    }
    std::set<unsigned> ids;
    for (const pm::HelpPanel& panel : parsed.library->panels()) {
        if (panel.id == 0 || !ids.insert(panel.id).second || panel.title.empty() ||
            parsed.library->find(panel.id) != &panel)
            std::abort();
        for (const pm::HelpBlock& block : panel.blocks) {
            if (block.plainText().find('\n') != std::string::npos)
                std::abort();
        }
        (void)pm::plainPanelText(panel);
    }
    return 0;
}
