#pragma once
// Forward declarations for component headers: a component declares its reflection with
//     static void Reflect(engine::TypeBuilder<MyComponent>& type);
// and defines it in its .cpp, which includes engine/core/Reflect.h.

namespace engine {

template <typename T>
class TypeBuilder;
class TypeRegistry;
struct FieldOps;
/// The read/write table of a field value type; see Reflect.h.
template <typename V, typename Enable = void>
struct FieldOpsFor;
/// How a value type is written to and read from data and text; see TypeRegistry.h.
template <typename V, typename Enable = void>
struct FieldTraits;

}  // namespace engine
