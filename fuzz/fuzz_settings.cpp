// A settings file or frame model from anywhere: parsed, applied to the editor
// state, written back and parsed again. Errors are the expected outcome of
// most inputs; crashes, hangs and a rewritten text that reads differently are
// not.

#include "settings/settings_io.h"
#include "util/error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bordalys::IniStorage storage;
    try {
        storage.loadText(bytes);
    } catch (const bordalys::Error&) {
        return 0;
    }
    const QByteArray text = storage.text();
    bordalys::IniStorage again;
    again.loadText(text);
    if (again.text() != text)
        std::abort();

    bordalys::EditorState state;
    try {
        bordalys::chargevaleurs(storage, state);
    } catch (const bordalys::Error&) {
    }
    bordalys::IniStorage saved;
    bordalys::enregistrevaleurs(saved, state.settings);
    return 0;
}
