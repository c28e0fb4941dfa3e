// The simulated keyboard takes whatever the computer sends: malformed frames, requests
// for unknown parameters, huge counts, out-of-order session messages. It must answer or
// ignore them without crashing.
#include "midi/sim/simkeyboard.h"

#include <cstdint>
#include <memory>

using kyv::vyro::midi::sim::SimKeyboard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::unique_ptr<SimKeyboard> keyboard;
    static int runs = 0;
    // A fresh keyboard now and then, so state from earlier inputs stays bounded.
    if (!keyboard || ++runs % 1000 == 0)
        keyboard = std::make_unique<SimKeyboard>();
    // Inputs are several messages, split at every F7.
    QByteArray message;
    for (size_t i = 0; i < size; ++i) {
        message.append(char(data[i]));
        if (data[i] == 0xF7) {
            keyboard->receive(message);
            message.clear();
        }
    }
    if (!message.isEmpty())
        keyboard->receive(message);
    keyboard->waitIdle(5000);
    keyboard->clearTranscript();
    return 0;
}
