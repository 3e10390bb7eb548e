#pragma once
// Forward declarations of the script console's classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class CommandContext;
class CommandResult;
class Console;
class ConsoleInput;
class FieldAccessor;

}  // namespace engine
