#pragma once
// Forward declarations of the object model's classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class Clock;
class Component;
class GameObject;
class Log;
class Object;
class Random;
class Routine;
class Runtime;
class Scene;
class Scheduler;
class System;
class Transform;

}  // namespace engine
