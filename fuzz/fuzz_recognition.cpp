/*
 * Runs both format recognisers on arbitrary bytes and traps when either answers differently for
 * the whole input and for its first kRecognitionBytes bytes.
 */
#include "codecs/format_recognition.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Recognition never throws; its answer must not depend on bytes past the head.
    const QByteArrayView head = bordalys::fuzz::bytes(data, size);
    const bordalys::ExtraFormat kind = bordalys::recognizeExtraFormat(head);
    // first() needs a length within the view, and a shorter input has nothing past the head to
    // compare.
    if (head.size() > bordalys::kRecognitionBytes &&
        bordalys::recognizeExtraFormat(head.first(bordalys::kRecognitionBytes)) != kind)
        __builtin_trap();
    const bordalys::ContainerFormat container = bordalys::recognizeContainerFormat(head);
    if (head.size() > bordalys::kRecognitionBytes &&
        bordalys::recognizeContainerFormat(head.first(bordalys::kRecognitionBytes)) != container)
        __builtin_trap();
    return 0;
}
