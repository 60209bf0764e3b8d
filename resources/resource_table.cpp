// Assembles the application's resource table and registers it as the
// executable's resources while the program's static objects are constructed,
// so every call into the platform, main's first one included, finds it.
// The resources are an object library: this file is linked into every
// program that links them, and the registration cannot be dropped.
#include "resources/resources.h"

namespace lettersum {

namespace {

constexpr std::uint8_t dialogIncludeName[] = {'d', 'l', 'g', '.', 'h', '\0'};

} // namespace

std::span<const std::uint8_t> dialogInclude() {
    return dialogIncludeName;
}

const pm::ResourceTable& lettersumResources() {
    static const pm::DialogTemplate dialogs[] = {mainDialogTemplate(), productInfoTemplate()};
    static const pm::TextBundle strings[] = {stringBundle()};
    static const pm::TextBundle messages[] = {messageBundle()};
    static const pm::HelpTable helpTables[] = {helpTable()};
    static const pm::HelpSubtable helpSubtables[] = {commandsHelpSubtable(),
                                                     productInfoHelpSubtable()};
    static const pm::BinaryResource binaries[] = {
        {RT_POINTER, 1, applicationIcon()},
        {RT_DLGINCLUDE, 1, dialogInclude()},
    };
    static const pm::ResourceTable table = {dialogs,    strings,       messages,
                                            helpTables, helpSubtables, binaries};
    return table;
}

namespace {

[[maybe_unused]] const bool registered = [] {
    pm::setExecutableResources(&lettersumResources());
    return true;
}();

} // namespace

} // namespace lettersum
