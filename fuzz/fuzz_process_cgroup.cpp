#include "FuzzCheck.h"
#include "ProcessText.h"

namespace {

// systemd's escaping of a unit name part: every byte outside [A-Za-z0-9:_.] as "\xNN".
QByteArray unitEscaped(const QString& id) {
    QByteArray text;
    for (const char c : id.toUtf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == ':' || c == '_' || c == '.')
            text += c;
        else
            text += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return text;
}

} // namespace

// An application id found in a cgroup text could name a desktop file, and escaped into a unit
// name of its own it reads back unchanged, as a scope and as a service.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    ProcessText::unitApplicationID(text);
    const std::optional<QString> id = ProcessText::applicationID(text);
    if (!id)
        return 0;
    FUZZ_REQUIRE(!id->isEmpty() && !id->contains(u'/'));
    const QByteArray escaped = unitEscaped(*id);
    FUZZ_REQUIRE(ProcessText::unitApplicationID("app-gnome-" + escaped + "-4242.scope") == id);
    FUZZ_REQUIRE(ProcessText::unitApplicationID("app-" + escaped + "@4242.service") == id);
    return 0;
}
