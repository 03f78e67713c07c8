#include <QtGlobal>

#include <cstdint>

// The parsers log what they refuse; a million log lines would drown libFuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}
