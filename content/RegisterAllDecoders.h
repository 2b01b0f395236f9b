#pragma once
// The one place where the type-key decoders are filled: RegisterAllDecoders() runs each layer's registration
// function in turn, lowest layer first. It is called once at start-up, before the first answer is decoded
// (tests call it too; registering again replaces the same entries). No decoder entry registers itself through
// a static initialiser: the linker drops unreferenced objects of a static library.
//
// A layer declares its function in a header of its own and gets one call in RegisterAllDecoders.cpp.

namespace Engine {
void RegisterAllDecoders();
}  // namespace Engine
