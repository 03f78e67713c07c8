#include "DesktopEntry.h"
#include "FuzzCheck.h"

// An entry read from a file has its type and name, and its program is what its Exec line
// names; the Exec parsers also take the raw text as a line of their own, and a launcher script
// read from it names its interpreter and only programs it could run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    const QString line = QString::fromUtf8(text);
    DesktopEntry::execArguments(line);
    if (const std::optional<DesktopProgram> program = DesktopProgram::fromExec(line))
        FUZZ_REQUIRE(!program->name.isEmpty());
    if (const std::optional<LauncherScript> script = LauncherScript::parse(text)) {
        FUZZ_REQUIRE(!script->interpreter.isEmpty());
        for (const QString& started : script->started)
            FUZZ_REQUIRE(!started.isEmpty() && !started.contains(u'\n'));
    }
    for (const QLocale& locale :
         {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Austria)}) {
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(text, locale);
        if (!entry)
            continue;
        FUZZ_REQUIRE(!entry->type.isEmpty() && !entry->name.isEmpty());
        if (entry->program)
            FUZZ_REQUIRE(!entry->program->name.isEmpty());
    }
    return 0;
}
