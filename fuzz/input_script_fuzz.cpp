// An `--input` script file through the script reader, then played: a few headless frames apply the events of
// the first frames to the touches, keys, mouse and head turn.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const auto file = fuzz::WriteScratch("input.json", fuzz::AsText(data, size));
    if (dg::InputScript::Load(file.string())) dg::Engine::Step(4);
    dg::InputScript::Clear();
    dg::Engine::Reset();
    return 0;
}
